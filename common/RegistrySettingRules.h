#pragma once
// The rules the settings modules of the main program (mNVRegistryParams) and
// of the controls library (mVXRegistryParams) share; each module wraps them in
// its own error handling.

#include <QString>
#include <QVariant>

namespace nv {

// Joins two key paths with one backslash: both empty give an empty text, an
// empty first gives second unchanged; otherwise one trailing backslash of
// first and one leading backslash of second are dropped (so an empty second
// gives first followed by a backslash).
QString JoinRegistryKeys(const QString& first, const QString& second);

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
