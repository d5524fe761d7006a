#pragma once
// One value of the registry store: its type and its bytes exactly as the
// registry keeps them (texts as UTF-16LE with their terminating zero, numbers
// little-endian), so that a value of any type survives import and export.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace nv {

// Value types, numbered as the registry numbers them.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

struct RegistryValue {
    uint32_t Type = REG_NONE;
    QByteArray Data;

    static RegistryValue FromString(const QString& text, uint32_t type = REG_SZ);   // REG_SZ / REG_EXPAND_SZ
    static RegistryValue FromDword(quint32 number);
    static RegistryValue FromQword(quint64 number);
    static RegistryValue FromBinary(const QByteArray& bytes);
    static RegistryValue FromMultiString(const QStringList& texts);

    bool IsText() const { return Type == REG_SZ || Type == REG_EXPAND_SZ; }

    // The text of a REG_SZ / REG_EXPAND_SZ value without its terminating zero
    // (a value stored without one keeps all its characters).
    QString Text() const;
    // The texts of a REG_MULTI_SZ value, split at the zero characters.
    QStringList Texts() const;
    // The little-endian number of a REG_DWORD (4 bytes) or REG_QWORD (8 bytes).
    quint32 Dword() const;
    quint64 Qword() const;
    // Whether Data has the size its numeric type needs.
    bool HasNumberSize() const;

    // The value as the settings layer reads it: QString for REG_SZ and
    // REG_EXPAND_SZ, qint32 for REG_DWORD, QStringList for REG_MULTI_SZ,
    // QByteArray for REG_BINARY, an empty QVariant for REG_QWORD and every
    // other type.
    QVariant ToVariant() const;

    bool operator==(const RegistryValue&) const = default;
};

// The bytes of a text as the registry stores it: UTF-16LE, no terminator added.
QByteArray Utf16LeBytes(const QString& text);
QString FromUtf16LeBytes(const QByteArray& bytes);

}  // namespace nv
