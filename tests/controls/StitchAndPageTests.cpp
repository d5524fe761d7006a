// DStitch rows, ends and sizing; DSSTabPage covering its container.

#include "ControlsTestSupport.h"

#include "controls/DSSTabPage.h"
#include "controls/DStitch.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vx;
using vxtest::Render;

namespace {

// Shade names the expected colour of one row; None is a row the stitch leaves at the background
// that the test render starts from.
enum Shade { None, HighlightShade, LightShade, ShadowShade, DarkShade };

// Resolves each Shade through the widget's own palette, so the expectations follow whatever system
// colours w resolves to. None, and any value not listed, falls back to the untouched background
// colour.
QRgb ShadeColour(Shade shade, const QWidget& w) {
    switch (shade) {
    case HighlightShade: return vxtest::Rgb(syscolor::Highlight3D, w);
    case LightShade: return vxtest::Rgb(syscolor::Light3D, w);
    case ShadowShade: return vxtest::Rgb(syscolor::ButtonShadow, w);
    case DarkShade: return vxtest::Rgb(syscolor::DarkShadow3D, w);
    default: return vxtest::kUntouched.rgb();
    }
}

}  // namespace

// A stitch of width w is always w + 1 rows thick. The bands fill w rows and one row stays undrawn:
// the last row when sharpened, the first when lowered. The lowered type mirrors the sharpened rows
// top to bottom; for example, width 5 gives Highlight, Light, Light, Shadow, Dark, then blank.
TEST(DStitchTest, RowsForEachWidthAndTheLoweredMirror) {
    const struct {
        int width;
        EnStitchType type;
        std::vector<Shade> rows;   // top to bottom, in the middle of the length
    } cases[] = {
        {2, stSharpenedStitch, {HighlightShade, ShadowShade, None}},
        {2, stLoweredStitch, {None, ShadowShade, HighlightShade}},
        {3, stSharpenedStitch, {HighlightShade, LightShade, ShadowShade, None}},
        {4, stSharpenedStitch, {HighlightShade, LightShade, ShadowShade, DarkShade, None}},
        {5, stSharpenedStitch, {HighlightShade, LightShade, LightShade, ShadowShade, DarkShade, None}},
        {5, stLoweredStitch, {None, DarkShade, ShadowShade, LightShade, LightShade, HighlightShade}},
    };
    for (const auto& c : cases) {
        DStitch stitch;
        // With no bevelled ends, columns 0 and 39 carry the plain rows, so comparing them with the
        // middle shows the rows run end to end.
        stitch.SetStitchEnding(seNoEndingStitch);
        stitch.SetStitchWidth(c.width);
        stitch.SetStitchType(c.type);
        stitch.resize(40, 50);
        // The requested height of 50 is overridden by the thickness rule; width 4, for example,
        // comes out 5 high.
        ASSERT_EQ(stitch.height(), c.width + 1) << c.width;
        const QImage image = Render(stitch);
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            EXPECT_EQ(image.pixel(20, row), ShadeColour(c.rows[row], stitch)) << "width " << c.width << " row " << row;
            EXPECT_EQ(image.pixel(0, row), image.pixel(39, row)) << "rows run the whole length";
        }
    }
}

// Width 3 with a thickness of 4 makes rows 0 to 3 the whole cross-section, so columns 0 and 39
// show the two end bevels.
TEST(DStitchTest, BevelledEndsOfAWidthThreeStitch) {
    DStitch stitch;
    stitch.SetStitchWidth(3);
    stitch.resize(40, 4);
    const QImage image = Render(stitch);
    // Start end: highlight from across 0 to the one before the last, 3-D light at the last.
    for (int y = 0; y <= 2; ++y)
        EXPECT_EQ(image.pixel(0, y), ShadeColour(HighlightShade, stitch)) << y;
    // Row 3 is the last row across, which the start end colours 3-D light rather than highlight.
    EXPECT_EQ(image.pixel(0, 3), ShadeColour(LightShade, stitch));
    // Far end: shadow from across 1 to the last; the pixel at across 0 in shadow as well.
    for (int y = 0; y <= 3; ++y)
        EXPECT_EQ(image.pixel(39, y), ShadeColour(ShadowShade, stitch)) << y;
}

// Whatever height is asked for, the stitch keeps a thickness of 3 and only its length follows the
// request.
TEST(DStitchTest, KeepsItsThicknessAndOddWidthsDrawNothing) {
    DStitch stitch;
    stitch.resize(80, 37);
    EXPECT_EQ(stitch.size(), QSize(80, 3));

    // Once vertical, the thickness applies to the width and the length to the height, so 30 by 60
    // becomes 3 by 60.
    stitch.SetStitchOrient(soVerticalStitch);
    stitch.resize(30, 60);
    EXPECT_EQ(stitch.size(), QSize(3, 60));
    QImage image = Render(stitch);
    // Columns 0 and 1 of the vertical stitch carry the same highlight-then-shadow bands as the
    // first two rows of a horizontal one.
    EXPECT_EQ(image.pixel(0, 30), ShadeColour(HighlightShade, stitch));
    EXPECT_EQ(image.pixel(1, 30), ShadeColour(ShadowShade, stitch));

    // Widths 1 and 21 are accepted, but every pixel stays at the untouched background.
    for (int width : {1, 21}) {
        stitch.SetStitchWidth(width);
        image = Render(stitch);
        EXPECT_EQ(vxtest::CountPixels(image, vxtest::kUntouched.rgb()), image.width() * image.height()) << width;
    }
}

// Turning the stitch swaps width and height, so the 80 pixels of length carry over to the new
// direction and back again.
TEST(DStitchTest, TurningKeepsTheLength) {
    DStitch stitch;
    stitch.resize(80, 37);
    stitch.SetStitchOrient(soVerticalStitch);
    EXPECT_EQ(stitch.size(), QSize(3, 80));
    stitch.SetStitchOrient(soHorizontalStitch);
    EXPECT_EQ(stitch.size(), QSize(80, 3));

    // A form sets the geometry first, then the properties.
    DStitch inForm;
    // Form order: the geometry of 6 by 70 already fits a vertical stitch of width 5 (thickness 5 +
    // 1). The later property writes therefore must leave it exactly as set.
    inForm.setGeometry(QRect(10, 10, 6, 70));
    inForm.setStitchWidth(5);
    inForm.setStitchOrient(soVerticalStitch);
    EXPECT_EQ(inForm.geometry(), QRect(10, 10, 6, 70));
}

// The page stretches over the whole client area of its parent once shown, follows each resize of
// the parent, and snaps back when its own geometry is set directly.
TEST(DSSTabPageTest, CoversItsContainerAlsoAfterResizes) {
    QWidget container;
    container.resize(200, 120);
    auto* page = new DSSTabPage(&container);
    container.show();
    EXPECT_EQ(page->geometry(), QRect(0, 0, 200, 120));

    container.resize(320, 90);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 320, 90));

    page->setGeometry(10, 10, 50, 50);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 320, 90));
}
