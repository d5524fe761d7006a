// Decoding of the 40-byte little-endian bitmap header and the row stride rule.
#pragma once

#include <cstdint>

namespace nvq {

// The header fields the library reads, decoded from their little-endian bytes
// so that the result does not depend on the host's byte order or on the
// alignment of the caller's header.
struct BitmapHeaderFields {
    int32_t width = 0;
    int32_t height = 0;  // sign = row order: positive bottom-up, negative top-down
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

BitmapHeaderFields ReadBitmapHeader(const void* header);

// Bytes per stored row for `width` pixels of `bitCount` bits, rounded up to a
// multiple of 4; 0 for a width <= 0 or a bit count other than 1, 2, 4, 8, 16,
// 24 or 32. 64-bit so that the widest rows do not overflow.
int64_t DibStride(int64_t width, int bitCount);

}  // namespace nvq
