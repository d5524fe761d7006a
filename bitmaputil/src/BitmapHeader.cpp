/*
 * Decodes the five header fields the library reads straight from their little-endian bytes, so
 * host byte order and the header's alignment do not matter, and computes the padded stride of a
 * stored row.
 */
#include "BitmapHeader.h"

namespace nvq {
namespace {

uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Byte offsets of the fields in the published layout.
constexpr int kWidthOffset = 4;
constexpr int kHeightOffset = 8;
constexpr int kBitCountOffset = 14;
constexpr int kCompressionOffset = 16;
constexpr int kColorsUsedOffset = 32;

}  // namespace

BitmapHeaderFields ReadBitmapHeader(const void* header) {
    const auto* bytes = static_cast<const unsigned char*>(header);
    BitmapHeaderFields fields;
    fields.width = static_cast<int32_t>(ReadU32(bytes + kWidthOffset));
    // Reinterpreting the unsigned word as int32_t keeps the sign of the height, which gives the
    // row order.
    fields.height = static_cast<int32_t>(ReadU32(bytes + kHeightOffset));
    fields.bitCount = ReadU16(bytes + kBitCountOffset);
    fields.compression = ReadU32(bytes + kCompressionOffset);
    fields.colorsUsed = ReadU32(bytes + kColorsUsedOffset);
    return fields;
}

int64_t DibStride(int64_t width, int bitCount) {
    if (width <= 0) return 0;
    int64_t bytes = 0;
    switch (bitCount) {
        // (width - 1) / n + 1 rounds up without adding to width; for width 10: (10 - 1) / 8 + 1 =
        // 2 bytes.
        case 1: bytes = (width - 1) / 8 + 1; break;
        case 2: bytes = (width - 1) / 4 + 1; break;
        case 4: bytes = (width - 1) / 2 + 1; break;
        case 8: bytes = width; break;
        case 16: bytes = 2 * width; break;
        case 24: bytes = 3 * width; break;
        case 32: bytes = 4 * width; break;
        default: return 0;
    }
    // Rounds up to a multiple of 4: 2 bytes give (2 - 1) / 4 * 4 + 4 = 4, and 8 bytes give 8.
    return (bytes - 1) / 4 * 4 + 4;
}

}  // namespace nvq
