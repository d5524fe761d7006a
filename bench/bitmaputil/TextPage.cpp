/*
 * Builds a synthetic 1-bit page for benchmarks. It fills a BITMAPINFOHEADER, allocates rows padded
 * to a 4-byte stride, draws lines of glyphs from a fixed-seed generator, then counts set pixels
 * into setFraction. SetRun sets pixels most-significant-bit first within each byte, and the glyph
 * loops call it once per row of each stroke. Because the seed is constant, the same width and
 * height always give the same bits.
 */
#include "TextPage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

namespace {

// Sets pixels [from, to) of one stored row.
void SetRun(uint8_t* row, int64_t from, int64_t to) {
    // Pixel x lives in byte x / 8 at mask 0x80 >> (x % 8); for x = 10 that is byte 1, mask 0x20.
    // The caller must keep the run within the stored row.
    for (int64_t x = from; x < to; ++x) row[x / 8] |= uint8_t(0x80u >> (x % 8));
}

}  // namespace

TextPage MakeTextPage(int32_t width, int32_t height) {
    TextPage page;
    std::memset(&page.header, 0, sizeof page.header);
    page.header.biSize = sizeof page.header;
    page.header.biWidth = width;
    page.header.biHeight = height;
    page.header.biPlanes = 1;
    page.header.biBitCount = 1;
    page.header.biClrUsed = 2;
    // A negative height means a top-down bitmap, so the stored row count is its absolute value,
    // taken in 64 bits.
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    // Each row is padded to whole 4-byte units; width 1000 needs 125 bytes and gets 128.
    page.stride = ((width + 7) / 8 + 3) / 4 * 4;
    page.bits.assign(size_t(page.stride * rows), 0);

    // Proportions of 12-point text at 1200 dpi, scaled down for small pages.
    const double scale = std::clamp(width / 20000.0, 0.05, 1.0);
    // Each size has a floor so tiny pages still get visible glyphs; width 2000 gives scale 0.1,
    // pitch 26, glyph 13×9, gap 2, pen 1 and margin 90.
    const int64_t linePitch = std::max<int64_t>(6, int64_t(260 * scale));
    const int64_t glyphHeight = std::max<int64_t>(4, int64_t(135 * scale));
    const int64_t glyphWidth = std::max<int64_t>(3, int64_t(95 * scale));
    const int64_t gap = std::max<int64_t>(1, int64_t(22 * scale));
    const int64_t pen = std::max<int64_t>(1, int64_t(13 * scale));
    const int64_t margin = int64_t(900 * scale);

    // The fixed seed makes the page deterministic for a given size.
    std::mt19937 random(12345);
    auto row = [&](int64_t y) { return page.bits.data() + y * page.stride; };
    // The loop bounds keep every glyph box inside the margins, so rows and columns stay inside the
    // buffer.
    for (int64_t top = margin; top + glyphHeight < rows - margin; top += linePitch) {
        for (int64_t left = margin; left + glyphWidth < width - margin;) {
            // About one position in seven becomes a word space of half a glyph plus the gap.
            if (random() % 7 == 0) {  // a space between words
                left += glyphWidth / 2 + gap;
                continue;
            }
            // Bits 0–1 pick the stems, bits 2–4 the bars and bit 5 the slant; a draw with none of
            // them leaves an empty cell that still advances.
            const unsigned strokes = random();
            if (strokes & 1) {  // left stem
                for (int64_t y = top; y < top + glyphHeight; ++y) SetRun(row(y), left, left + pen);
            }
            if (strokes & 2) {  // right stem
                for (int64_t y = top; y < top + glyphHeight; ++y)
                    SetRun(row(y), left + glyphWidth - pen, left + glyphWidth);
            }
            for (int bar = 0; bar < 3; ++bar) {  // top, middle, bottom bars
                if (!(strokes & (4u << bar))) continue;
                // The bars start at top, top + (h − pen)/2 and top + h − pen; with h = 13 and pen
                // = 1 that is offsets 0, 6 and 12.
                const int64_t y0 = top + bar * (glyphHeight - pen) / 2;
                for (int64_t y = y0; y < y0 + pen; ++y) SetRun(row(y), left, left + glyphWidth);
            }
            if (strokes & 32) {  // a slanted stroke
                for (int64_t y = top; y < top + glyphHeight; ++y) {
                    // x moves linearly from left toward left + glyphWidth − pen as y descends,
                    // giving a diagonal 1.5 pens wide.
                    const int64_t x = left + (y - top) * (glyphWidth - pen) / glyphHeight;
                    SetRun(row(y), x, x + pen + pen / 2);
                }
            }
            left += glyphWidth + gap;
        }
    }
    // Padding bits are never set because runs stay below width, so the fraction is over width ×
    // rows visible pixels.
    uint64_t set = 0;
    for (uint8_t byte : page.bits) set += uint64_t(std::popcount(byte));
    page.setFraction = double(set) / (double(width) * double(rows));
    return page;
}
