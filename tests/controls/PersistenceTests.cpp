// What each control stores when it is new, and a changed value read back.

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DLabel.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DStitch.h"
#include "controls/PropertyBag.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

template <class Control>
QStringList StoredByANewControl() {
    Control control;
    control.InitProperties();
    PropertyBag bag;
    control.WriteProperties(bag);
    return bag.Names();
}

}  // namespace

TEST(PersistenceTest, ANewControlStoresOnlyWhatDiffersFromTheBagDefaults) {
    EXPECT_EQ(StoredByANewControl<DButton>(), QStringList());
    EXPECT_EQ(StoredByANewControl<DFrame>(), QStringList());
    EXPECT_EQ(StoredByANewControl<DLabel>(), QStringList());
    EXPECT_EQ(StoredByANewControl<DEllipsisLabel>(), QStringList());
    EXPECT_EQ(StoredByANewControl<DStitch>(), QStringList());
    // A new progress bar's Max (100) differs from the bag default, so it is stored. The pie stores
    // both Max and Max2.
    EXPECT_EQ(StoredByANewControl<DProgressBar>(), QStringList{QStringLiteral("Max")});
    EXPECT_EQ(StoredByANewControl<DProgressPie>(), (QStringList{QStringLiteral("Max"), QStringLiteral("Max2")}));
}

TEST(PersistenceTest, ChangedValuesTravelThroughTheBag) {
    PropertyBag bag;
    {
        DLabel label;
        label.InitProperties();
        label.SetCaption(QStringLiteral("Итого"));
        label.SetLineBreakChar(QStringLiteral("|"));
        label.SetAlignmentH(alCenter);
        label.SetEngraveDisabled(false);
        label.SetDrawFocusedBar(true);   // not persisted
        // Only values that differ from their defaults reach the bag, such as the caption, break
        // string, centred alignment and EngraveDisabled switched off.
        label.WriteProperties(bag);
    }
    EXPECT_FALSE(bag.Contains(QStringLiteral("DrawFocusedBar")));
    DLabel label;
    // A fresh label is read back. Enabled was never stored and reads as true, and the font was
    // never stored and reads as the shared default object.
    label.ReadProperties(bag);
    EXPECT_EQ(label.Caption(), QStringLiteral("Итого"));
    EXPECT_EQ(label.LineBreakChar(), QStringLiteral("|"));
    EXPECT_EQ(label.AlignmentH(), alCenter);
    EXPECT_FALSE(label.EngraveDisabled());
    EXPECT_TRUE(label.Enabled());
    EXPECT_EQ(label.FontObject(), GetDefaultFont());

    PropertyBag stitchBag;
    stitchBag.WriteProperty(QStringLiteral("StitchWidth"), 6, 2);
    stitchBag.WriteProperty(QStringLiteral("StitchOrient"), int(soVerticalStitch), 0);
    DStitch stitch;
    stitch.resize(40, 80);
    // Reading the vertical orientation and a stitch width of 6 resizes the 40-pixel-wide control
    // to 7 pixels. StitchType, never stored, reads as stSharpenedStitch.
    stitch.ReadProperties(stitchBag);
    EXPECT_EQ(stitch.StitchWidth(), 6);
    EXPECT_EQ(stitch.width(), 7);
    EXPECT_EQ(stitch.StitchType(), stSharpenedStitch);

    PropertyBag pieBag;
    DProgressPie pie;
    pie.ReadProperties(pieBag);   // nothing stored: the bag defaults, Max 0
    EXPECT_EQ(pie.Max(), 0.0);
    EXPECT_EQ(pie.Max2(), 0.0);
    // With nothing stored, the pie's background colour reads as white.
    EXPECT_EQ(pie.PieBackColor(), 0xFFFFFFu);
}
