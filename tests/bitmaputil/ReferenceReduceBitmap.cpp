/*
 * Reduces a 1-bit bitmap to an 8-bit coverage bitmap pixel by pixel. After the argument checks,
 * Target maps each source column and row to a destination index. Each source pixel then adds to a
 * packed accumulator for its destination pixel, and a final pass writes set * 255 / count. Stride
 * pads the rows of both bitmaps to 4 bytes. Destination padding bytes are never written, and
 * nothing is written on any failure return.
 */
#include "ReferenceReduceBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Bytes per row, rounded up to a multiple of 4: a 45-pixel 1-bit row needs 6 bytes and takes 8,
// and a 45-pixel 8-bit row takes 48.
int64_t Stride(int64_t width, int bitCount) {
    const int64_t bytes = bitCount == 1 ? (width - 1) / 8 + 1 : width;
    return (bytes - 1) / 4 * 4 + 4;
}

// Destination index of a source index, shifted back by half a step,
// truncated toward zero, clamped.
int64_t Target(int64_t source, int64_t sourceLength, int64_t destinationLength) {
    // For 8 columns into 4 the shift is 4 * (8 / 8) = 4, so column 3 gives (12 - 4) / 8 = 1 and
    // column 0 gives -4 / 8, truncated to 0. For 2 into 5 the shift is 0 and column 1 gives 5 / 2
    // = 2.
    int64_t target =
        (source * destinationLength - destinationLength * (sourceLength / (2 * destinationLength))) / sourceLength;
    if (target < 0) target = 0;
    if (target > destinationLength) target = destinationLength;
    return target;
}

uint32_t LittleEndianWord(const uint8_t* bytes, int64_t available) {
    uint32_t word = 0;
    for (int64_t i = 0; i < 4 && i < available; ++i) word |= uint32_t(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

int32_t ReferenceReduceBitmap(const BITMAPINFOHEADER* destinationHeader, void* destinationPixels,
                              const BITMAPINFOHEADER* sourceHeader, const void* sourcePixels) {
    if (!destinationHeader || !destinationPixels || !sourceHeader || !sourcePixels) return 87;
    const BITMAPINFOHEADER& d = *destinationHeader;
    const BITMAPINFOHEADER& s = *sourceHeader;
    if (d.biCompression != 0 || d.biBitCount != 8 || d.biClrUsed != 256 || d.biWidth <= 0 || d.biHeight == 0)
        return 13;
    if (s.biCompression != 0 || s.biBitCount != 1 || s.biWidth <= 0 || s.biHeight == 0) return 13;

    const int64_t sw = s.biWidth, sh = std::llabs(int64_t(s.biHeight));
    const int64_t dw = d.biWidth, dh = std::llabs(int64_t(d.biHeight));
    // Opposite height signs mean the two bitmaps store rows in opposite order, so destination rows
    // are mirrored.
    const bool flip = (s.biHeight < 0) != (d.biHeight < 0);
    const int64_t sourceStride = Stride(sw, 1), destinationStride = Stride(dw, 8);

    uint32_t* accumulators = new (std::nothrow) uint32_t[size_t(dw * dh)]();
    int64_t* columnTarget = new (std::nothrow) int64_t[size_t(sw)];
    // delete[] of a null pointer does nothing, so whichever allocation succeeded is freed before
    // 14 is returned.
    if (!accumulators || !columnTarget) {
        delete[] accumulators;
        delete[] columnTarget;
        return 14;
    }
    for (int64_t x = 0; x < sw; ++x) columnTarget[x] = Target(x, sw, dw);

    const auto* source = static_cast<const uint8_t*>(sourcePixels);
    for (int64_t y = 0; y < sh; ++y) {
        int64_t row = Target(y, sh, dh);
        if (flip) row = dh - 1 - row;
        uint32_t* accumulatorRow = accumulators + row * dw;
        const uint8_t* sourceRow = source + y * sourceStride;
        for (int64_t x0 = 0; x0 < sw; x0 += 32) {
            const uint32_t word = LittleEndianWord(sourceRow + x0 / 8, sourceStride - x0 / 8);
            // Stopping at sw keeps the padding bits of the last partial word out of the counts.
            for (int64_t i = 0; i < 32 && x0 + i < sw; ++i) {
                const int bit = 8 * int(i / 8) + 7 - int(i % 8);  // most significant bit first in each byte
                // Low 16 bits count pixels and high 16 bits count set ones, so 0x00010001 adds one
                // to each.
                accumulatorRow[columnTarget[x0 + i]] += ((word >> bit) & 1u) ? 0x00010001u : 0x00000001u;
            }
        }
    }

    auto* destination = static_cast<uint8_t*>(destinationPixels);
    for (int64_t row = 0; row < dh; ++row) {
        for (int64_t x = 0; x < dw; ++x) {
            const uint32_t accumulator = accumulators[row * dw + x];
            const uint32_t count = accumulator & 0xFFFF, set = accumulator >> 16;
            // A destination pixel that no source pixel maps to gets 255. Two of four set gives 510
            // / 4 = 127, truncated.
            destination[row * destinationStride + x] = count == 0 ? 255 : uint8_t(set * 255 / count);
        }
    }
    delete[] accumulators;
    delete[] columnTarget;
    return 0;
}
