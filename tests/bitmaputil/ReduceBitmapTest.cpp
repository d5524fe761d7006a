// ReduceBitmap through the shared library: argument checks and the exact
// results of the mapping on small bitmaps.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "NVQutils.h"

using namespace bitmaptest;

namespace {

// Coverage bytes of a one-row destination.
std::vector<int> RowValues(const CoverageBitmap& bitmap, int64_t storedRow = 0) {
    std::vector<int> values;
    for (int64_t x = 0; x < bitmap.header.biWidth; ++x) values.push_back(bitmap.At(x, storedRow));
    return values;
}

int Reduce(CoverageBitmap& destination, const MonoBitmap& source) {
    return ReduceBitmap(&destination.header, destination.bits.data(), &source.header, source.bits.data());
}

}  // namespace

TEST(ReduceBitmapArguments, NullPointerReturns87AndTouchesNothing) {
    MonoBitmap source(8, 8);
    source.Fill(true);
    for (int nullArgument = 0; nullArgument < 4; ++nullArgument) {
        CoverageBitmap destination(4, 4);
        const std::vector<uint8_t> before = destination.bits;
        const int result = ReduceBitmap(nullArgument == 0 ? nullptr : &destination.header,
                                        nullArgument == 1 ? nullptr : destination.bits.data(),
                                        nullArgument == 2 ? nullptr : &source.header,
                                        nullArgument == 3 ? nullptr : source.bits.data());
        EXPECT_EQ(result, 87) << "null argument " << nullArgument + 1;
        EXPECT_EQ(destination.bits, before) << "null argument " << nullArgument + 1;
    }
}

TEST(ReduceBitmapArguments, BitmapOfTheWrongKindReturns13AndTouchesNothing) {
    struct Case {
        const char* what;
        BITMAPINFOHEADER destination;
        BITMAPINFOHEADER source;
    };
    const BITMAPINFOHEADER goodDestination = MakeHeader(4, 4, 8, 256);
    const BITMAPINFOHEADER goodSource = MakeHeader(8, 8, 1, 2);
    auto with = [](BITMAPINFOHEADER header, auto change) {
        change(header);
        return header;
    };
    const std::vector<Case> cases = {
        {"destination 24-bit", with(goodDestination, [](auto& h) { h.biBitCount = 24; }), goodSource},
        {"destination palette 0", with(goodDestination, [](auto& h) { h.biClrUsed = 0; }), goodSource},
        {"destination palette 2", with(goodDestination, [](auto& h) { h.biClrUsed = 2; }), goodSource},
        {"destination compressed", with(goodDestination, [](auto& h) { h.biCompression = 1; }), goodSource},
        {"destination width 0", with(goodDestination, [](auto& h) { h.biWidth = 0; }), goodSource},
        {"destination width -4", with(goodDestination, [](auto& h) { h.biWidth = -4; }), goodSource},
        {"destination height 0", with(goodDestination, [](auto& h) { h.biHeight = 0; }), goodSource},
        {"source 8-bit", goodDestination, with(goodSource, [](auto& h) { h.biBitCount = 8; })},
        {"source compressed", goodDestination, with(goodSource, [](auto& h) { h.biCompression = 2; })},
        {"source width 0", goodDestination, with(goodSource, [](auto& h) { h.biWidth = 0; })},
        {"source height 0", goodDestination, with(goodSource, [](auto& h) { h.biHeight = 0; })},
    };
    std::vector<uint8_t> source(64, 0xFF);
    for (const Case& c : cases) {
        std::vector<uint8_t> destination(64, 0xA5);
        EXPECT_EQ(ReduceBitmap(&c.destination, destination.data(), &c.source, source.data()), 13) << c.what;
        EXPECT_EQ(destination, std::vector<uint8_t>(64, 0xA5)) << c.what;
    }
}

TEST(ReduceBitmapCoverage, TwoByTwoIntoOnePixel) {
    struct Case {
        std::vector<std::pair<int, int>> setPixels;
        int expected;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 255},
        {{{0, 0}, {1, 1}}, 127},  // 255 * 2 / 4, truncated
        {{{1, 0}}, 63},
        {{}, 0},
    };
    for (const Case& c : cases) {
        MonoBitmap source(2, 2);
        for (auto [x, y] : c.setPixels) source.Set(x, y, true);
        CoverageBitmap destination(1, 1);
        ASSERT_EQ(Reduce(destination, source), 0);
        EXPECT_EQ(destination.At(0, 0), c.expected) << c.setPixels.size() << " pixels set";
    }
}

// 8 columns into 4: column 0 takes source columns 0-2, 1 takes 3-4, 2 takes
// 5-6 and 3 only column 7.
TEST(ReduceBitmapCoverage, HalvingShiftsTheBoxesByHalfAStep) {
    const int expectedColumn[8] = {0, 0, 0, 1, 1, 2, 2, 3};
    const int columnWidth[4] = {3, 2, 2, 1};
    for (int x = 0; x < 8; ++x) {
        MonoBitmap source(8, 1);
        source.Set(x, 0, true);
        CoverageBitmap destination(4, 1);
        ASSERT_EQ(Reduce(destination, source), 0);
        std::vector<int> expected(4, 0);
        expected[expectedColumn[x]] = 255 / columnWidth[expectedColumn[x]];
        EXPECT_EQ(RowValues(destination), expected) << "source column " << x;
    }
}

TEST(ReduceBitmapCoverage, RowsFollowTheSameMappingAsColumns) {
    // 1 x 8 -> 1 x 4 with only the last stored row set: it lands alone on the
    // last destination row.
    MonoBitmap source(1, 8);
    source.Set(0, 7, true);
    CoverageBitmap destination(1, 4);
    ASSERT_EQ(Reduce(destination, source), 0);
    EXPECT_EQ(destination.At(0, 0), 0);
    EXPECT_EQ(destination.At(0, 2), 0);
    EXPECT_EQ(destination.At(0, 3), 255);
}

TEST(ReduceBitmapCoverage, DestinationPixelsThatReceiveNothingAre255) {
    // 2 x 2 clear -> 5 x 5: source column/row 0 -> 0 and 1 -> 2 (x*5/2);
    // destination columns and rows 1, 3, 4 receive nothing.
    MonoBitmap source(2, 2);
    CoverageBitmap destination(5, 5);
    ASSERT_EQ(Reduce(destination, source), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool covered = (x == 0 || x == 2) && (y == 0 || y == 2);
            EXPECT_EQ(destination.At(x, y), covered ? 0 : 255) << x << "," << y;
        }
    }
}

TEST(ReduceBitmapRowOrder, OppositeHeightSignsTurnTheImageUpsideDown) {
    struct Case {
        int sourceHeight, destinationHeight;
        bool flipped;
    };
    const Case cases[] = {{3, 3, false}, {-3, -3, false}, {3, -3, true}, {-3, 3, true}};
    for (const Case& c : cases) {
        MonoBitmap source(2, c.sourceHeight);
        source.Set(0, 0, true);  // first stored row, left pixel
        source.Set(1, 0, true);
        source.Set(0, 1, true);  // second stored row, half set
        CoverageBitmap destination(1, c.destinationHeight);
        ASSERT_EQ(Reduce(destination, source), 0);
        const std::vector<int> stored = {destination.At(0, 0), destination.At(0, 1), destination.At(0, 2)};
        const std::vector<int> expected = c.flipped ? std::vector<int>{0, 127, 255} : std::vector<int>{255, 127, 0};
        EXPECT_EQ(stored, expected) << c.sourceHeight << " -> " << c.destinationHeight;
    }
}

// 45 pixels: a whole 32-bit word and a partial one whose padding bits are
// set; the padding must not count and the destination padding (3 bytes per
// row) must keep its bytes.
TEST(ReduceBitmapRows, PartialLastWordAndDestinationPaddingAreLeftAlone) {
    MonoBitmap source(45, 2, /*padding=*/0xFF);
    for (int x = 0; x < 45; ++x) source.Set(x, 0, x % 3 == 0 || x == 44);
    CoverageBitmap destination(45, 2, 0xA5);
    ASSERT_EQ(Reduce(destination, source), 0);
    for (int x = 0; x < 45; ++x) {
        EXPECT_EQ(destination.At(x, 0), (x % 3 == 0 || x == 44) ? 255 : 0) << "column " << x;
        EXPECT_EQ(destination.At(x, 1), 0) << "column " << x;
    }
    for (int row = 0; row < 2; ++row)
        for (int64_t x = 45; x < destination.stride; ++x) EXPECT_EQ(destination.At(x, row), 0xA5);

    // Reduced to 5 columns (13, 9, 9, 9 and 5 source columns): pixel 44 is
    // one of the 5 of the last column, beside the set padding bits.
    CoverageBitmap reduced(5, 1, 0xA5);
    MonoBitmap clear(45, 1, 0xFF);
    clear.Set(44, 0, true);
    ASSERT_EQ(Reduce(reduced, clear), 0);
    EXPECT_EQ(RowValues(reduced), (std::vector<int>{0, 0, 0, 0, 255 / 5}));
    EXPECT_EQ(reduced.At(5, 0), 0xA5);
}

// Beyond 65,535 source pixels per destination pixel a 16-bit pixel count
// would wrap; the library counts in wider integers and stays exact.
TEST(ReduceBitmapCoverage, StaysExactBeyondTheSixteenBitCount) {
    MonoBitmap source(300, 300);  // 90,000 pixels onto one, in a 300-row band
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) source.Set(x, y, y % 2 == 0);
    CoverageBitmap destination(1, 1);
    ASSERT_EQ(Reduce(destination, source), 0);
    EXPECT_EQ(destination.At(0, 0), 127);
    source.Fill(true);
    ASSERT_EQ(Reduce(destination, source), 0);
    EXPECT_EQ(destination.At(0, 0), 255);
}

namespace {

uint64_t AddressSpaceInUse() {
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

// Runs in a child process with a capped address space: a destination 2^25
// pixels wide needs more working memory than the cap allows, after the first
// tables have been allocated. Every attempt must return 14 without writing,
// and free what it allocated, or the later allocation would fail.
[[noreturn]] void ExhaustMemoryAndExit() {
    constexpr uint64_t kHeadroom = 300ull << 20;
    const rlimit limit{AddressSpaceInUse() + kHeadroom, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    MonoBitmap source(16, 16);
    std::vector<uint8_t> destinationPixels(64, 0xA5);
    const BITMAPINFOHEADER huge = MakeHeader(1 << 25, 1, 8, 256);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (ReduceBitmap(&huge, destinationPixels.data(), &source.header, source.bits.data()) != 14) _exit(3);
    }
    if (destinationPixels != std::vector<uint8_t>(64, 0xA5)) _exit(4);
    void* block = std::malloc(kHeadroom - (40ull << 20));
    if (!block) _exit(5);
    std::free(block);
    CoverageBitmap small(4, 4);
    if (ReduceBitmap(&small.header, small.bits.data(), &source.header, source.bits.data()) != 0) _exit(6);
    _exit(0);
}

}  // namespace

// AddressSanitizer's allocator ends the process when an allocation fails
// instead of throwing, and its shadow memory cannot live under a capped
// address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(ReduceBitmapMemory, AllocationFailureReturns14AndReleasesEverything) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "allocation failures cannot be provoked under AddressSanitizer";
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) != 0 || current.rlim_max != RLIM_INFINITY)
        GTEST_SKIP() << "the address space is already capped here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExhaustMemoryAndExit(), testing::ExitedWithCode(0), "");
}
