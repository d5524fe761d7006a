#pragma once
// The years of the tax-risk assessment. Wherever a descriptor names years it
// uses an index n that stands for the calendar year FirstAnalysedYear +
// AnalysedYearCount - n: 1 is 2021, 2 is 2020, 3 is 2019.

#include <cstdint>

namespace nv {

constexpr int32_t FirstAnalysedYear = 2019;
constexpr int32_t AnalysedYearCount = 3;
constexpr int32_t LastAnalysedYear = FirstAnalysedYear + AnalysedYearCount - 1;

constexpr int32_t YearOfIndex(int32_t index) {
    return FirstAnalysedYear + AnalysedYearCount - index;
}

}  // namespace nv
