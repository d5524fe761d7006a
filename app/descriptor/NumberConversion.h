#pragma once
// Number conversions of report and descriptor texts, with the rules the
// program has always applied to them:
//   Val         - the leading number of a text ("12abc" -> 12, "abc" -> 0)
//   IsNumeric   - the whole text (blanks around it allowed) is one number
//   ToInt32 / ToInt16 - a numeric text rounded half to even and range-checked;
//                 nothing for a text that is not numeric or does not fit.

#include <QString>
#include <cstdint>
#include <optional>

namespace nv {

double Val(const QString& text);
bool IsNumeric(const QString& text);
std::optional<int32_t> ToInt32(const QString& text);
std::optional<int16_t> ToInt16(const QString& text);

// Rounds half to even into 32 bits; nothing when out of range or not finite.
std::optional<int32_t> RoundToInt32(double value);

}  // namespace nv
