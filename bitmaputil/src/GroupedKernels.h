// The AVX2 kernels of grouped counting (see KernelSet::countGroups), shared
// by the AVX2 and AVX-512 kernel sets. Only to be called on CPUs with AVX2.
#pragma once

#include "Kernels.h"

namespace nvq {

#if defined(__x86_64__) || defined(__i386__)
void CountGroupsAvx2(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                     int rowCount, size_t byteBegin, size_t byteEnd, int groupPixels);
void ReduceGroupedSpanAvx2(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, float factor,
                           uint8_t* out);
#endif

}  // namespace nvq
