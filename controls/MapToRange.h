#pragma once
// Maps v from [lo, hi] onto [from, to], clamped at both ends; a degenerate
// range gives from.

namespace vx {

inline double MapToRange(double v, double lo, double hi, double from, double to) {
    if (v <= lo)
        return from;
    if (v >= hi)
        return to;
    if (lo == hi)
        return from;
    return from + (v - lo) / (hi - lo) * (to - from);
}

}  // namespace vx
