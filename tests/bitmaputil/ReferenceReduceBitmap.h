// A straightforward, pixel-by-pixel implementation of the reduction, kept
// outside the library as the yardstick for its optimised code (differential
// tests and the benchmark's baseline).
#pragma once

#include <cstdint>

#include "NVQutils.h"

// Same contract and results as ReduceBitmap: one 32-bit accumulator per
// destination pixel holding (set count << 16) + pixel count, one table entry
// per source column, 32 source pixels per little-endian word read.
int32_t ReferenceReduceBitmap(const BITMAPINFOHEADER* destinationHeader, void* destinationPixels,
                              const BITMAPINFOHEADER* sourceHeader, const void* sourcePixels);
