/*
 * Implements the progress bar's setters, property-bag loading and painting. Setters follow one
 * pattern: store the value, repaint through Changed unless locked, and emit the change signal only
 * if the getter's value differs. paintEvent takes the bar's end from BarEnd, which maps Value from
 * Min..Max onto the twip span inside BorderClearance and snaps it to whole pixels. The text is
 * then drawn twice under two clip rectangles, in TextOverBarColor over the bar and
 * TextOverBackColor beyond it.
 */
#include "controls/DProgressBar.h"

#include "controls/ClampedInt.h"
#include "controls/DrawingTools.h"
#include "controls/MapToRange.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"
#include "controls/ScreenMetrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace vx {

namespace {
const PropertyTable<DProgressBar>& DProgressBarProperties();
}

DProgressBar::DProgressBar(QWidget* parent) : QWidget(parent) {
    // The lock keeps each default's setter from repainting; clearing the flag directly leaves
    // construction without an extra update() call.
    LockUpdate();
    ApplyDefaults(*this, DProgressBarProperties());
    updateLocked_ = false;
}

void DProgressBar::Changed() {
    if (!updateLocked_)
        update();
}

void DProgressBar::setMin(double v) {
    const auto before = Min();
    min_ = v;
    Changed();
    if (Min() != before)
        emit minChanged(Min());
}

void DProgressBar::setMax(double v) {
    const auto before = Max();
    max_ = v;
    Changed();
    if (Max() != before)
        emit maxChanged(Max());
}

void DProgressBar::setValue(double v) {
    const auto before = Value();
    // The value is stored as given, with no limiting to Min..Max here.
    value_ = v;
    Changed();
    if (Value() != before)
        emit valueChanged(Value());
}

void DProgressBar::setText(const QString& text) {
    const auto before = Text();
    text_ = text;
    Changed();
    if (Text() != before)
        emit textChanged(Text());
}

void DProgressBar::setTextIndent(int twips) {
    const auto before = TextIndent();
    textIndent_ = twips;
    Changed();
    if (TextIndent() != before)
        emit textIndentChanged(TextIndent());
}

void DProgressBar::setTextAlignment(int alignment) {
    const auto before = TextAlignment();
    // paintEvent treats 1 as right and 2 as centred placement; any other value places the text
    // from the left.
    textAlignment_ = alignment;
    Changed();
    if (TextAlignment() != before)
        emit textAlignmentChanged(TextAlignment());
}

void DProgressBar::setBarColor(uint color) {
    const auto before = BarColor();
    barColor_ = color;
    Changed();
    if (BarColor() != before)
        emit barColorChanged(BarColor());
}

void DProgressBar::setTextOverBarColor(uint color) {
    const auto before = TextOverBarColor();
    textOverBarColor_ = color;
    Changed();
    if (TextOverBarColor() != before)
        emit textOverBarColorChanged(TextOverBarColor());
}

void DProgressBar::setTextOverBackColor(uint color) {
    const auto before = TextOverBackColor();
    textOverBackColor_ = color;
    Changed();
    if (TextOverBackColor() != before)
        emit textOverBackColorChanged(TextOverBackColor());
}

void DProgressBar::setBorderClearance(int twips) {
    const auto before = BorderClearance();
    borderClearance_ = twips;
    Changed();
    if (BorderClearance() != before)
        emit borderClearanceChanged(BorderClearance());
}

void DProgressBar::setFont(const QFont& font) {
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DProgressBar::SetFontObject(FontRef font) {
    // Repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        // No QWidget::setFont here; paintEvent reads font_.Font() directly.
        Changed();
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DProgressBar::UnlockUpdate() {
    // A single flag, not a count: the first UnlockUpdate ends every lock and always repaints.
    updateLocked_ = false;
    update();
}

// ---- property bag --------------------------------------------------------

// The defaults, in the order the properties are loaded. The bag's default of
// Max is 0, not the 100 of a new control: a new control's Max is stored, and a
// Max of 0 is read back as 0.
namespace {
const PropertyTable<DProgressBar>& DProgressBarProperties() {
    using B = DProgressBar;
    static const PropertyTable<B> table = {
        Persisted<B>("Min", 0.0, &B::Min, &B::SetMin),
        Persisted<B>("Max", 100.0, &B::Max, &B::SetMax, 0.0),
        Persisted<B>("Value", 0.0, &B::Value, &B::SetValue),
        Persisted<B>("Text", QString(), &B::Text, &B::SetText),
        Persisted<B>("TextIndent", 60, &B::TextIndent, &B::SetTextIndent),
        Persisted<B>("TextAlignment", 0, &B::TextAlignment, &B::SetTextAlignment),
        Persisted<B>("BarColor", syscolor::Highlight, &B::BarColor, &B::SetBarColor),
        Persisted<B>("TextOverBarColor", syscolor::HighlightText, &B::TextOverBarColor, &B::SetTextOverBarColor),
        Persisted<B>("TextOverBackColor", syscolor::ButtonText, &B::TextOverBackColor, &B::SetTextOverBackColor),
        FontProperty<B>(false),
        Persisted<B>("BorderClearance", 0, &B::BorderClearance, &B::SetBorderClearance),
    };
    return table;
}
}  // namespace

void DProgressBar::InitProperties() {
    // Defaults are applied under the lock, with one repaint at the end.
    LockUpdate();
    ApplyDefaults(*this, DProgressBarProperties());
    UnlockUpdate();
}

void DProgressBar::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    ReadFromBag(*this, DProgressBarProperties(), bag);
    UnlockUpdate();
}

void DProgressBar::WriteProperties(PropertyBag& bag) const {
    // Only reads properties, so no lock is needed.
    WriteToBag(*this, DProgressBarProperties(), bag);
}

// ---- drawing -------------------------------------------------------------

int DProgressBar::BarEnd() const {
    const int left = borderClearance_;
    const int right = ClampToInt(int64_t(width()) * TwipsPerPixelX() - borderClearance_);
    const double mapped = MapToRange(value_, min_, max_, left, right);
    // An empty or full bar returns its exact edge unsnapped, so it reaches left or right even when
    // the span is not a whole number of pixels.
    if (mapped == left || mapped == right)
        return static_cast<int>(mapped);
    // Whole pixels from the left edge; halves go to the even neighbour.
    const int pixel = TwipsPerPixelX();
    // With left 30 and 15 twips per pixel, a mapped 760 gives 730 / 15 ≈ 48.67, which rounds to
    // 49, so the result is 30 + 735 = 765.
    return ClampToInt(left + pixel * static_cast<int64_t>(std::nearbyint((mapped - left) / pixel)));
}

void DProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The face colour fills the whole widget, including the clearance margin and the part beyond
    // the bar.
    painter.fillRect(rect(), ToQColor(syscolor::ButtonFace, pal));

    const int c = borderClearance_;
    const int left = c;
    const int right = ClampToInt(int64_t(width()) * TwipsPerPixelX() - c);
    const int top = c;
    const int bottom = ClampToInt(int64_t(height()) * TwipsPerPixelY() - c);
    const int p = BarEnd();

    const QFont font = font_.Font();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int tw = metrics.horizontalAdvance(text_) * TwipsPerPixelX();
    const int th = metrics.height() * TwipsPerPixelY();
    // With left 30, right 1470, indent 60 and text 300 twips wide, x is 90 from the left, 1080 for
    // right placement and 570 when centred.
    int x = ClampToInt(int64_t(left) + textIndent_);
    if (textAlignment_ == 1)
        x = ClampToInt(int64_t(right) - left - textIndent_ - tw);
    else if (textAlignment_ == 2)
        x = ClampToInt((int64_t(right) - left - tw) / 2);
    // The text is centred on the full height, clearance ignored; a 300-twip height with a 240-twip
    // line gives y 30.
    const int y = (height() * TwipsPerPixelY() - th) / 2;
    const QPoint textAt(PixelsX(x), PixelsY(y) + metrics.ascent());

    // Filling rect() under the clip colours only left..p. The text is drawn whole, but only the
    // part over the bar shows.
    if (left < p) {
        SetClipRect(painter, left, top, p, bottom);
        painter.fillRect(rect(), ToQColor(barColor_, pal));
        painter.setPen(ToQColor(textOverBarColor_, pal));
        painter.drawText(textAt, text_);
        ClearClip(painter);
    }
    // The remaining span gets the same text in the back colour, so text crossing the bar's end
    // changes colour at exactly that pixel.
    if (p < right) {
        SetClipRect(painter, p, top, right, bottom);
        painter.setPen(ToQColor(textOverBackColor_, pal));
        painter.drawText(textAt, text_);
        ClearClip(painter);
    }
}

}  // namespace vx
