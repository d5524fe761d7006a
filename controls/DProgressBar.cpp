#include "controls/DProgressBar.h"

#include "controls/DrawingTools.h"
#include "controls/MapToRange.h"
#include "controls/PropertyBag.h"
#include "controls/ScreenMetrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace vx {

DProgressBar::DProgressBar(QWidget* parent) : QWidget(parent) {
    SetFontObject(GetDefaultFont());
}

void DProgressBar::Changed() {
    if (!updateLocked_)
        update();
}

void DProgressBar::setMin(double v) {
    const auto before = Min();
    min_ = v; Changed();
    if (Min() != before)
        emit minChanged(Min());
}
void DProgressBar::setMax(double v) {
    const auto before = Max();
    max_ = v; Changed();
    if (Max() != before)
        emit maxChanged(Max());
}
void DProgressBar::setValue(double v) {
    const auto before = Value();
    value_ = v; Changed();
    if (Value() != before)
        emit valueChanged(Value());
}
void DProgressBar::setText(const QString& text) {
    const auto before = Text();
    text_ = text; Changed();
    if (Text() != before)
        emit textChanged(Text());
}
void DProgressBar::setTextIndent(int twips) {
    const auto before = TextIndent();
    textIndent_ = twips; Changed();
    if (TextIndent() != before)
        emit textIndentChanged(TextIndent());
}
void DProgressBar::setTextAlignment(int alignment) {
    const auto before = TextAlignment();
    textAlignment_ = alignment; Changed();
    if (TextAlignment() != before)
        emit textAlignmentChanged(TextAlignment());
}
void DProgressBar::setBarColor(uint color) {
    const auto before = BarColor();
    barColor_ = color; Changed();
    if (BarColor() != before)
        emit barColorChanged(BarColor());
}
void DProgressBar::setTextOverBarColor(uint color) {
    const auto before = TextOverBarColor();
    textOverBarColor_ = color; Changed();
    if (TextOverBarColor() != before)
        emit textOverBarColorChanged(TextOverBarColor());
}
void DProgressBar::setTextOverBackColor(uint color) {
    const auto before = TextOverBackColor();
    textOverBackColor_ = color; Changed();
    if (TextOverBackColor() != before)
        emit textOverBackColorChanged(TextOverBackColor());
}
void DProgressBar::setBorderClearance(int twips) {
    const auto before = BorderClearance();
    borderClearance_ = twips; Changed();
    if (BorderClearance() != before)
        emit borderClearanceChanged(BorderClearance());
}

void DProgressBar::setFont(const QFont& font) {
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DProgressBar::SetFontObject(FontRef font) {
    // Repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        Changed();
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DProgressBar::UnlockUpdate() {
    updateLocked_ = false;
    update();
}

// ---- property bag --------------------------------------------------------

void DProgressBar::InitProperties() {
    LockUpdate();
    SetMin(0);
    SetMax(100);
    SetValue(0);
    SetText(QString());
    SetTextIndent(60);
    SetTextAlignment(0);
    SetBarColor(syscolor::Highlight);
    SetTextOverBarColor(syscolor::HighlightText);
    SetTextOverBackColor(syscolor::ButtonText);
    SetFontObject(GetDefaultFont());
    SetBorderClearance(0);
    UnlockUpdate();
}

// The bag's default of Max is 0, not the 100 of a new control: a new control's
// Max is stored, and a Max of 0 is read back as 0.
void DProgressBar::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    SetMin(bag.ReadProperty(QStringLiteral("Min"), 0.0).toDouble());
    SetMax(bag.ReadProperty(QStringLiteral("Max"), 0.0).toDouble());
    SetValue(bag.ReadProperty(QStringLiteral("Value"), 0.0).toDouble());
    SetText(bag.ReadProperty(QStringLiteral("Text"), QString()).toString());
    SetTextIndent(bag.ReadProperty(QStringLiteral("TextIndent"), 60).toInt());
    SetTextAlignment(bag.ReadProperty(QStringLiteral("TextAlignment"), 0).toInt());
    SetBarColor(bag.ReadProperty(QStringLiteral("BarColor"), syscolor::Highlight).toUInt());
    SetTextOverBarColor(bag.ReadProperty(QStringLiteral("TextOverBarColor"), syscolor::HighlightText).toUInt());
    SetTextOverBackColor(bag.ReadProperty(QStringLiteral("TextOverBackColor"), syscolor::ButtonText).toUInt());
    SetFontObject(ReadFontProperty(bag));
    SetBorderClearance(bag.ReadProperty(QStringLiteral("BorderClearance"), 0).toInt());
    UnlockUpdate();
}

void DProgressBar::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Min"), min_, 0.0);
    bag.WriteProperty(QStringLiteral("Max"), max_, 0.0);
    bag.WriteProperty(QStringLiteral("Value"), value_, 0.0);
    bag.WriteProperty(QStringLiteral("Text"), text_, QString());
    bag.WriteProperty(QStringLiteral("TextIndent"), textIndent_, 60);
    bag.WriteProperty(QStringLiteral("TextAlignment"), textAlignment_, 0);
    bag.WriteProperty(QStringLiteral("BarColor"), barColor_, syscolor::Highlight);
    bag.WriteProperty(QStringLiteral("TextOverBarColor"), textOverBarColor_, syscolor::HighlightText);
    bag.WriteProperty(QStringLiteral("TextOverBackColor"), textOverBackColor_, syscolor::ButtonText);
    WriteFontProperty(bag, font_.Object());
    bag.WriteProperty(QStringLiteral("BorderClearance"), borderClearance_, 0);
}

// ---- drawing -------------------------------------------------------------

int DProgressBar::BarEnd() const {
    const int left = borderClearance_;
    const int right = width() * TwipsPerPixelX() - borderClearance_;
    const double mapped = MapToRange(value_, min_, max_, left, right);
    if (mapped == left || mapped == right)
        return static_cast<int>(mapped);
    // Whole pixels from the left edge; halves go to the even neighbour.
    const int pixel = TwipsPerPixelX();
    return left + pixel * static_cast<int>(std::nearbyint((mapped - left) / pixel));
}

void DProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), ToQColor(syscolor::ButtonFace, pal));

    const int c = borderClearance_;
    const int left = c;
    const int right = width() * TwipsPerPixelX() - c;
    const int top = c;
    const int bottom = height() * TwipsPerPixelY() - c;
    const int p = BarEnd();

    const QFont font = font_.Font();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int tw = metrics.horizontalAdvance(text_) * TwipsPerPixelX();
    const int th = metrics.height() * TwipsPerPixelY();
    int x = left + textIndent_;
    if (textAlignment_ == 1)
        x = (right - left) - textIndent_ - tw;
    else if (textAlignment_ == 2)
        x = (right - left - tw) / 2;
    const int y = (height() * TwipsPerPixelY() - th) / 2;
    const QPoint textAt(PixelsX(x), PixelsY(y) + metrics.ascent());

    if (left < p) {
        SetClipRect(painter, left, top, p, bottom);
        painter.fillRect(rect(), ToQColor(barColor_, pal));
        painter.setPen(ToQColor(textOverBarColor_, pal));
        painter.drawText(textAt, text_);
        ClearClip(painter);
    }
    if (p < right) {
        SetClipRect(painter, p, top, right, bottom);
        painter.setPen(ToQColor(textOverBackColor_, pal));
        painter.drawText(textAt, text_);
        ClearClip(painter);
    }
}

}  // namespace vx
