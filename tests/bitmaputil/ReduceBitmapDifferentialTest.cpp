// Every kernel set of the library against the pixel-by-pixel reference, on
// random sizes, factors, row orders and contents: the output, padding
// included, must be byte-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "KernelDispatch.h"
#include "NVQutils.h"
#include "ReferenceReduceBitmap.h"

using namespace bitmaptest;

namespace nvq {
// Names the parameter in test listings.
void PrintTo(KernelLevel level, std::ostream* out) { *out << KernelLevelName(level); }
}  // namespace nvq

namespace {

struct Shape {
    int32_t sourceWidth, sourceHeight, destinationWidth, destinationHeight;  // heights signed
    std::string Describe() const {
        std::ostringstream text;
        text << sourceWidth << "x" << sourceHeight << " -> " << destinationWidth << "x" << destinationHeight;
        return text.str();
    }
};

// Content styles: empty, full, sparse noise, dense noise, text-like strokes.
void Paint(MonoBitmap& bitmap, int style, std::mt19937& random) {
    const int64_t width = bitmap.header.biWidth, rows = Magnitude(bitmap.header.biHeight);
    std::uniform_real_distribution<double> unit(0, 1);
    const double density = style == 2 ? 0.1 : 0.6;
    for (int64_t y = 0; y < rows; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            bool on = false;
            switch (style) {
                case 0: on = false; break;
                case 1: on = true; break;
                case 2:
                case 3: on = unit(random) < density; break;
                default: on = (x / 3 + y / 5) % 4 == 0 || (x * 7 + y * 3) % 23 < 2; break;
            }
            bitmap.Set(x, y, on);
        }
    }
}

int32_t Scaled(int32_t length, double factor) {
    return std::max<int32_t>(1, int32_t(std::lround(length / factor)));
}

int32_t SignedHeight(int32_t rows, std::mt19937& random) { return random() % 2 ? rows : -rows; }

// A few hundred shapes: integer factors (the vector kernels' uniform runs,
// with widths that do and do not divide), exact multiples, fractional factors
// from 0.5 to 40 in each direction, and bands taller than the byte counters
// hold.
std::vector<Shape> RandomShapes() {
    std::mt19937 random(20261212);
    std::vector<Shape> shapes;
    std::uniform_int_distribution<int32_t> width(1, 1500), height(1, 120);
    const double integerFactors[] = {1, 2, 4, 8, 3, 16};
    for (int i = 0; i < 120; ++i) {
        const int32_t sw = width(random), sh = height(random);
        const double fx = integerFactors[random() % 6], fy = integerFactors[random() % 6];
        // Half of them exactly divisible, the others off by a little.
        const int32_t dw = i % 2 ? Scaled(sw, fx) : std::max<int32_t>(1, sw / int32_t(fx));
        shapes.push_back({sw, SignedHeight(sh, random), dw, SignedHeight(Scaled(sh, fy), random)});
    }
    // Exact multiples: long runs of equal columns, counted in pixel groups
    // where the runs allow it.
    std::uniform_int_distribution<int32_t> destinationWidth(30, 400), destinationHeight(1, 40);
    for (int i = 0; i < 40; ++i) {
        const int32_t fx = 1 << (1 + i % 4), fy = 1 << (random() % 4);
        const int32_t dw = destinationWidth(random), dh = destinationHeight(random);
        shapes.push_back({dw * fx, SignedHeight(dh * fy, random), dw, SignedHeight(dh, random)});
    }
    std::uniform_real_distribution<double> logFactor(std::log(0.5), std::log(40.0));
    for (int i = 0; i < 200; ++i) {
        const int32_t sw = width(random), sh = height(random);
        const double fx = std::exp(logFactor(random)), fy = std::exp(logFactor(random));
        shapes.push_back({sw, SignedHeight(sh, random), Scaled(sw, fx), SignedHeight(Scaled(sh, fy), random)});
    }
    std::uniform_int_distribution<int32_t> tallHeight(256, 1200), narrowWidth(1, 60);
    for (int i = 0; i < 10; ++i) {
        const int32_t sw = narrowWidth(random), sh = tallHeight(random);
        shapes.push_back({sw, SignedHeight(sh, random), std::max(1, sw / 2), SignedHeight(1 + i % 3, random)});
    }
    return shapes;
}

class ReduceBitmapDifferential : public testing::TestWithParam<nvq::KernelLevel> {
protected:
    void SetUp() override {
        if (!nvq::UseKernelLevel(GetParam()))
            GTEST_SKIP() << "this CPU cannot run the " << nvq::KernelLevelName(GetParam()) << " kernels";
    }
    void TearDown() override { nvq::UseKernelLevel(nvq::SupportedKernelLevels().back()); }
};

TEST_P(ReduceBitmapDifferential, MatchesTheReferenceByteForByte) {
    std::mt19937 random(7);
    int index = 0;
    for (const Shape& shape : RandomShapes()) {
        const int style = index++ % 5;
        MonoBitmap source(shape.sourceWidth, shape.sourceHeight, uint8_t(random()));
        Paint(source, style, random);
        CoverageBitmap expected(shape.destinationWidth, shape.destinationHeight, uint8_t(random()));
        CoverageBitmap actual = expected;
        ASSERT_EQ(ReferenceReduceBitmap(&expected.header, expected.bits.data(), &source.header, source.bits.data()), 0);
        ASSERT_EQ(ReduceBitmap(&actual.header, actual.bits.data(), &source.header, source.bits.data()), 0);
        ASSERT_EQ(actual.bits, expected.bits) << shape.Describe() << ", content style " << style;
    }
}

INSTANTIATE_TEST_SUITE_P(KernelLevels, ReduceBitmapDifferential,
                         testing::Values(nvq::KernelLevel::Portable, nvq::KernelLevel::Avx2, nvq::KernelLevel::Avx512),
                         [](const testing::TestParamInfo<nvq::KernelLevel>& info) {
                             return std::string(nvq::KernelLevelName(info.param));
                         });

}  // namespace
