// DLabel's line breaking, measuring and painting; DEllipsisLabel's shortening
// and margins.

#include "ControlsTestSupport.h"

#include "controls/DEllipsisLabel.h"
#include "controls/DLabel.h"
#include "controls/LabelLines.h"
#include "controls/TextEllipsis.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vx;
using vxtest::Render;

namespace {

// Every character 10 units wide: breaks that can be worked out by hand.
int TenPerCharacter(const QString& text) {
    // Width is ten units per character, so breaks can be checked by counting letters. For example,
    // "one two" is 70 units, so it fits a width of 70 exactly.
    return static_cast<int>(text.size()) * 10;
}

// An empty lineBreakChar still leaves CR LF, LF and CR breaking lines, as the cases below show.
QStringList Break(const QString& text, int width, const QString& lineBreakChar = {}) {
    return BreakLabelLines(text, width, lineBreakChar, TenPerCharacter);
}

// U+00A0, which the breaker is expected to treat as a blank like an ordinary space.
const QChar kNbsp(0xA0);

}  // namespace

// Each row gives a text, a width in units of TenPerCharacter and an optional break string. It also
// gives the lines expected back, each keeping the blanks that follow its last word.
TEST(LabelLinesTest, BreaksAsTheLabelDoes) {
    // The name is streamed into the failure message, so a failing row can be told apart in the
    // loop output.
    const struct {
        const char* name;
        QString text;
        int width;
        QString lineBreakChar;
        QStringList lines;
    } cases[] = {
        {"one two fits, three wraps", QStringLiteral("one two three"), 70, {},
         {QStringLiteral("one two "), QStringLiteral("three")}},
        {"the tail blank does not count", QStringLiteral("ab cd"), 50, {}, {QStringLiteral("ab cd")}},
        {"a word wider than the label stands alone, uncut", QStringLiteral("a verylongword b"), 50, {},
         {QStringLiteral("a "), QStringLiteral("verylongword "), QStringLiteral("b")}},
        {"a lone wide word", QStringLiteral("verylongword"), 20, {}, {QStringLiteral("verylongword")}},
        {"CR LF, LF, CR and the break string", QStringLiteral("a\r\nb\nc\rd|e"), 100, QStringLiteral("|"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}},
        {"two breaks give an empty line", QStringLiteral("a\n\nb"), 100, {},
         {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a multi-character break string", QStringLiteral("a<br>b"), 100, QStringLiteral("<br>"),
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"blanks only", QStringLiteral("   "), 100, {}, {QString()}},
        {"empty", QString(), 100, {}, {QString()}},
        {"opening blanks stay with the first word", QStringLiteral("  ab cd"), 40, {},
         {QStringLiteral("  ab "), QStringLiteral("cd")}},
        {"a no-break space is a blank", QStringLiteral("ab") + kNbsp + QStringLiteral("cd"), 30, {},
         {QStringLiteral("ab") + kNbsp, QStringLiteral("cd")}},
        {"a paragraph of blanks is one word", QStringLiteral("a\n  \nb"), 100, {},
         {QStringLiteral("a"), QStringLiteral("  "), QStringLiteral("b")}},
    };
    // Each case is run through Break rather than BreakLabelLines directly, so every row uses the
    // ten-per-character measure.
    for (const auto& c : cases)
        EXPECT_EQ(Break(c.text, c.width, c.lineBreakChar), c.lines) << c.name;
}

// Each word and each run of blanks is measured once, however long the lines
// get: a caption of 16,000 characters costs no more per character than a
// short one (measuring every growing line was quadratic).
TEST(LabelLinesTest, MeasuresEachCharacterOnceAndLosesNone) {
    // Words of 1 to 7 repeated letters, each followed by one or two blanks, are added until the
    // text reaches 16,000 characters. For example, i = 0 gives "a " and i = 1 gives "bb  ".
    QString text;
    for (int i = 0; text.size() < 16000; ++i)
        text += QString(1 + i % 7, QChar(u'a' + i % 26)) + QString(1 + i % 2, QLatin1Char(' '));
    // A width of 100 units forces a break every few words, 10,000 gives long lines, and
    // 100,000,000 holds the whole text on one line.
    for (int width : {100, 10'000, 100'000'000}) {
        qint64 measured = 0;
        // The measure adds up the length of every piece it is asked about. If the total stays at
        // or below the text's length, no character was measured twice.
        const auto counting = [&](const QString& piece) {
            measured += piece.size();
            return piece.size() * 10.0;
        };
        const QStringList lines = BreakLabelLines(text, width, {}, counting);
        EXPECT_LE(measured, text.size()) << width;
        // Joining the lines must give back the exact text, so the breaker neither drops nor adds
        // any character or blank.
        EXPECT_EQ(lines.join(QString()), text) << width;
        if (width == 100'000'000) {
            EXPECT_EQ(lines.size(), 1);
        }
    }
}

// The fixture uses a 24-pixel font on a white background (OLE colour 0x00FFFFFF) in a 300 × 100
// pixel label. Pixel results are then compared with qRgb(255, 255, 255).
class DLabelTest : public ::testing::Test {
protected:
    DLabelTest() {
        QFont font = label.Font();
        font.setPixelSize(24);
        label.SetFont(font);
        label.SetBackColor(0x00FFFFFF);
        label.resize(300, 100);
    }
    // Both helpers take the fixture label's current font. LineHeightTwips converts one line's
    // pixel height at 15 twips per pixel, the scale these tests assume.
    int TextPixels(const QString& text) const { return QFontMetrics(label.Font()).horizontalAdvance(text); }
    int LineHeightTwips() const { return QFontMetrics(label.Font()).height() * 15; }

    DLabel label;
};

TEST_F(DLabelTest, MeasuresLinesAndHeightsInTwips) {
    const QString text = QStringLiteral("one two three");
    // This is the exact twip width of "one two". The break leaves "one two " on the first line,
    // and one pixel (15 twips) less pushes "two" down as well, giving three lines.
    const int oneTwo = TextPixels(QStringLiteral("one two")) * 15;
    EXPECT_EQ(label.GetTextLinesCount(text, oneTwo), 2);
    EXPECT_EQ(label.GetTextLinesCount(text, oneTwo - 15), 3);
    EXPECT_EQ(label.GetTextHeightEx(QStringLiteral("a\nb\nc"), 10000), 3 * LineHeightTwips());
    // A caption of blanks only still counts as one line, matching the "blanks only" case of the
    // breaker.
    EXPECT_EQ(label.GetTextLinesCount(QStringLiteral("   "), 10000), 1);

    label.SetCaption(text);
    // GetTextHeight takes no arguments, so it works from the label's own caption and width.
    // Resizing to "one two" in pixels therefore gives two lines.
    label.resize(TextPixels(QStringLiteral("one two")), 100);
    EXPECT_EQ(label.GetTextHeight(), 2 * LineHeightTwips());
}

TEST_F(DLabelTest, RightAlignedLinesAreTrimmedOfTheirTrailingBlank) {
    label.SetCaption(QStringLiteral("one two three"));
    label.SetAlignmentH(alRightJustify);
    // Two pixels wider than "one two": the line fits only if its trailing blank is left out of the
    // width used for right alignment.
    const int width = TextPixels(QStringLiteral("one two")) + 2;
    label.resize(width, 100);
    const QImage image = Render(label);
    // The first line, "one two " trimmed, ends at the right edge, not a blank's width before it.
    const int lineHeight = QFontMetrics(label.Font()).height();
    int rightmostInk = -1;
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                rightmostInk = std::max(rightmostInk, x);
    // Ink is allowed to stop up to four pixels short of the edge, leaving room for the glyph's
    // side bearing.
    EXPECT_GE(rightmostInk, width - 4);
}

TEST_F(DLabelTest, VerticalAlignmentPlacesTheBlock) {
    label.SetCaption(QStringLiteral("X"));
    const int lineHeight = QFontMetrics(label.Font()).height();
    // Returns the first and last rows holding any non-white pixel, or -1 for both when there is
    // none. The inner break moves on to the next row once that row is known to have ink.
    auto inkRows = [&] {
        const QImage image = Render(label);
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return std::make_pair(first, last);
    };
    label.SetAlignmentV(alTopJustify);
    // Top alignment keeps all ink inside the first line's height. Bottom alignment keeps it inside
    // the last lineHeight rows of the 100-pixel label.
    EXPECT_LT(inkRows().second, lineHeight);
    label.SetAlignmentV(alBottomJustify);
    EXPECT_GE(inkRows().first, 100 - lineHeight);
    label.SetAlignmentV(alMidpoint);
    const auto middle = inkRows();
    // Midpoint alignment centres one line in the 100 pixels. For a line height of 28, ink must lie
    // in rows 36 to 63.
    EXPECT_GE(middle.first, (100 - lineHeight) / 2);
    EXPECT_LT(middle.second, (100 + lineHeight) / 2);
}

TEST_F(DLabelTest, DisabledCaptionIsGreyOrEngravedInTwoPasses) {
    label.SetCaption(QStringLiteral("Wide text"));
    label.SetEnabled(false);
    label.SetEngraveDisabled(false);
    // System colours are resolved through the label, so the expected pixels match whatever palette
    // it paints with.
    const QRgb grey = vxtest::Rgb(syscolor::GrayText, label);
    const QRgb highlight = vxtest::Rgb(syscolor::Highlight3D, label);
    const QRgb shadow = vxtest::Rgb(syscolor::ButtonShadow, label);
    label.SetBackColor(0x00FF0000);   // blue, so the white highlight shows
    QImage image = Render(label);
    EXPECT_GT(vxtest::CountPixels(image, grey), 0);
    // Without engraving, the caption is drawn once in GrayText. With engraving, no GrayText is
    // used, and both Highlight3D and ButtonShadow appear: one pass for each.
    EXPECT_EQ(vxtest::CountPixels(image, highlight), 0);

    label.SetEngraveDisabled(true);
    image = Render(label);
    EXPECT_EQ(vxtest::CountPixels(image, grey), 0);
    EXPECT_GT(vxtest::CountPixels(image, highlight), 0);
    EXPECT_GT(vxtest::CountPixels(image, shadow), 0);
}

TEST_F(DLabelTest, FocusBarFramesTheBlockOnlyWhenThereIsText) {
    // OLE colour 0x000000FF has red in its low byte, so it is read back as qRgb(255, 0, 0).
    label.SetForeColor(0x000000FF);
    label.SetCaption(QStringLiteral("ab"));
    label.SetDrawFocusedBar(true);
    const QImage framed = Render(label);
    // Dots along the block's top edge, beyond the text.
    const int textWidth = TextPixels(QStringLiteral("ab"));
    // Only row 0 is counted, across the text width plus two pixels. More than a third of those
    // pixels must be red, which a dotted bar gives. For a text 24 pixels wide, more than 8 red
    // pixels are needed.
    EXPECT_GT(vxtest::CountPixels(framed, qRgb(255, 0, 0), QRect(0, 0, textWidth + 2, 1)), textWidth / 3);

    // A caption of blanks has no block, so neither a frame nor any ink is drawn.
    label.SetCaption(QStringLiteral("   "));
    EXPECT_EQ(vxtest::CountPixels(Render(label), qRgb(255, 0, 0)), 0);
}

TEST_F(DLabelTest, MouseEventsCarryButtonShiftAndTwips) {
    // The spies record each signal's arguments in order: button, shift state, x and y.
    QSignalSpy down(&label, &DLabel::OnMouseDown);
    QSignalSpy clicked(&label, &DLabel::OnClick);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 4), QPointF(10, 4), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 4), QPointF(10, 4), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &release);
    ASSERT_EQ(down.count(), 1);
    // The right button is reported as 2 and Shift as 1. The press at (10, 4) pixels arrives as
    // (150, 60) twips.
    EXPECT_EQ(down[0][0].toInt(), 2);
    EXPECT_EQ(down[0][1].toInt(), 1);
    EXPECT_FLOAT_EQ(down[0][2].toFloat(), 150.0f);
    EXPECT_FLOAT_EQ(down[0][3].toFloat(), 60.0f);
    // A press and release of the right button still raises OnClick.
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(DLabelTest, DoubleClickRaisesDownUpClickDblClickUp) {
    QStringList order;
    // Each handler appends its event's name, so the list records the order in which the label
    // raises them.
    QObject::connect(&label, &DLabel::OnMouseDown, [&] { order << QStringLiteral("Down"); });
    QObject::connect(&label, &DLabel::OnMouseUp, [&] { order << QStringLiteral("Up"); });
    QObject::connect(&label, &DLabel::OnClick, [&] { order << QStringLiteral("Click"); });
    QObject::connect(&label, &DLabel::OnDblClick, [&] { order << QStringLiteral("DblClick"); });
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(10, 4), QPointF(10, 4), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &event);
    };
    // The events a double click delivers to a widget.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // The double-click event raises DblClick in place of a second Down and Click. Only its release
    // raises another Up.
    EXPECT_EQ(order, QStringList({"Down", "Up", "Click", "DblClick", "Up"}));

    // The next single click is a click again.
    order.clear();
    // After a double click the label starts fresh, so the next press and release give a plain
    // click.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(order, QStringList({"Down", "Up", "Click"}));
}

TEST(DLabelFontTest, LabelsInitialisedWithTheDefaultFontShareOneObject) {
    DLabel first, second;
    first.InitProperties();
    second.InitProperties();
    // Both labels hold the very same font object, compared by pointer, and that object is the one
    // GetDefaultFont returns.
    ASSERT_EQ(first.FontObject(), second.FontObject());
    EXPECT_EQ(first.FontObject(), GetDefaultFont());

    // The default font is shared by every label in the process, so it is put back at the end to
    // keep later tests unaffected.
    const QFont original = GetDefaultFont()->Font();
    QFont bigger = original;
    bigger.setPixelSize(40);
    GetDefaultFont()->SetFont(bigger);
    EXPECT_EQ(second.Font().pixelSize(), 40);
    // Font() is the label's own font object, while font() is the QWidget font used for painting.
    // Both must follow the change.
    EXPECT_EQ(second.font().pixelSize(), 40);   // applied to the surface too
    GetDefaultFont()->SetFont(original);
}

namespace {
// The ellipsis mark of the font: the character where the font has it.
QString Mark(const QFontMetrics& metrics) {
    // U+2026 is the single-character ellipsis. The string check falls back to three full stops
    // when the font lacks that character.
    return metrics.inFont(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("...");
}
}  // namespace

TEST(TextEllipsisTest, PathKeepsTheFileNameAndEndCutsTheTail) {
    const QFontMetrics metrics(QApplication::font());
    const QString path = QStringLiteral("C:\\Documents\\Reports\\2021\\NO_NDS_2021.xml");
    // The width is measured on a hand-made short form that keeps the drive and the file name.
    // PathEllipsis must then keep both ends and fit that width.
    const int width = metrics.horizontalAdvance(QStringLiteral("C:\\Doc...\\NO_NDS_2021.xml"));
    const QString mark = Mark(metrics);
    const QString middle = PathEllipsis(path, metrics, width);
    EXPECT_TRUE(middle.endsWith(QStringLiteral("\\NO_NDS_2021.xml"))) << middle.toStdString();
    EXPECT_TRUE(middle.startsWith(QStringLiteral("C:"))) << middle.toStdString();
    EXPECT_TRUE(middle.contains(mark));
    EXPECT_LE(metrics.horizontalAdvance(middle), width);

    const QString end = EndEllipsis(path, metrics, width);
    EXPECT_TRUE(end.endsWith(mark)) << end.toStdString();
    // Removing the mark must leave a leading part of the original path, so EndEllipsis cuts only
    // the tail.
    EXPECT_TRUE(path.startsWith(end.chopped(mark.size())));
    EXPECT_EQ(PathEllipsis(QStringLiteral("short"), metrics, 1000), QStringLiteral("short"));

    // A file name wider than the label: the mark and the name's start.
    const QString narrow = PathEllipsis(path, metrics, metrics.horizontalAdvance(QStringLiteral("NO_ND")));
    EXPECT_TRUE(narrow.startsWith(mark)) << narrow.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(QStringLiteral("NO_ND")));
}

// Captions of thousands of characters are shortened as Qt's own elision does
// (which lays the text out once; shortening by measuring ever shorter
// prefixes was quadratic). Their speed is measured in bench/controls.
TEST(TextEllipsisTest, LongCaptionsAreShortenedAsQtElides) {
    const QFontMetrics metrics(QApplication::font());
    for (int length : {3000, 16000}) {
        QString folders;
        // Folder names are added until the folders part reaches the requested length. The file
        // name is then appended after them.
        for (int i = 0; folders.size() < length; ++i)
            folders += QStringLiteral("/Отчёты_%1").arg(i);
        const QString path = folders + QStringLiteral("/NO_NDS.xml");
        const int width = 300;
        EXPECT_EQ(EndEllipsis(path, metrics, width), metrics.elidedText(path, Qt::ElideRight, width)) << length;
        const QString middle = PathEllipsis(path, metrics, width);
        // The expected path form elides only the folders, to the width left after the file name,
        // and then appends the file name unchanged.
        EXPECT_EQ(middle, metrics.elidedText(folders, Qt::ElideRight, width - metrics.horizontalAdvance(
                                                                                 QStringLiteral("/NO_NDS.xml"))) +
                              QStringLiteral("/NO_NDS.xml"))
            << length;
        EXPECT_LE(metrics.horizontalAdvance(middle), width) << length;
        // A text with no separator falls back to eliding in the middle.
        const QString noPath = QString(length, QLatin1Char('x'));
        EXPECT_EQ(PathEllipsis(noPath, metrics, width), metrics.elidedText(noPath, Qt::ElideMiddle, width)) << length;
    }
}

TEST(DEllipsisLabelTest, AmpersandIsShownLiterallyAndNoEllipsisKeepsTheText) {
    DEllipsisLabel label;
    label.resize(40, 20);
    label.SetCaption(QStringLiteral("Save & close the long document"));
    // With eltNoEllipsis the caption is returned whole, even at 40 pixels. With end elision and
    // ample room, the ampersand survives as a plain character.
    label.SetEllipsis(eltNoEllipsis);
    EXPECT_EQ(label.ShortenedCaption(40), label.Caption());
    label.SetEllipsis(eltEndEllipsis);
    EXPECT_TRUE(label.ShortenedCaption(400).contains(QLatin1Char('&')));
}

TEST(DEllipsisLabelTest, BorderIsSunkenAndAHugeMarginLeavesOnlyTheBackground) {
    DEllipsisLabel label;
    label.resize(60, 20);
    label.SetBackColor(0x00FFFFFF);
    label.SetForeColor(0x000000FF);
    label.SetCaption(QStringLiteral("WWWW"));
    // Border style 1 is sunken. Its top-left uses ButtonShadow outside and DarkShadow3D inside,
    // and its bottom-right uses Highlight3D outside and Light3D inside.
    label.SetBorderStyle(1);
    QImage image = Render(label);
    EXPECT_EQ(image.pixel(5, 0), vxtest::Rgb(syscolor::ButtonShadow, label));
    EXPECT_EQ(image.pixel(5, 1), vxtest::Rgb(syscolor::DarkShadow3D, label));
    EXPECT_EQ(image.pixel(5, 19), vxtest::Rgb(syscolor::Highlight3D, label));
    EXPECT_EQ(image.pixel(5, 18), vxtest::Rgb(syscolor::Light3D, label));
    EXPECT_EQ(image.pixel(59, 5), vxtest::Rgb(syscolor::Highlight3D, label));
    EXPECT_GT(vxtest::CountPixels(image, qRgb(255, 0, 0)), 0);

    label.SetTextMargin(20);
    image = Render(label);
    // A 20-pixel margin leaves no room for the caption. The whole interior inside the two-pixel
    // border, 56 × 16 pixels, stays the background colour.
    EXPECT_EQ(vxtest::CountPixels(image, qRgb(255, 255, 255), QRect(2, 2, 56, 16)), 56 * 16);
}
