#pragma once
// mVXRegistryParams: the controls library's reading of registry settings,
// among them the courier product's settings it obeys (whether buttons show
// pictures). Missing keys and values give false or the default; an unexpected
// failure is passed on with PropagateError("mVXRegistryParams", operation).

#include "common/Registry.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace nv::mVXRegistryParams {

// The courier product's branch the product settings are read from.
inline const QString kProductBranch = QStringLiteral("SOFTWARE\\Maradel\\Travix");

// The same rule as mNVRegistryParams::ConcatenateRegistryKeys.
QString ConcatenateRegistryKeys(const QString& first, const QString& second);

// As mNVRegistryParams::ReadRegistryValue, always in the default view.
bool ReadRegistryValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                       uint32_t& valueType);

// The value as text, or defaultValue when it is missing or no text.
QString ReadRegistryString(RegRoot root, const QString& key, const QString& valueName,
                           const QString& defaultValue);

// The value read as a Boolean (see RegistryTextAsBoolean).
bool ReadRegistryBoolean(RegRoot root, const QString& key, const QString& valueName, bool defaultValue);

// The value `name` of kProductBranch\section under HKEY_LOCAL_MACHINE
// (machine) or HKEY_CURRENT_USER, read as a Boolean.
bool GetProductSetting_Boolean(bool machine, const QString& section, const QString& name, bool defaultValue);

}  // namespace nv::mVXRegistryParams
