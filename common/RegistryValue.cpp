/*
 * Builds and reads registry values held as raw bytes. The From* factories encode texts as UTF-16LE
 * with their zeros and numbers little-endian, and Text, Texts, Dword, Qword and ToVariant decode
 * the same bytes back. A value is only as typed as its Type field: the readers do not check that
 * Data matches it, except ToVariant for REG_DWORD through HasNumberSize.
 */
#include "common/RegistryValue.h"

#include <QtEndian>

namespace nv {

QByteArray Utf16LeBytes(const QString& text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

QString FromUtf16LeBytes(const QByteArray& bytes) {
    // An odd trailing byte is dropped, so five bytes give two characters.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

RegistryValue RegistryValue::FromString(const QString& text, uint32_t type) {
    // The terminating zero becomes part of Data, so "ab" gives six bytes.
    return {type, Utf16LeBytes(text + QChar(0))};
}

RegistryValue RegistryValue::FromDword(quint32 number) {
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian(number, data.data());
    return {REG_DWORD, data};
}

RegistryValue RegistryValue::FromQword(quint64 number) {
    QByteArray data(8, Qt::Uninitialized);
    qToLittleEndian(number, data.data());
    return {REG_QWORD, data};
}

RegistryValue RegistryValue::FromBinary(const QByteArray& bytes) {
    return {REG_BINARY, bytes};
}

RegistryValue RegistryValue::FromMultiString(const QStringList& texts) {
    QString joined;
    for (const QString& text : texts)
        joined += text + QChar(0);
    joined += QChar(0);
    // For {"a", "b"} the text is "a\0b\0\0", ten bytes; an empty list gives a lone zero, two
    // bytes.
    return {REG_MULTI_SZ, Utf16LeBytes(joined)};
}

QString RegistryValue::Text() const {
    QString text = FromUtf16LeBytes(Data);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

QStringList RegistryValue::Texts() const {
    QString text = FromUtf16LeBytes(Data);
    // The list ends with an empty text (two zeros); a value written without
    // that final terminator still gives all its texts.
    if (text.endsWith(QChar(0)))
        text.chop(1);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QChar(0));
}

bool RegistryValue::HasNumberSize() const {
    return (Type == REG_DWORD && Data.size() == 4) || (Type == REG_QWORD && Data.size() == 8);
}

quint32 RegistryValue::Dword() const {
    // Data shorter than four bytes reads as 0, and longer Data reads only its first four bytes.
    return Data.size() >= 4 ? qFromLittleEndian<quint32>(Data.constData()) : 0;
}

quint64 RegistryValue::Qword() const {
    return Data.size() >= 8 ? qFromLittleEndian<quint64>(Data.constData()) : 0;
}

QVariant RegistryValue::ToVariant() const {
    switch (Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return Text();
    case REG_DWORD:
        // A REG_DWORD whose Data is not exactly four bytes gives an empty QVariant rather than a
        // number.
        return HasNumberSize() ? QVariant(static_cast<qint32>(Dword())) : QVariant();
    case REG_MULTI_SZ:
        return Texts();
    case REG_BINARY:
        return Data;
    default:
        return {};
    }
}

}  // namespace nv
