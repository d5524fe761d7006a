// AVX2 kernels shared by the AVX2 and AVX-512 kernel sets: grouped counting
// (see KernelSet::countGroups), columns summed one by one, paired mixed
// columns and table lookups of small sums. Only to be called on CPUs with
// AVX2.
#pragma once

#include "Kernels.h"

namespace nvq {

#if defined(__x86_64__)
void CountGroupsAvx2(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                     int rowCount, size_t rowBytes, size_t byteBegin, size_t byteEnd, int shift);
void ReduceGroupedSpanAvx2(const uint8_t* fields, size_t fieldStride, int64_t shift, const ColumnSpan& span,
                           float factor, const uint8_t* table, uint8_t* out);
// Columns [firstColumn, endColumn) of any widths, one at a time, with the
// band's wide factors (per width class).
void ReduceColumnsOneByOneAvx2(const uint8_t* counters, const ColumnPlan& plan, const double* factors,
                               int64_t firstColumn, int64_t endColumn, uint8_t* out);
// A paired span (ColumnSpan::firstPair) with the narrow factors of the
// band's width classes (at most kMaxPairedClasses of them).
void ReducePairedSpanAvx2(const uint8_t* counters, const ColumnPlan& plan, const ColumnSpan& span,
                          const float* classFactors, uint8_t* out);
// A uniform span of 2-pixel columns through a coverage table (the table of
// the span's width class; see CoverageFactors).
void ReducePairColumnsWithTableAvx2(const uint8_t* counters, const ColumnSpan& span, const uint8_t* table,
                                    uint8_t* out);
#endif

}  // namespace nvq
