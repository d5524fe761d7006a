// Small bitmaps for the tests: a header plus stored rows, padding included.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "NVQutils.h"

namespace bitmaptest {

inline BITMAPINFOHEADER MakeHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t colorsUsed) {
    BITMAPINFOHEADER header;
    std::memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biClrUsed = colorsUsed;
    return header;
}

inline int64_t StrideOf(int64_t width, int bitCount) {
    const int64_t bytes = (width * bitCount + 7) / 8;
    return (bytes + 3) / 4 * 4;
}

inline int64_t Magnitude(int32_t height) { return height < 0 ? -int64_t(height) : int64_t(height); }

// A 1-bit source; `height` < 0 means top-down. Rows are addressed in stored
// order. Padding bits start as `padding` so tests can see they are ignored.
struct MonoBitmap {
    MonoBitmap(int32_t width, int32_t height, uint8_t padding = 0)
        : header(MakeHeader(width, height, 1, 2)),
          stride(StrideOf(width, 1)),
          bits(size_t(stride * Magnitude(height)), padding) {
        for (int64_t row = 0; row < Magnitude(height); ++row)
            for (int64_t x = 0; x < width; ++x) Set(x, row, false);
    }
    void Set(int64_t x, int64_t storedRow, bool on) {
        uint8_t& byte = bits[size_t(storedRow * stride + x / 8)];
        const uint8_t mask = uint8_t(0x80u >> (x % 8));
        byte = on ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
    }
    void Fill(bool on) {
        for (int64_t row = 0; row < Magnitude(header.biHeight); ++row)
            for (int64_t x = 0; x < header.biWidth; ++x) Set(x, row, on);
    }

    BITMAPINFOHEADER header;
    int64_t stride;
    std::vector<uint8_t> bits;
};

// An 8-bit destination with a 256-entry palette, every byte (padding
// included) preset to `fill`.
struct CoverageBitmap {
    CoverageBitmap(int32_t width, int32_t height, uint8_t fill = 0xA5)
        : header(MakeHeader(width, height, 8, 256)),
          stride(StrideOf(width, 8)),
          bits(size_t(stride * Magnitude(height)), fill) {}
    uint8_t At(int64_t x, int64_t storedRow) const { return bits[size_t(storedRow * stride + x)]; }

    BITMAPINFOHEADER header;
    int64_t stride;
    std::vector<uint8_t> bits;
};

}  // namespace bitmaptest
