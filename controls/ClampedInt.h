#pragma once
// The one rule for integer arithmetic on the controls' properties: sums,
// differences and products are worked out in 64 bits and the result is
// clamped into the 32-bit range. A property near the limit (a clearance or a
// margin of 2147483647 twips) so gives an extreme position, never an overflow
// error or a value wrapped round to the other sign.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vx {

inline int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

// A size in pixels Qt takes for a widget: 0 to QWIDGETSIZE_MAX.
inline int ClampToWidgetSize(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, (int64_t(1) << 24) - 1));
}

}  // namespace vx
