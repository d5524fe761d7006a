#pragma once
// mNVRegistryParams: the main program's reading of registry settings, and the
// accounting product's settings it relies on (where the accounting database
// lies). Missing keys and values are no errors: they give false or the default.
// An unexpected failure is passed on with the source "mNVRegistryParams" and
// the operation's name; the low-level readers (ReadRegistryValue,
// RegistryKeyExists) only report failure by their result.

#include "common/Registry.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace nv::mNVRegistryParams {

// The accounting product's branch the product settings are read from.
inline const QString kProductBranch = QStringLiteral("SOFTWARE\\Maradel\\Norvik");

// See JoinRegistryKeys: "A\" + "\B" gives "A\B", "A" + "" gives "A\", "" + "B" gives "B".
QString ConcatenateRegistryKeys(const QString& first, const QString& second);

// Reads a value by its type (RegistryValue::ToVariant): QString for REG_SZ and
// REG_EXPAND_SZ, qint32 for REG_DWORD, QStringList for REG_MULTI_SZ,
// QByteArray for REG_BINARY, an empty QVariant for REG_QWORD and other types.
// view: regview:: bits. True when the key and the value exist.
bool ReadRegistryValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                       uint32_t& valueType, int view = regview::Default);

// The value as text (a number in decimal, an empty result as ""), or
// defaultValue when it is missing or cannot be turned into text.
QString ReadRegistryString(RegRoot root, const QString& key, const QString& valueName,
                           const QString& defaultValue, int view = regview::Default);

// The value read as a Boolean (see RegistryTextAsBoolean): an existing empty
// value is false, a missing one defaultValue.
bool ReadRegistryBoolean(RegRoot root, const QString& key, const QString& valueName, bool defaultValue);

// True when the key exists.
bool RegistryKeyExists(RegRoot root, const QString& key);

// The text value `name` of kProductBranch\section under HKEY_LOCAL_MACHINE
// (machine) or HKEY_CURRENT_USER, or defaultValue.
QString GetProductSetting_String(bool machine, const QString& section, const QString& name,
                                 const QString& defaultValue);

// The folder of the accounting database with a separator at its end: the
// machine's General\DataBasePath followed by "/" unless it already ends with
// "/" or "\". A missing or empty setting gives "/" alone, so the database
// file is then looked for in the file-system root. Read once; later calls
// return the kept text.
QString GetDataBasePath();

// Forgets the kept database folder (tests, a settings change).
void ResetDataBasePathCache();

}  // namespace nv::mNVRegistryParams
