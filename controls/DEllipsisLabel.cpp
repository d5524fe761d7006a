/*
 * Draws a one-line caption, shortened to fit, inside an optional two-pixel sunken border and an
 * inner margin, and takes its defaults, loading and saving from one property table. Each setter
 * stores its value, asks for a repaint through Changed, and emits its notification only when the
 * value differs. Between LockUpdate and UnlockUpdate those repaint requests are dropped, and
 * UnlockUpdate repaints once. Painting fills the background, shortens the caption with
 * ShortenedCaption to the width left after the border and margin, draws it in colours chosen by
 * Enabled and EngraveDisabled, then draws the border over it.
 */
#include "controls/DEllipsisLabel.h"

#include "controls/DrawingTools.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"
#include "controls/TextEllipsis.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vx {

namespace {
// Declared here so that the constructor can use the table, which is defined further down.
const PropertyTable<DEllipsisLabel>& DEllipsisLabelProperties();
}

DEllipsisLabel::DEllipsisLabel(QWidget* parent) : QWidget(parent) {
    // The defaults are applied while locked, and the lock is then cleared directly rather than
    // through UnlockUpdate, so construction asks for no repaint of its own.
    LockUpdate();
    ApplyDefaults(*this, DEllipsisLabelProperties());
    updateLocked_ = false;
}

// Every setter and the font binding come through here. While locked the request is simply dropped,
// and UnlockUpdate makes up for it with a single update.
void DEllipsisLabel::Changed() {
    if (!updateLocked_)
        update();
}

void DEllipsisLabel::setCaption(const QString& caption) {
    // The old value is read through the getter, so the comparison and the emitted value are both
    // what the getter reports. The repaint is requested even when the value stays the same.
    const auto before = Caption();
    caption_ = caption;
    Changed();
    if (Caption() != before)
        emit captionChanged(Caption());
}

// Colours are kept as OleColor values and are turned into QColor against the widget's palette only
// when painting.
void DEllipsisLabel::setForeColor(uint color) {
    const auto before = ForeColor();
    foreColor_ = color;
    Changed();
    if (ForeColor() != before)
        emit foreColorChanged(ForeColor());
}

void DEllipsisLabel::setBackColor(uint color) {
    const auto before = BackColor();
    backColor_ = color;
    Changed();
    if (BackColor() != before)
        emit backColorChanged(BackColor());
}

void DEllipsisLabel::setEnabled(bool enabled) {
    const auto before = Enabled();
    enabled_ = enabled;
    Changed();
    if (Enabled() != before)
        emit enabledChanged(Enabled());
}

void DEllipsisLabel::setEngraveDisabled(bool engrave) {
    const auto before = EngraveDisabled();
    engraveDisabled_ = engrave;
    Changed();
    if (EngraveDisabled() != before)
        emit engraveDisabledChanged(EngraveDisabled());
}

void DEllipsisLabel::setBorderStyle(int style) {
    const auto before = BorderStyle();
    borderStyle_ = style;
    Changed();
    if (BorderStyle() != before)
        emit borderStyleChanged(BorderStyle());
}

void DEllipsisLabel::setAlignmentV(EnAlignmentV alignment) {
    const auto before = AlignmentV();
    alignmentV_ = alignment;
    Changed();
    if (AlignmentV() != before)
        emit alignmentVChanged(AlignmentV());
}

void DEllipsisLabel::setAlignmentH(EnAlignmentH alignment) {
    const auto before = AlignmentH();
    alignmentH_ = alignment;
    Changed();
    if (AlignmentH() != before)
        emit alignmentHChanged(AlignmentH());
}

void DEllipsisLabel::setEllipsis(EnEllipsisType type) {
    const auto before = Ellipsis();
    ellipsis_ = type;
    Changed();
    if (Ellipsis() != before)
        emit ellipsisChanged(Ellipsis());
}

void DEllipsisLabel::setTextMargin(int pixels) {
    const auto before = TextMargin();
    textMargin_ = pixels;
    Changed();
    if (TextMargin() != before)
        emit textMarginChanged(TextMargin());
}

void DEllipsisLabel::setFont(const QFont& font) {
    // The QFont is wrapped in a new FontObject, so a plain font takes the same path as a shared
    // font object.
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DEllipsisLabel::SetFontObject(FontRef font) {
    // The font applies to the surface, repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        QWidget::setFont(font_.Font());
        Changed();
        // fontChanged is raised only when the binding reports a change in value, so a repaint can
        // happen without any notification.
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DEllipsisLabel::UnlockUpdate() {
    // Always repaints once, which covers every change that Changed dropped while the lock was
    // held.
    updateLocked_ = false;
    update();
}

// The defaults, in the order the properties are loaded.
namespace {
const PropertyTable<DEllipsisLabel>& DEllipsisLabelProperties() {
    using L = DEllipsisLabel;
    // A function-local static builds the table once, on first use.
    static const PropertyTable<L> table = {
        Persisted<L>("Caption", QString(), &L::Caption, &L::SetCaption),
        Persisted<L>("ForeColor", syscolor::ButtonText, &L::ForeColor, &L::SetForeColor),
        Persisted<L>("BackColor", syscolor::ButtonFace, &L::BackColor, &L::SetBackColor),
        Persisted<L>("Enabled", true, &L::Enabled, &L::SetEnabled),
        Persisted<L>("EngraveDisabled", true, &L::EngraveDisabled, &L::SetEngraveDisabled),
        Persisted<L>("BorderStyle", 0, &L::BorderStyle, &L::SetBorderStyle),
        FontProperty<L>(true),   // a font object of its own, also of the default face
        Persisted<L>("AlignmentV", alMidpoint, &L::AlignmentV, &L::SetAlignmentV),
        Persisted<L>("AlignmentH", alLeftJustify, &L::AlignmentH, &L::SetAlignmentH),
        Persisted<L>("Ellipsis", eltEndEllipsis, &L::Ellipsis, &L::SetEllipsis),
        Persisted<L>("TextMargin", 0, &L::TextMargin, &L::SetTextMargin),
    };
    return table;
}
}  // namespace

void DEllipsisLabel::InitProperties() {
    // Resets every property in the table to its default, with one repaint at the end.
    LockUpdate();
    ApplyDefaults(*this, DEllipsisLabelProperties());
    UnlockUpdate();
}

void DEllipsisLabel::ReadProperties(const PropertyBag& bag) {
    // The lock means reading a whole bag costs one repaint rather than one per property.
    LockUpdate();
    ReadFromBag(*this, DEllipsisLabelProperties(), bag);
    UnlockUpdate();
}

void DEllipsisLabel::WriteProperties(PropertyBag& bag) const {
    WriteToBag(*this, DEllipsisLabelProperties(), bag);
}

QString DEllipsisLabel::ShortenedCaption(int widthPixels) const {
    // The metrics come from the bound font, the same one paintEvent draws with, so the measured
    // width matches the drawn text.
    const QFontMetrics metrics(font_.Font());
    // One line: line breaks show as nothing more than blanks would.
    QString text = caption_;
    // Each character becomes its own blank, so "A\r\nB" becomes "A  B" with two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    switch (ellipsis_) {
    case eltEndEllipsis:
        return EndEllipsis(text, metrics, widthPixels);
    case eltPathEllipsis:
        return PathEllipsis(text, metrics, widthPixels);
    // Any other ellipsis value returns the whole line, and the painter's clip rectangle cuts it
    // off.
    default:
        return text;   // clipped by the rectangle
    }
}

void DEllipsisLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const int w = width();
    const int h = height();

    QRect area(0, 0, w, h);
    // Style 1 keeps a two-pixel ring for the border. For example, a 100×20 control gives an area
    // at (2,2) that is 96×16.
    if (borderStyle_ == 1)
        area = QRect(2, 2, w - 4, h - 4);
    if (area.width() > 0 && area.height() > 0)
        painter.fillRect(area, ToQColor(backColor_, pal));
    // A margin beyond any widget's size leaves nothing (or everything) to draw
    // into; clamped to that size, the rectangle's sums stay in range.
    const int margin = std::clamp(textMargin_, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A positive margin shrinks the area on all four sides: a margin of 3 turns (2,2) 96×16 into
    // (5,5) 90×10. A negative margin grows it instead.
    area.adjust(margin, margin, -margin, -margin);

    if (area.width() > 0 && area.height() > 0) {
        int flags = Qt::TextSingleLine;
        // Any value other than right or centre falls to left; in the same way, any vertical value
        // other than bottom or midpoint falls to top.
        flags |= alignmentH_ == alRightJustify ? Qt::AlignRight : alignmentH_ == alCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= alignmentV_ == alBottomJustify ? Qt::AlignBottom : alignmentV_ == alMidpoint ? Qt::AlignVCenter : Qt::AlignTop;
        painter.setFont(font_.Font());
        // The caption is shortened to the text area's width after the margin, not to the control's
        // width.
        const QString text = ShortenedCaption(area.width());
        auto drawInto = [&](const QRect& r, const QColor& color) {
            // save and restore keep each pass's clip and pen from leaking into the next pass or
            // into the border drawing.
            painter.save();
            painter.setClipRect(r);
            painter.setPen(color);
            painter.drawText(r, flags, text);
            painter.restore();
        };
        if (enabled_) {
            drawInto(area, ToQColor(foreColor_, pal));
        } else if (engraveDisabled_) {
            // The two rectangles are trimmed at opposite corners, so the two copies of the text
            // land one pixel apart. The shadow copy, drawn second, covers most of the highlight
            // copy.
            drawInto(area.adjusted(1, 1, 0, 0), ToQColor(syscolor::Highlight3D, pal));
            drawInto(area.adjusted(0, 0, -1, -1), ToQColor(syscolor::ButtonShadow, pal));
        } else {
            drawInto(area, ToQColor(syscolor::GrayText, pal));
        }
    }

    if (borderStyle_ == 1) {
        // Drawn last, over the fill and the text. The outer ring uses the shadow colour top-left
        // and the highlight colour bottom-right; the inner ring uses the dark shadow and light
        // colours.
        DrawPixelLine(painter, 0, 0, w - 1, 0, ToQColor(syscolor::ButtonShadow, pal));
        DrawPixelLine(painter, 0, 0, 0, h - 1, ToQColor(syscolor::ButtonShadow, pal));
        DrawPixelLine(painter, 1, 1, w - 2, 1, ToQColor(syscolor::DarkShadow3D, pal));
        DrawPixelLine(painter, 1, 1, 1, h - 2, ToQColor(syscolor::DarkShadow3D, pal));
        DrawPixelLine(painter, 0, h - 1, w - 1, h - 1, ToQColor(syscolor::Highlight3D, pal));
        DrawPixelLine(painter, w - 1, 0, w - 1, h - 1, ToQColor(syscolor::Highlight3D, pal));
        DrawPixelLine(painter, 1, h - 2, w - 2, h - 2, ToQColor(syscolor::Light3D, pal));
        DrawPixelLine(painter, w - 2, 1, w - 2, h - 2, ToQColor(syscolor::Light3D, pal));
    }
}

}  // namespace vx
