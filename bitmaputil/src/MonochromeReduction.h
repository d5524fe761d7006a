// The reduction of a 1-bit bitmap into 8-bit coverage levels, band by band.
#pragma once

#include <cstdint>

#include "Kernels.h"

namespace nvq {

struct ReductionRequest {
    int64_t sourceWidth = 0;  // pixels, > 0
    int64_t sourceHeight = 0;  // rows, > 0 (the magnitude of biHeight)
    int64_t destinationWidth = 0;
    int64_t destinationHeight = 0;
    bool flipRows = false;  // the two bitmaps store their rows in opposite orders
    const uint8_t* source = nullptr;  // first stored row
    int64_t sourceStride = 0;
    uint8_t* destination = nullptr;  // first stored row
    int64_t destinationStride = 0;
};

// Writes the first destinationWidth bytes of every destination row. All
// working memory is allocated before any pixel is read or written; when that
// fails std::bad_alloc (or std::length_error) leaves the destination
// untouched and nothing allocated.
void ReduceMonochrome(const ReductionRequest& request, const KernelSet& kernels);

}  // namespace nvq
