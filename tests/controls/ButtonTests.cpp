// DButton: the face layout table, the rendered face, the default-button frame,
// the standard-button captions, persistence and clicks.

#include "ControlsTestSupport.h"

#include "common/ErrorInfo.h"
#include "controls/ButtonLayout.h"
#include "controls/DButton.h"
#include "controls/PropertyBag.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace vx;
using vxtest::Render;

namespace {

// Expected top-left points of picture and caption, in twips.
struct LayoutCase {
    const char* name;
    int picturePosition;
    int captionPosition;
    QPoint picture;
    QPoint caption;
};

// Face 1590 × 345 twips, picture 240 × 240, caption 600 × 195, DB 60, DA 120.
ButtonLayoutInput Input(int picturePosition, int captionPosition) {
    // DistBeforePicture and DistAfterPicture keep their defaults of 60 and 120, which the expected
    // points below assume.
    ButtonLayoutInput in;
    in.Width = 1590;
    in.Height = 345;
    in.PictureWidth = 240;
    in.PictureHeight = 240;
    in.TextWidth = 600;
    in.TextHeight = 195;
    in.PicturePosition = picturePosition;
    in.CaptionPosition = captionPosition;
    return in;
}

}  // namespace

// Centred, picture first: the group is 240+120+600=960 wide and starts at (1590−960)/2=315, so the
// caption is at 315+360=675. Anchored, picture last: the picture is at 1590−60−240=1290 and the
// caption at 1290−120−600=570. Opposite: the caption sits 120 from the far edge, at
// 1590−120−600=870.
TEST(ButtonLayoutTest, MainAxisPositionsForEveryCaptionPositionOnBothSides) {
    // Across the main axis the picture sits at (345-240)/2 = 52, the caption at (345-195)/2 = 75.
    const LayoutCase cases[] = {
        {"centre, picture first", ppOnLeft, cpCenterWithPicture, {315, 52}, {675, 75}},
        {"centre, picture last", ppOnRight, cpCenterWithPicture, {1035, 52}, {315, 75}},
        {"anchor, picture first", ppOnLeft, cpAnchorWithPicture, {60, 52}, {420, 75}},
        {"anchor, picture last", ppOnRight, cpAnchorWithPicture, {1290, 52}, {570, 75}},
        {"anchor and centre, first", ppOnLeft, cpAnchorPictureAndCenter, {60, 52}, {705, 75}},
        {"anchor and centre, last", ppOnRight, cpAnchorPictureAndCenter, {1290, 52}, {405, 75}},
        {"opposite, picture first", ppOnLeft, cpAnchorOppositePicture, {60, 52}, {870, 75}},
        {"opposite, picture last", ppOnRight, cpAnchorOppositePicture, {1290, 52}, {120, 75}},
        {"unknown caption position", ppOnLeft, 7, {0, 52}, {0, 75}},
        {"no picture centres the caption", ppNoPicture, cpAnchorWithPicture, {0, 0}, {495, 75}},
        {"picture on centre", ppOnCenter, cpAnchorWithPicture, {675, 52}, {0, 0}},
        {"unknown picture position", 9, cpAnchorWithPicture, {0, 0}, {0, 0}},
    };
    // An unknown position zeroes the coordinates along the main axis but keeps the centring across
    // it. An unknown picture position zeroes everything.
    for (const LayoutCase& c : cases) {
        const ButtonLayout layout = ComputeButtonLayout(Input(c.picturePosition, c.captionPosition));
        EXPECT_EQ(layout.Picture, c.picture) << c.name;
        EXPECT_EQ(layout.Caption, c.caption) << c.name;
    }
}

TEST(ButtonLayoutTest, VerticalLayoutAndWhatIsDrawn) {
    ButtonLayoutInput in = Input(ppOnTop, cpAnchorWithPicture);
    in.Height = 900;
    ButtonLayout layout = ComputeButtonLayout(in);
    // Vertical: centred across, 675; the caption follows at 60+240+120=420.
    EXPECT_EQ(layout.Picture, QPoint((1590 - 240) / 2, 60));
    EXPECT_EQ(layout.Caption, QPoint((1590 - 600) / 2, 420));

    in.PicturePosition = ppOnBottom;
    layout = ComputeButtonLayout(in);
    EXPECT_EQ(layout.Picture.y(), 900 - 60 - 240);
    // From the bottom: the picture is at 900−300=600 and the caption at 600−120−195=285.
    EXPECT_EQ(layout.Caption.y(), 900 - 60 - 240 - 120 - 195);

    // Without a picture nothing is drawn for it, and with the picture on centre no caption is
    // drawn.
    EXPECT_FALSE(ComputeButtonLayout(Input(ppNoPicture, 1)).DrawPicture);
    EXPECT_FALSE(ComputeButtonLayout(Input(ppOnCenter, 1)).DrawCaption);
}

TEST(ButtonLayoutTest, HalvingTruncatesTowardZero) {
    ButtonLayoutInput in = Input(ppOnLeft, cpCenterWithPicture);
    in.Width = 101;   // 101 - 240 - 120 - 600 = -859
    // −859/2 = −429.5 becomes −429; flooring would give −430.
    EXPECT_EQ(ComputeButtonLayout(in).Picture.x(), -429);
}

// Each sum that leaves the int range is held at its nearest end instead of wrapping.
TEST(ButtonLayoutTest, PositionsBeyondThe32BitRangeAreClampedIntoIt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        int picturePosition;
        int distBefore;
        int distAfter;
        QPoint picture;
        QPoint caption;
    } cases[] = {
        // picture at DB, caption at DB + 240 + DA: beyond the top
        {"far distance before, picture first", ppOnLeft, kMax, 120, {kMax, 52}, {kMax, 75}},
        // picture at 1590 - DB - 240, caption at that - DA - 600: beyond the bottom
        {"far distances, picture last", ppOnRight, kMax, kMax, {1590 - kMax - 240, 52}, {kMin, 75}},
        // caption at DB + 240 + DA with DA at the bottom of the range
        {"negative distance after", ppOnLeft, 60, kMin, {60, 52}, {kMin + 300, 75}},
    };
    for (const auto& c : cases) {
        ButtonLayoutInput in = Input(c.picturePosition, cpAnchorWithPicture);
        in.DistBeforePicture = c.distBefore;
        in.DistAfterPicture = c.distAfter;
        ButtonLayout layout;
        // The clamped arithmetic must not throw either.
        ASSERT_NO_THROW(layout = ComputeButtonLayout(in)) << c.name;
        EXPECT_EQ(layout.Picture, c.picture) << c.name;
        EXPECT_EQ(layout.Caption, c.caption) << c.name;
    }
}

class DButtonTest : public ::testing::Test {
protected:
    // At 15 twips per pixel, the 106×23 face is the 1590×345 twips used in Input.
    DButtonTest() { button.resize(110, 27); }

    // A 16×16 picture of one colour, so its pixels can be told from the caption's.
    static QPixmap SolidPicture() {
        QPixmap picture(16, 16);
        picture.fill(QColor(0xff, 0x00, 0x00));
        return picture;
    }

    // Columns of the face that hold any pixel other than the button face.
    QList<int> InkColumns() const {
        // Scans column by column and stops at each column's first foreign pixel, so the list is
        // ascending and free of duplicates.
        const QImage face = button.FaceImage();
        const QRgb background = vxtest::Rgb(syscolor::ButtonFace, button);
        QList<int> columns;
        for (int x = 0; x < face.width(); ++x)
            for (int y = 0; y < face.height(); ++y)
                if (face.pixel(x, y) != background) {
                    columns << x;
                    break;
                }
        return columns;
    }

    DButton button;
};

TEST_F(DButtonTest, FaceIsFourPixelsSmallerAndShowsPictureAndCaptionAtTheirPlaces) {
    button.SetPicture(SolidPicture());
    button.SetCaption(QStringLiteral("Open"));
    const QImage face = button.FaceImage();
    ASSERT_EQ(face.size(), QSize(106, 23));

    // Defaults: picture 60 twips (4 px) from the left edge, centred across:
    // (345 - 240) / 2 = 52 twips = 3 px.
    const QRgb red = qRgb(0xff, 0, 0);
    // The picture covers columns 4–19 and rows 3–18; the neighbours at column 3, column 20 and row
    // 2 are outside it.
    EXPECT_EQ(face.pixel(4, 3), red);
    EXPECT_EQ(face.pixel(19, 18), red);
    EXPECT_NE(face.pixel(3, 10), red);
    EXPECT_NE(face.pixel(20, 10), red);
    EXPECT_NE(face.pixel(10, 2), red);

    // Caption from 60 + 240 + 120 = 420 twips = 28 px on.
    const QList<int> ink = InkColumns();
    // Ink may appear only on the picture or from the caption start on, and must end within the
    // text width.
    for (int x : ink)
        EXPECT_TRUE((x >= 4 && x <= 19) || x >= 28) << "ink at column " << x;
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.last(), 28 + QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Open")));
}

TEST_F(DButtonTest, NoPictureCentresTheCaptionAndOnCentreDrawsNoCaption) {
    button.SetCaption(QStringLiteral("Text"));
    button.SetStandardPicture(spOK);
    button.SetPicturePosition(ppNoPicture);
    const int textWidth = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Text"));
    const QList<int> ink = InkColumns();
    ASSERT_FALSE(ink.isEmpty());
    // One pixel of slack each side for rounding of the centred position.
    EXPECT_GE(ink.first(), (106 - textWidth) / 2 - 1);
    EXPECT_LE(ink.last(), (106 + textWidth) / 2 + 1);

    button.SetPicture(SolidPicture());
    button.SetStandardPicture(spCustom);
    button.SetPicturePosition(ppOnCenter);
    const QList<int> centred = InkColumns();
    // Sixteen ink columns mean only the picture was drawn.
    ASSERT_EQ(centred.size(), 16);   // the picture alone
    EXPECT_EQ(centred.first(), (106 - 16) / 2);
}

TEST_F(DButtonTest, DefaultButtonWithoutFocusShowsTheFrameAndInsetsItsButtons) {
    button.SetDefault(true);
    EXPECT_TRUE(button.DefaultLook());
    // The frame takes one pixel on each side, so the inner button shrinks by two in each
    // dimension.
    EXPECT_EQ(button.GraphicalButton()->geometry(), QRect(1, 1, 108, 25));

    button.GraphicalButton()->hide();   // the frame alone
    const QImage image = Render(button);
    button.GraphicalButton()->show();
    const QRgb dark = vxtest::Rgb(syscolor::DarkShadow3D, button);
    for (QPoint p : {QPoint(0, 0), QPoint(109, 0), QPoint(0, 26), QPoint(109, 26), QPoint(50, 0), QPoint(0, 13)})
        EXPECT_EQ(image.pixel(p), dark) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(1, 1), dark);

    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // Focus on the inner button drops the default look and gives back the full area; losing focus
    // restores it.
    QCoreApplication::sendEvent(button.GraphicalButton(), &focusIn);
    EXPECT_FALSE(button.DefaultLook());
    EXPECT_EQ(button.GraphicalButton()->geometry(), QRect(0, 0, 110, 27));

    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(button.GraphicalButton(), &focusOut);
    EXPECT_TRUE(button.DefaultLook());
}

TEST_F(DButtonTest, StandardButtonCaptionCarriesTheArrowMarks) {
    button.SetCaption(QStringLiteral("Далее"));
    const struct {
        EnButtonStandardPicture picture;
        QString text;
    } cases[] = {
        {spBack, QStringLiteral("<  Далее")},  {spLeft, QStringLiteral("<  Далее")},
        {spNext, QStringLiteral("Далее  >")},  {spRight, QStringLiteral("Далее  >")},
        {spOK, QStringLiteral("Далее")},       {spCustom, QStringLiteral("Далее")},
    };
    // Back and left prefix "<  ", next and right append "  >", and the other pictures leave the
    // caption as it is.
    for (const auto& c : cases) {
        button.SetStandardPicture(c.picture);
        EXPECT_EQ(button.GetStdCaption(), c.text);
        EXPECT_EQ(button.StandardButton()->text(), c.text);
    }
}

TEST_F(DButtonTest, NegativePictureSizeIsIgnoredOtherValuesArePersistedOnly) {
    // The comma operator sets spSave first, then captures the face.
    const QImage before = (button.SetStandardPicture(spSave), button.FaceImage());
    // The negative width is ignored and the initial 0 stays. 40 is stored but the face does not
    // change.
    button.SetPictureWidth(-5);
    EXPECT_EQ(button.PictureWidth(), 0);
    button.SetPictureWidth(40);
    button.SetPictureHeight(-1);
    EXPECT_EQ(button.PictureWidth(), 40);
    EXPECT_EQ(button.PictureHeight(), 0);
    EXPECT_EQ(button.FaceImage(), before);
}

TEST_F(DButtonTest, PropertyBagStoresOnlyWhatDiffersAndReadsItBack) {
    PropertyBag bag;
    button.WriteProperties(bag);
    // A button left at its defaults writes nothing.
    EXPECT_TRUE(bag.IsEmpty()) << bag.Names().join(QLatin1Char(',')).toStdString();

    button.SetCaption(QStringLiteral("Выполнить"));
    button.SetStandardPicture(spNext);
    button.SetCaptionPosition(cpCenterWithPicture);
    button.SetEnabled(false);
    button.SetPictureWidth(32);
    button.WriteProperties(bag);
    // One entry per changed property, five in all.
    EXPECT_EQ(bag.Names().size(), 5);

    DButton loaded;
    loaded.resize(110, 27);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Выполнить"));
    EXPECT_EQ(loaded.StandardPicture(), spNext);
    EXPECT_EQ(loaded.CaptionPosition(), cpCenterWithPicture);
    // Properties not written read back as their defaults.
    EXPECT_EQ(loaded.PicturePosition(), ppOnLeft);
    EXPECT_EQ(loaded.DistAfterPicture(), 120);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_FALSE(loaded.GraphicalButton()->isEnabled());
    EXPECT_EQ(loaded.PictureWidth(), 32);
    // The arrow mark is added from the loaded standard picture.
    EXPECT_EQ(loaded.StandardButton()->text(), QStringLiteral("Выполнить  >"));
    EXPECT_EQ(loaded.FaceImage(), button.FaceImage());
}

TEST_F(DButtonTest, WhileLockedSettersDoNotRenderAndUnlockRendersOnce) {
    button.SetCaption(QStringLiteral("A"));
    const QImage before = button.FaceImage();
    // Setters while locked change no pixels until UnlockUpdate.
    button.LockUpdate();
    button.SetCaption(QStringLiteral("Другая подпись"));
    EXPECT_EQ(button.FaceImage(), before);
    button.UnlockUpdate();
    EXPECT_NE(button.FaceImage(), before);
}

// A new palette (a dark theme) or font reaches the rendered face at once.
TEST_F(DButtonTest, FaceFollowsPaletteAndFontChanges) {
    button.SetCaption(QStringLiteral("Выход"));
    const QRgb light = button.FaceImage().pixel(0, 0);
    QPalette dark = button.palette();
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x38));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xe0));
    button.setPalette(dark);
    const QImage darkFace = button.FaceImage();
    // Guards the check below: the starting background must differ from the new colour for the
    // equality to prove a change.
    EXPECT_NE(light, qRgb(0x30, 0x30, 0x38));
    EXPECT_EQ(darkFace.pixel(0, 0), qRgb(0x30, 0x30, 0x38));
    EXPECT_GT(vxtest::CountPixels(darkFace, qRgb(0xf0, 0xf0, 0xe0)), 0) << "the caption in the new text colour";

    QFont larger = button.font();
    larger.setPixelSize(20);
    button.setFont(larger);
    EXPECT_NE(button.FaceImage(), darkFace);
}

TEST_F(DButtonTest, InnerClicksAndTheDefaultAndCancelKeysRaiseClick) {
    QSignalSpy clicks(&button, &DButton::Click);
    // Both inner buttons report through the same Click signal.
    button.GraphicalButton()->click();
    button.StandardButton()->click();
    EXPECT_EQ(clicks.count(), 2);

    QWidget form;
    button.setParent(&form);
    auto* other = new QPushButton(QStringLiteral("other"), &form);
    other->move(0, 40);
    form.show();
    QApplication::setActiveWindow(&form);
    other->setFocus();
    button.SetDefault(true);
    // Return in another widget reaches the default button. Escape does nothing until SetCancel.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 3);
    button.SetCancel(true);
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 4);
    // button is a member, so it must leave the form before the form's destructor deletes its
    // children.
    button.setParent(nullptr);
}

// Enter clicks the focused DButton; with the focus elsewhere, the default
// button, and of several defaults the first in the window's tab order that can
// be clicked. Esc picks among several cancel buttons alike.
TEST(DButtonKeysTest, EnterClicksTheFocusedButtonElseTheFirstDefaultInTabOrder) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    // Creation order and tab order differ, so the tests can tell which of the two decides.
    auto* first = new DButton(&form);    // made first, second in the tab order
    auto* second = new DButton(&form);   // made second, first in the tab order
    auto* plain = new DButton(&form);
    QWidget::setTabOrder(edit, second);
    QWidget::setTabOrder(second, first);
    QWidget::setTabOrder(first, plain);
    int y = 30;
    for (QWidget* w : std::initializer_list<QWidget*>{first, second, plain})
        w->setGeometry(0, y += 30, 100, 27);
    form.show();
    QApplication::setActiveWindow(&form);

    QStringList clicked;
    QObject::connect(first, &DButton::Click, [&] { clicked << QStringLiteral("first"); });
    QObject::connect(second, &DButton::Click, [&] { clicked << QStringLiteral("second"); });
    QObject::connect(plain, &DButton::Click, [&] { clicked << QStringLiteral("plain"); });
    // Focuses the widget, sends the key to whatever really holds focus, and returns the buttons
    // clicked.
    auto press = [&](QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        clicked.clear();
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return clicked;
    };

    first->SetDefault(true);
    // With the focus on the edit, the default clicks; a focused DButton clicks itself even when it
    // is not the default.
    EXPECT_EQ(press(edit, Qt::Key_Return), QStringList{"first"});
    EXPECT_EQ(press(plain, Qt::Key_Return), QStringList{"plain"});
    EXPECT_EQ(press(plain, Qt::Key_Enter, Qt::KeypadModifier), QStringList{"plain"});
    EXPECT_EQ(press(first, Qt::Key_Return), QStringList{"first"});

    second->SetDefault(true);
    // Of two defaults, the one first in tab order wins, unless it is disabled.
    EXPECT_EQ(press(edit, Qt::Key_Return), QStringList{"second"});
    EXPECT_EQ(press(first, Qt::Key_Return), QStringList{"first"});
    second->SetEnabled(false);
    EXPECT_EQ(press(edit, Qt::Key_Return), QStringList{"first"});
    second->SetEnabled(true);

    first->SetCancel(true);
    plain->SetCancel(true);
    // Escape goes to the first cancel button in tab order, even when another DButton has focus.
    EXPECT_EQ(press(edit, Qt::Key_Escape), QStringList{"first"});
    EXPECT_EQ(press(second, Qt::Key_Escape), QStringList{"first"});
}
