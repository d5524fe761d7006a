// DProgressBar: the bar end and the caption's colour change there; DProgressPie:
// the filled half and the inner pie; persistence of both.

#include "ControlsTestSupport.h"

#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/PropertyBag.h"

#include <gtest/gtest.h>

using namespace vx;
using vxtest::Render;

namespace {

// OLE colours keep red in the low byte and blue in the third, so kRed renders as qRgb(255, 0, 0)
// and kBlue as qRgb(0, 0, 255).
const OleColor kRed = 0x000000FF;
const OleColor kGreen = 0x0000FF00;
const OleColor kBlue = 0x00FF0000;
const OleColor kWhite = 0x00FFFFFF;

// Columns holding at least one pixel of colour.
QList<int> ColumnsWith(const QImage& image, QRgb colour) {
    // Columns are collected left to right, so first() and last() are the outermost columns with
    // that colour.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == colour) {
                columns << x;
                break;
            }
    return columns;
}

}  // namespace

class DProgressBarTest : public ::testing::Test {
protected:
    DProgressBarTest() {
        // The bar is 200 × 24 pixels. The caption is blue where it crosses the bar and green where
        // it crosses the background.
        bar.resize(200, 24);
        bar.SetBarColor(kRed);
        bar.SetTextOverBarColor(kBlue);
        bar.SetTextOverBackColor(kGreen);
        QFont font = bar.Font();
        font.setPixelSize(18);
        bar.SetFont(font);
    }
    DProgressBar bar;
};

TEST_F(DProgressBarTest, HalfwayValueFillsHalfAndTheCaptionChangesColourAtTheBarEnd) {
    bar.SetMin(10);
    bar.SetMax(20);
    // A value of 15 in a range of 10 to 20 is half the range. Half of 200 pixels is 100 pixels,
    // which is 1500 twips.
    bar.SetValue(15);
    bar.SetText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    bar.SetTextAlignment(2);
    EXPECT_EQ(bar.BarEnd(), 1500);

    const QImage image = Render(bar);
    const QRgb red = qRgb(255, 0, 0);
    // Columns 0 to 99 are the bar, filling the full height. Column 100 is the background, in
    // ButtonFace.
    EXPECT_EQ(image.pixel(99, 0), red);
    EXPECT_EQ(image.pixel(99, 23), red);
    EXPECT_NE(image.pixel(100, 0), red);
    EXPECT_EQ(image.pixel(100, 0), vxtest::Rgb(syscolor::ButtonFace, bar));

    const QList<int> overBar = ColumnsWith(image, qRgb(0, 0, 255));
    const QList<int> overBack = ColumnsWith(image, qRgb(0, 255, 0));
    ASSERT_FALSE(overBar.isEmpty());
    ASSERT_FALSE(overBack.isEmpty());
    // Blue ink stops at column 99 and green ink starts at column 100, so the caption changes
    // colour exactly at the bar end.
    EXPECT_LE(overBar.last(), 99);
    EXPECT_GE(overBack.first(), 100);
    EXPECT_GE(overBar.last(), 96);   // the caption runs on both sides of the bar end
    EXPECT_LE(overBack.first(), 103);
}

TEST_F(DProgressBarTest, ValuesAtTheEndsAndAnEmptyRange) {
    bar.SetText(QStringLiteral("Text"));
    const QRgb red = qRgb(255, 0, 0);
    const struct {
        const char* name;
        double min, max, value;
        int redPixelsAtRowZero;
        bool textOverBar;
    } cases[] = {
        {"value below min", 0, 100, -5, 0, false},
        {"value at min", 0, 100, 0, 0, false},
        {"value at max", 0, 100, 100, 200, true},
        {"value above max", 0, 100, 250, 200, true},
        {"min equals max", 50, 50, 50, 0, false},
    };
    for (const auto& c : cases) {
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetValue(c.value);
        const QImage image = Render(bar);
        // Row 0 is counted so that only bar pixels are included and not the caption.
        EXPECT_EQ(vxtest::CountPixels(image, red, QRect(0, 0, 200, 1)), c.redPixelsAtRowZero) << c.name;
        EXPECT_EQ(vxtest::CountPixels(image, qRgb(0, 0, 255)) > 0, c.textOverBar) << c.name;
        EXPECT_EQ(vxtest::CountPixels(image, qRgb(0, 255, 0)) > 0, !c.textOverBar) << c.name;
    }
}

TEST_F(DProgressBarTest, BarEndSnapsToWholePixelsWithHalvesToEven) {
    bar.SetMax(3);
    // The 200-pixel bar is 3000 twips wide, so a third of it is 1000 twips, about 66.7 pixels.
    // That rounds to 67 pixels, or 1005 twips.
    bar.SetValue(1);   // 1000 twips = 66.7 pixels
    EXPECT_EQ(bar.BarEnd(), 67 * 15);
    bar.resize(5, 24);
    bar.SetMax(1);
    bar.SetValue(0.5);   // 37.5 twips = 2.5 pixels: to the even 2
    // A 5-pixel bar is 75 twips, and half of it is 37.5 twips, or 2.5 pixels. That rounds to the
    // even 2 pixels, which is 30 twips.
    EXPECT_EQ(bar.BarEnd(), 30);
    bar.SetBorderClearance(15);
    bar.resize(7, 24);   // left 15, right 90: 52.5 twips, 2.5 pixels from the left edge
    // The clearance moves the start to 15 twips. The 2.5 pixels past it round to 2 again, so the
    // end is 15 + 30 twips.
    EXPECT_EQ(bar.BarEnd(), 15 + 30);
}

TEST_F(DProgressBarTest, NewControlsMaxIsStoredAndAMissingMaxReadsAsZero) {
    DProgressBar fresh;
    fresh.InitProperties();
    PropertyBag bag;
    fresh.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), QStringList{QStringLiteral("Max")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Max")).toDouble(), 100.0);

    // Max 0 equals the bag default, so it is not stored. Reading a bag without it gives 0.
    fresh.SetMax(0);
    PropertyBag zero;
    fresh.WriteProperties(zero);
    EXPECT_FALSE(zero.Contains(QStringLiteral("Max")));
    DProgressBar loaded;
    loaded.ReadProperties(zero);
    EXPECT_EQ(loaded.Max(), 0.0);
    // Reading the first bag afterwards overwrites the earlier 0 with the stored 100.
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Max(), 100.0);
}

class DProgressPieTest : public ::testing::Test {
protected:
    DProgressPieTest() {
        // The pie is 60 × 60 pixels with a radius of 30. The outer pie is red over white, and the
        // inner pie is blue over green.
        pie.resize(60, 60);
        pie.SetPieColor(kRed);
        pie.SetPieBackColor(kWhite);
        pie.SetPieColor2(kBlue);
        pie.SetPieBackColor2(kGreen);
    }
    // Offsets are taken from the centre pixel (30, 30).
    QRgb At(const QImage& image, int dx, int dy) const { return image.pixel(30 + dx, 30 + dy); }
    DProgressPie pie;
};

TEST_F(DProgressPieTest, HalfTheRangeFillsTheRightHalf) {
    // The sector starts at twelve o'clock and runs clockwise. Half the range covers every point
    // right of the vertical line through the centre, and none left of it.
    pie.SetValue(50);
    const QImage image = Render(pie);
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    for (auto [dx, dy] : {std::pair{10, -20}, {10, 20}, {20, 0}, {3, -25}})
        EXPECT_EQ(At(image, dx, dy), red) << dx << "," << dy;
    for (auto [dx, dy] : {std::pair{-10, -20}, {-10, 20}, {-20, 0}, {-3, 25}})
        EXPECT_EQ(At(image, dx, dy), white) << dx << "," << dy;
    // Outside the disc of radius 30: the control background.
    EXPECT_EQ(image.pixel(2, 2), vxtest::Rgb(syscolor::ButtonFace, pie));
}

TEST_F(DProgressPieTest, QuarterFillsFromTwelveToThreeAndTinyAnglesDrawNoSector) {
    pie.SetValue(25);
    QImage image = Render(pie);
    EXPECT_EQ(At(image, 12, -12), qRgb(255, 0, 0));
    EXPECT_EQ(At(image, 12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(At(image, -12, -12), qRgb(255, 255, 255));

    // A value this small gives an angle too small to draw, so even points just right of twelve
    // o'clock stay white.
    pie.SetValue(0.01);   // 0.00063 rad
    image = Render(pie);
    EXPECT_EQ(At(image, 1, -20), qRgb(255, 255, 255));
    EXPECT_EQ(At(image, 10, -10), qRgb(255, 255, 255));
}

TEST_F(DProgressPieTest, InnerPieHasHalfTheRadiusAndItsSectorOnePixelMore) {
    pie.SetValue(100);
    pie.SetRadius2Part(0.5);   // r2 = 15 pixels
    QImage image = Render(pie);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    // At a value of 100 the outer disc is all red. With Value2 at 0 the inner disc of radius 15 is
    // all its background, green.
    EXPECT_EQ(At(image, -10, 0), green);
    EXPECT_EQ(At(image, 0, 13), green);
    EXPECT_EQ(At(image, -20, 0), red);
    EXPECT_EQ(At(image, 0, 19), red);

    pie.SetValue2(50);
    image = Render(pie);
    // Value2 50 fills the inner right half blue. The inner left half stays green, and red remains
    // outside radius 15.
    EXPECT_EQ(At(image, 10, 0), blue);
    EXPECT_EQ(At(image, -10, 0), green);
    EXPECT_EQ(At(image, 20, 0), red);
    // The sector reaches one pixel beyond the inner disc (antialiased edge: nearly pure blue).
    const QColor edge = QColor::fromRgb(At(image, 15, 0));
    // At 15 pixels right of centre, the point lies on the inner sector's extra pixel and is nearly
    // pure blue. At 15 pixels left, it lies outside any blue area, so blue stays below half.
    EXPECT_TRUE(edge.red() < 8 && edge.green() < 8 && edge.blue() > 247) << edge.name().toStdString();
    const QColor leftEdge = QColor::fromRgb(At(image, -15, 0));
    EXPECT_LT(leftEdge.blue(), 128) << leftEdge.name().toStdString();
}

TEST_F(DProgressPieTest, TooSmallForTheClearanceDrawsOnlyTheBackground) {
    pie.SetValue(50);
    // A clearance of 450 twips is 30 pixels on each side, which leaves no area for the pie.
    pie.SetBorderClearance(450);   // 30 px on each side of a 60 px control
    const QImage image = Render(pie);
    // All 3600 pixels are the background colour.
    EXPECT_EQ(vxtest::CountPixels(image, vxtest::Rgb(syscolor::ButtonFace, pie)), 60 * 60);
}
