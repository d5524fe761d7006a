// BlitToClearType, Copy4BytesA and Copy4BytesV through the shared library.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitmapFixtures.h"
#include "NVQutils.h"

using bitmaptest::MakeHeader;

// Every case runs on copies of its headers, and the destination copy must still match its case
// byte for byte, so an invalid pair is refused without writing anything.
TEST(BlitToClearType, ValidatesThePairAndWritesNothing) {
    struct Case {
        const char* what;
        BITMAPINFOHEADER source, destination;
        int expected;
    };
    // 10 pixels of 24 bits next to 30 of 8 bits: only exactly three times the width passes, and
    // heights 4 and -4 have equal magnitude.
    const BITMAPINFOHEADER source = MakeHeader(10, 4, 24, 0);
    const BITMAPINFOHEADER destination = MakeHeader(30, -4, 8, 256);
    // Returns a changed copy of a header and leaves the original as it was.
    auto with = [](BITMAPINFOHEADER header, auto change) {
        change(header);
        return header;
    };
    const std::vector<Case> cases = {
        {"three times as wide", source, destination, 0},
        {"twice as wide", source, with(destination, [](auto& h) { h.biWidth = 20; }), 13},
        {"four times as wide", source, with(destination, [](auto& h) { h.biWidth = 40; }), 13},
        {"destination 24-bit", source, with(destination, [](auto& h) { h.biBitCount = 24; }), 13},
        {"destination height 0", source, with(destination, [](auto& h) { h.biHeight = 0; }), 13},
        {"source 32-bit", with(source, [](auto& h) { h.biBitCount = 32; }), destination, 13},
        {"source height 0", with(source, [](auto& h) { h.biHeight = 0; }), destination, 13},
        {"both widths 0", with(source, [](auto& h) { h.biWidth = 0; }),
         with(destination, [](auto& h) { h.biWidth = 0; }), 13},
        {"both widths negative", with(source, [](auto& h) { h.biWidth = -10; }),
         with(destination, [](auto& h) { h.biWidth = -30; }), 13},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER sourceCopy = c.source, destinationCopy = c.destination;
        // Bitmap bit pointers and the last argument are 0, so only the headers are checked.
        EXPECT_EQ(BlitToClearType(0, &sourceCopy, 0, &destinationCopy, 0), c.expected) << c.what;
        EXPECT_EQ(std::memcmp(&destinationCopy, &c.destination, sizeof destinationCopy), 0) << c.what;
    }
}

TEST(BlitToClearType, NullHeaderReturns87) {
    const BITMAPINFOHEADER header = MakeHeader(10, 4, 24, 0);
    EXPECT_EQ(BlitToClearType(0, nullptr, 0, &header, 0), 87);
    EXPECT_EQ(BlitToClearType(0, &header, 0, nullptr, 0), 87);
}

TEST(Copy4Bytes, CopiesThroughUnalignedPointersAndIgnoresNull) {
    unsigned char buffer[12] = {0, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0};
    // Source and target are odd offsets that do not overlap, so the copy needs no alignment.
    Copy4BytesA(buffer + 7, buffer + 1);
    EXPECT_EQ(std::memcmp(buffer + 7, buffer + 1, 4), 0);
    // The byte after the target is untouched: exactly 4 bytes are written.
    EXPECT_EQ(buffer[11], 0);

    unsigned char before[12];
    std::memcpy(before, buffer, sizeof buffer);
    // A null on either side copies nothing.
    Copy4BytesA(nullptr, buffer);
    Copy4BytesA(buffer, nullptr);
    EXPECT_EQ(std::memcmp(before, buffer, sizeof buffer), 0);

    // Copy4BytesV returns its target pointer after storing the value.
    EXPECT_EQ(Copy4BytesV(buffer + 3, int32_t(0x89ABCDEF)), buffer + 3);
    int32_t stored;
    std::memcpy(&stored, buffer + 3, 4);
    EXPECT_EQ(stored, int32_t(0x89ABCDEF));
    // The bytes on each side of the stored value are unchanged.
    EXPECT_EQ(buffer[2], before[2]);
    EXPECT_EQ(buffer[7], before[7]);
    EXPECT_EQ(Copy4BytesV(nullptr, 5), nullptr);
}
