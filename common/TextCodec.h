#pragma once
// The ANSI code page of the program's files and settings: windows-1251,
// converted through iconv. Characters windows-1251 cannot hold become "?".

#include <QByteArray>
#include <QString>

namespace nv {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Generic conversion between a named encoding and UTF-16 text; returns false
// when iconv does not know the encoding or the bytes are invalid in it.
bool DecodeText(const QByteArray& bytes, const char* encoding, QString& text);
bool EncodeText(const QString& text, const char* encoding, QByteArray& bytes);

}  // namespace nv
