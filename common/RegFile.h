#pragma once
// The text form of registry keys and values, as registry editors import and
// export them:
//
//   Windows Registry Editor Version 5.00      (UTF-16LE with a byte-order mark)
//   REGEDIT4                                   (the ANSI code page, windows-1251)
//
//   [HKEY_CURRENT_USER\Software\Maradel\AtrevoXML\CommonData]
//   "DirFilesXML"="/home/user/reports"
//   "Count"=dword:0000000a
//   "Raw"=hex:01,02,ff
//   "Path"=hex(2):25,00,48,00,...   (hex(7) multi-text, hex(b) 64-bit number, ...)
//   @="default value"
//   "Obsolete"=-                    (deletes the value on import)
//   [-HKEY_CURRENT_USER\Software\Old] (deletes the key and its subkeys)
//
// Long hex lists continue on the next line after a trailing backslash; texts
// escape backslashes and quotes. Lines starting with ";" are comments. Values
// are held as the registry stores them (RegistryValue), whichever syntax the
// file uses.

#include "common/RegistryValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace nv {

enum class RegFileFormat { Version5, Regedit4 };

struct RegFileValue {
    QString Name;          // empty: the key's default value, written "@"
    bool Delete = false;   // "name"=-
    RegistryValue Value;
};

struct RegFileKey {
    QString Path;          // with its root: "HKEY_CURRENT_USER\Software\..."
    bool Delete = false;   // [-path]
    QList<RegFileValue> Values;
};

struct RegFileContent {
    RegFileFormat Format = RegFileFormat::Version5;
    QList<RegFileKey> Keys;
};

// Reads a whole file's bytes: UTF-16LE (normally with a byte-order mark),
// UTF-8 (with or without a mark, for files written by hand) or, for a
// "REGEDIT4" file without a mark, windows-1251. On failure returns false and, when error is
// given, says why and on which line.
bool ParseRegFile(const QByteArray& fileBytes, RegFileContent& content, QString* error = nullptr);

// The file's bytes in the given syntax: Version5 as UTF-16LE with a
// byte-order mark and CRLF line ends, Regedit4 in windows-1251 (texts outside
// that code page lose the characters it cannot hold).
QByteArray WriteRegFile(const RegFileContent& content, RegFileFormat format);

}  // namespace nv
