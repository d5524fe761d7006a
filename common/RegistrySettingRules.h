#pragma once
// The rules and the low-level reads the settings modules of the main program
// (mNVRegistryParams) and of the controls library (mVXRegistryParams) share;
// each module wraps them in its own error handling where it has one.

#include "common/Registry.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace nv {

// Joins two key paths with one backslash: both empty give an empty text, an
// empty first gives second unchanged; otherwise one trailing backslash of
// first and one leading backslash of second are dropped (so an empty second
// gives first followed by a backslash).
QString JoinRegistryKeys(const QString& first, const QString& second);

// The value of that name in the key, as RegistryValue::ToVariant gives it,
// and its type; false when the key or the value is missing. No error trap:
// the low-level reader of both modules reports failure by its result.
bool ReadSettingValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                      uint32_t& valueType, int view);

// The value as text (RegistryValueAsText), or defaultValue on any failure,
// a value that cannot be turned into text included.
QString ReadSettingText(RegRoot root, const QString& key, const QString& valueName, const QString& defaultValue,
                        int view);

// A registry value read as text: texts as they are, numbers in decimal, an
// empty result as an empty text. False for lists and byte arrays.
bool RegistryValueAsText(const QVariant& value, QString& text);

// A setting read as text with the default "*", as a Boolean: "*" (absent)
// gives defaultValue; "true", "1", "-1", "yes", "y" give true; "false", "0",
// "", "no", "n" give false (compared in lower case); anything else gives
// defaultValue.
bool RegistryTextAsBoolean(const QString& text, bool defaultValue);

// The default ReadRegistryBoolean reads the text with, to tell a missing value.
inline const QString kAbsentSettingText = QStringLiteral("*");

}  // namespace nv
