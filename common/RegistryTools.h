#pragma once
// modRegistryTools: the main program's own settings under HKEY_CURRENT_USER
// "Software\Maradel\AtrevoXML" (such as CommonData\DirFilesXML, the folder the
// open-file dialog starts in), and the plain registry calls beneath them.
// Failures are passed on with the source "AtrevoXML:modRegistryTools"
// followed directly by the operation's name.

#include "common/Registry.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace nv::modRegistryTools {

// The program's own branch under HKEY_CURRENT_USER.
inline const QString kSettingsBranch = QStringLiteral("Software\\Maradel\\AtrevoXML");

// The value `name` of the branch (section empty) or of its subkey `section`:
// QString for REG_SZ / REG_EXPAND_SZ, qint32 for REG_DWORD (no conversion to
// text), or defaultValue when it is missing or of another type.
QVariant GetSetti(const QString& section, const QString& name, const QVariant& defaultValue = QString());

// Writes the value as REG_SZ, creating the key when needed. True on success.
bool SaveSetti(const QString& section, const QString& name, const QString& value);

// Reads a value through QueryValueEx. True on success.
bool QueryRegistry(RegRoot root, const QString& key, const QString& name, QVariant& value);

// Creates or opens the key and writes the value as REG_SZ or REG_EXPAND_SZ
// (text) or REG_DWORD (a 32-bit number). False for any other type, which
// writes nothing, and when the store cannot be written.
bool SetRegistry(RegRoot root, const QString& key, const QString& name, const QVariant& value, uint32_t type);

// A REG_SZ / REG_EXPAND_SZ value as text without its terminating zero, a
// REG_DWORD as qint32; false for a missing value or another type.
bool QueryValueEx(const RegKey& key, const QString& name, QVariant& value);

}  // namespace nv::modRegistryTools
