// A generated 1-bit page of text-like strokes, as a 1200 dpi scan would give.
#pragma once

#include <cstdint>
#include <vector>

#include "NVQutils.h"

struct TextPage {
    BITMAPINFOHEADER header;
    int64_t stride = 0;
    std::vector<uint8_t> bits;
    double setFraction = 0;  // share of set pixels
};

// Lines of glyphs built from vertical, horizontal and slanted strokes, about
// 10% of the pixels set; deterministic for a given size. `height` < 0 gives a
// top-down bitmap.
TextPage MakeTextPage(int32_t width, int32_t height);
