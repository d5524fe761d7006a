// DFrame: border pixels of every style and width, nothing at all for other
// widths, and the suspend counter.

#include "ControlsTestSupport.h"

#include "controls/DFrame.h"
#include "controls/PropertyBag.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vx;
using vxtest::Render;

namespace {

// Shadow colours 0-3 and the back colour, all distinct RGB values.
const OleColor kShadow[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};
const OleColor kBack = 0x00808080;
// Colour index 4 in an Expected row selects kBack instead of a shadow colour.
constexpr int kBackIndex = 4;
// Colour index -1 means the pixel must keep vxtest::kUntouched, so nothing was painted there.
constexpr int kNone = -1;

struct Expected {
    int x, y;     // negative: counted from the right / bottom edge (-1 = last pixel)
    int colour;   // 0-3 shadow colour, 4 back colour, -1 untouched
};

// One border style and width, with the pixels to sample and the colour index each must have.
struct FrameCase {
    const char* name;
    EnBorderType type;
    int width;
    std::vector<Expected> pixels;
};

// Every case uses a 20×12 frame with distinct colours for the four shadows and the back, so each
// sampled pixel shows which colour painted it.
class DFrameTest : public ::testing::Test {
protected:
    DFrameTest() {
        frame.resize(20, 12);
        frame.SetBackColor(kBack);
        frame.SetShadowColor0(kShadow[0]);
        frame.SetShadowColor1(kShadow[1]);
        frame.SetShadowColor2(kShadow[2]);
        frame.SetShadowColor3(kShadow[3]);
    }

    // Maps a colour index to RGB: -1 gives the untouched colour, 4 gives kBack, and 0 to 3 give
    // the shadow colours.
    QRgb Colour(int index) const {
        if (index == kNone)
            return vxtest::kUntouched.rgb();
        return ToQColor(index == kBackIndex ? kBack : kShadow[index]).rgb();
    }

    DFrame frame;
};

}  // namespace

TEST_F(DFrameTest, BorderPixelsOfEveryStyleAndWidth) {
    // For example, {-1, -1, 0} in "lowered 1" names pixel (19, 11), the bottom-right corner, which
    // must be shadow colour 0. {1, 1, 4} is just inside the border, where the back colour fills.
    const FrameCase cases[] = {
        {"lowered 1", stLoweredBorder, 1, {{0, 0, 0}, {-1, -1, 0}, {-1, 0, 0}, {5, -1, 0}, {1, 1, 4}}},
        {"sharpened 1", stSharpenedBorder, 1, {{0, 5, 0}, {-1, 5, 0}, {1, 1, 4}}},
        {"inner 1", stInner, 1, {{5, 0, 1}, {0, 5, 1}, {-1, 5, 3}, {5, -1, 3}, {1, 1, 4}}},
        {"outer 1", stOuter, 1, {{5, 0, 3}, {0, 5, 3}, {-1, 5, 1}, {5, -1, 1}}},
        // Groove: box in colour 3 one pixel toward the bottom right, box in 1 from (0, 0), corners in 2.
        {"lowered 2", stLoweredBorder, 2,
         {{0, 0, 1}, {5, 0, 1}, {-2, 5, 1}, {5, -2, 1}, {1, 1, 3}, {5, 1, 3}, {-1, 5, 3}, {-1, -1, 3},
          {-1, 0, 2}, {0, -1, 2}, {2, 2, 4}}},
        {"sharpened 2", stSharpenedBorder, 2,
         {{0, 0, 3}, {5, 0, 3}, {1, 1, 1}, {-1, -1, 1}, {-1, 0, 2}, {0, -1, 2}, {2, 2, 4}}},
        {"inner 2", stInner, 2, {{5, 0, 1}, {0, 5, 1}, {5, 1, 0}, {1, 5, 0}, {5, -1, 3}, {-1, 5, 3}, {5, -2, 2},
                                 {-2, 5, 2}, {2, 2, 4}}},
        {"outer 2", stOuter, 2, {{5, 0, 3}, {5, 1, 2}, {5, -1, 0}, {-1, 5, 0}, {5, -2, 1}, {-2, 5, 1}}},
        {"lowered 3", stLoweredBorder, 3, {{5, 0, 1}, {5, 1, 2}, {5, 2, 3}, {-1, -1, 3}, {-1, 0, 2}, {3, 3, 4}}},
        {"sharpened 3", stSharpenedBorder, 3, {{5, 0, 3}, {5, 1, 2}, {5, 2, 1}, {-1, -1, 1}, {3, 3, 4}}},
        {"lowered 4", stLoweredBorder, 4, {{5, 0, 0}, {5, 1, 1}, {5, 2, 2}, {5, 3, 3}, {-1, -1, 3}, {4, 4, 4}}},
        {"sharpened 4", stSharpenedBorder, 4, {{5, 0, 3}, {5, 1, 2}, {5, 2, 1}, {5, 3, 0}, {-1, -1, 0}}},
        // Inner and outer at 3 and 4: the fill and the corner blocks only.
        {"inner 3", stInner, 3, {{5, 0, kNone}, {0, 5, kNone}, {-1, 0, 2}, {-3, 2, 2}, {0, -1, 2}, {2, -3, 2},
                                 {3, 3, 4}, {2, 2, kNone}}},
        {"outer 4", stOuter, 4, {{5, 0, kNone}, {-4, 3, 2}, {3, -4, 2}, {4, 4, 4}, {3, 3, kNone}}},
    };
    // The same frame is reused for all cases, so each case must set both type and width before
    // rendering.
    for (const FrameCase& c : cases) {
        frame.SetBorderType(c.type);
        frame.SetBorderWidth(c.width);
        const QImage image = Render(frame);
        for (const Expected& e : c.pixels) {
            // Negative coordinates count from the far edge: x = -2 on the 20-pixel width is 18,
            // and y = -1 on the 12-pixel height is 11.
            const int x = e.x < 0 ? frame.width() + e.x : e.x;
            const int y = e.y < 0 ? frame.height() + e.y : e.y;
            // The comparison is made on QColor values so a failure prints the colours, with the
            // case name and position.
            EXPECT_EQ(QColor(image.pixel(x, y)), QColor(Colour(e.colour)))
                << c.name << " at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(DFrameTest, WidthsOutsideOneToFourPaintNothing) {
    for (int width : {0, 5, -1}) {
        frame.SetBorderWidth(width);
        const QImage image = Render(frame);
        // All 240 pixels (20×12) must stay untouched: at these widths not even the back colour is
        // filled.
        EXPECT_EQ(vxtest::CountPixels(image, vxtest::kUntouched.rgb()), 20 * 12) << width;
    }
}

// Three SuspendUpdate calls need three UnsuspendUpdate calls. The two changes made in between must
// produce one repaint request in total, and only at the last unsuspend.
TEST_F(DFrameTest, SuspendedChangesRepaintOnceAtTheLastUnsuspend) {
    const int start = frame.RepaintsRequested();
    frame.SuspendUpdate();
    frame.SuspendUpdate();
    frame.SuspendUpdate();
    frame.SetBorderWidth(3);
    frame.SetBackColor(0x00FFFFFF);
    EXPECT_TRUE(frame.IsUpdateSuspended());
    frame.UnsuspendUpdate();
    frame.UnsuspendUpdate();
    // Two of the three unsuspends are done, so nothing may be requested yet.
    EXPECT_EQ(frame.RepaintsRequested(), start);
    frame.UnsuspendUpdate();
    EXPECT_FALSE(frame.IsUpdateSuspended());
    EXPECT_EQ(frame.RepaintsRequested(), start + 1);
}

TEST_F(DFrameTest, ForcedUnsuspendEndsAtOnceAndNothingPendingMeansNoRepaint) {
    const int start = frame.RepaintsRequested();
    frame.SuspendUpdate();
    frame.SuspendUpdate();
    // Passing true ends suspension at once, whatever the depth.
    frame.UnsuspendUpdate(true);
    EXPECT_FALSE(frame.IsUpdateSuspended());
    // No change was made while suspended, so ending suspension requests no repaint.
    EXPECT_EQ(frame.RepaintsRequested(), start);   // nothing was asked for meanwhile

    // An unsuspend with no suspend pending must not leave the frame suspended or request a
    // repaint.
    frame.UnsuspendUpdate();   // without a SuspendUpdate
    EXPECT_FALSE(frame.IsUpdateSuspended());
    EXPECT_EQ(frame.RepaintsRequested(), start);

    frame.SuspendUpdate();
    frame.SetBorderType(stOuter);
    // Refresh asks for a repaint at once, even though updates are suspended.
    frame.Refresh();   // repaints although suspended
    EXPECT_EQ(frame.RepaintsRequested(), start + 1);
    frame.UnsuspendUpdate();
}

TEST_F(DFrameTest, LoadingPropertiesRepaintsOnceAndStoresOnlyChangedValues) {
    PropertyBag bag;
    DFrame fresh;
    fresh.InitProperties();
    // A control left at its defaults writes nothing, because only values that differ from the
    // defaults are stored.
    fresh.WriteProperties(bag);
    EXPECT_TRUE(bag.IsEmpty());

    // BorderWidth 4 and BorderType stInner are placed in the bag as the values to load.
    bag.WriteProperty(QStringLiteral("BorderWidth"), 4, 2);
    bag.WriteProperty(QStringLiteral("BorderType"), int(stInner), 0);
    const int start = fresh.RepaintsRequested();
    fresh.ReadProperties(bag);
    // Two properties are loaded, but only one repaint is requested.
    EXPECT_EQ(fresh.RepaintsRequested(), start + 1);
    EXPECT_EQ(fresh.BorderWidth(), 4);
    EXPECT_EQ(fresh.BorderType(), stInner);
    // ShadowColor0 is not in the bag, so it keeps its default, syscolor::DarkShadow3D.
    EXPECT_EQ(fresh.ShadowColor0(), syscolor::DarkShadow3D);
}
