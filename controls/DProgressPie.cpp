#include "controls/DProgressPie.h"

#include "controls/MapToRange.h"
#include "controls/PropertyBag.h"
#include "controls/ScreenMetrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx {

namespace {

constexpr double kPi = std::numbers::pi;
// Stands for angle 0, so that the sector's radius line at three o'clock is drawn.
constexpr double kNearZero = 1e-7;

int ToSixteenthsOfDegree(double radians) {
    return static_cast<int>(std::lround(radians * 180.0 / kPi * 16.0));
}

// A sector from angle a1 counter-clockwise to a2 (radians from three o'clock).
void DrawSector(QPainter& painter, const QRectF& disc, double a1, double a2) {
    double span = a2 - a1;
    if (span < 0)
        span += 2 * kPi;
    painter.drawPie(disc, ToSixteenthsOfDegree(a1), ToSixteenthsOfDegree(span));
}

// The filled part of a pie: from twelve o'clock clockwise through angle a.
void DrawFilledPart(QPainter& painter, const QRectF& disc, double a) {
    if (a < 0.001)
        return;
    if (a < kPi / 2) {
        DrawSector(painter, disc, kPi / 2 - a, kPi / 2);
    } else {
        DrawSector(painter, disc, kNearZero, kPi / 2);
        DrawSector(painter, disc, 2 * kPi - (a - kPi / 2), kNearZero);
    }
}

}  // namespace

DProgressPie::DProgressPie(QWidget* parent) : QWidget(parent) {
    SetFontObject(GetDefaultFont());
}

void DProgressPie::Changed() {
    if (!updateLocked_)
        update();
}

void DProgressPie::setMin(double v) {
    const auto before = Min();
    min_ = v; Changed();
    if (Min() != before)
        emit minChanged(Min());
}
void DProgressPie::setMax(double v) {
    const auto before = Max();
    max_ = v; Changed();
    if (Max() != before)
        emit maxChanged(Max());
}
void DProgressPie::setValue(double v) {
    const auto before = Value();
    value_ = v; Changed();
    if (Value() != before)
        emit valueChanged(Value());
}
void DProgressPie::setMin2(double v) {
    const auto before = Min2();
    min2_ = v; Changed();
    if (Min2() != before)
        emit min2Changed(Min2());
}
void DProgressPie::setMax2(double v) {
    const auto before = Max2();
    max2_ = v; Changed();
    if (Max2() != before)
        emit max2Changed(Max2());
}
void DProgressPie::setValue2(double v) {
    const auto before = Value2();
    value2_ = v; Changed();
    if (Value2() != before)
        emit value2Changed(Value2());
}
void DProgressPie::setRadius2Part(double part) {
    const auto before = Radius2Part();
    radius2Part_ = part; Changed();
    if (Radius2Part() != before)
        emit radius2PartChanged(Radius2Part());
}
void DProgressPie::setText(const QString& text) {
    const auto before = Text();
    text_ = text; Changed();
    if (Text() != before)
        emit textChanged(Text());
}
void DProgressPie::setTextColor(uint color) {
    const auto before = TextColor();
    textColor_ = color; Changed();
    if (TextColor() != before)
        emit textColorChanged(TextColor());
}
void DProgressPie::setPieColor(uint color) {
    const auto before = PieColor();
    pieColor_ = color; Changed();
    if (PieColor() != before)
        emit pieColorChanged(PieColor());
}
void DProgressPie::setPieBackColor(uint color) {
    const auto before = PieBackColor();
    pieBackColor_ = color; Changed();
    if (PieBackColor() != before)
        emit pieBackColorChanged(PieBackColor());
}
void DProgressPie::setPieColor2(uint color) {
    const auto before = PieColor2();
    pieColor2_ = color; Changed();
    if (PieColor2() != before)
        emit pieColor2Changed(PieColor2());
}
void DProgressPie::setPieBackColor2(uint color) {
    const auto before = PieBackColor2();
    pieBackColor2_ = color; Changed();
    if (PieBackColor2() != before)
        emit pieBackColor2Changed(PieBackColor2());
}
void DProgressPie::setBorderClearance(int twips) {
    const auto before = BorderClearance();
    borderClearance_ = twips; Changed();
    if (BorderClearance() != before)
        emit borderClearanceChanged(BorderClearance());
}

void DProgressPie::setFont(const QFont& font) {
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DProgressPie::SetFontObject(FontRef font) {
    // Repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        Changed();
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DProgressPie::UnlockUpdate() {
    updateLocked_ = false;
    update();
}

// ---- property bag --------------------------------------------------------

void DProgressPie::InitProperties() {
    LockUpdate();
    SetMin(0);
    SetMax(100);
    SetValue(0);
    SetMin2(0);
    SetMax2(100);
    SetValue2(0);
    SetRadius2Part(0);
    SetText(QString());
    SetTextColor(0x00FF00);
    SetPieColor(0);
    SetPieBackColor(0xFFFFFF);
    SetPieColor2(0);
    SetPieBackColor2(0xFFFFFF);
    SetFontObject(GetDefaultFont());
    SetBorderClearance(0);
    UnlockUpdate();
}

// As for the bar, the bag's default of Max and Max2 is 0.
void DProgressPie::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    SetMin(bag.ReadProperty(QStringLiteral("Min"), 0.0).toDouble());
    SetMax(bag.ReadProperty(QStringLiteral("Max"), 0.0).toDouble());
    SetValue(bag.ReadProperty(QStringLiteral("Value"), 0.0).toDouble());
    SetMin2(bag.ReadProperty(QStringLiteral("Min2"), 0.0).toDouble());
    SetMax2(bag.ReadProperty(QStringLiteral("Max2"), 0.0).toDouble());
    SetValue2(bag.ReadProperty(QStringLiteral("Value2"), 0.0).toDouble());
    SetRadius2Part(bag.ReadProperty(QStringLiteral("Radius2Part"), 0.0).toDouble());
    SetText(bag.ReadProperty(QStringLiteral("Text"), QString()).toString());
    SetTextColor(bag.ReadProperty(QStringLiteral("TextColor"), 0x00FF00u).toUInt());
    SetPieColor(bag.ReadProperty(QStringLiteral("PieColor"), 0u).toUInt());
    SetPieBackColor(bag.ReadProperty(QStringLiteral("PieBackColor"), 0xFFFFFFu).toUInt());
    SetPieColor2(bag.ReadProperty(QStringLiteral("PieColor2"), 0u).toUInt());
    SetPieBackColor2(bag.ReadProperty(QStringLiteral("PieBackColor2"), 0xFFFFFFu).toUInt());
    SetFontObject(ReadFontProperty(bag));
    SetBorderClearance(bag.ReadProperty(QStringLiteral("BorderClearance"), 0).toInt());
    UnlockUpdate();
}

void DProgressPie::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Min"), min_, 0.0);
    bag.WriteProperty(QStringLiteral("Max"), max_, 0.0);
    bag.WriteProperty(QStringLiteral("Value"), value_, 0.0);
    bag.WriteProperty(QStringLiteral("Min2"), min2_, 0.0);
    bag.WriteProperty(QStringLiteral("Max2"), max2_, 0.0);
    bag.WriteProperty(QStringLiteral("Value2"), value2_, 0.0);
    bag.WriteProperty(QStringLiteral("Radius2Part"), radius2Part_, 0.0);
    bag.WriteProperty(QStringLiteral("Text"), text_, QString());
    bag.WriteProperty(QStringLiteral("TextColor"), textColor_, 0x00FF00u);
    bag.WriteProperty(QStringLiteral("PieColor"), pieColor_, 0u);
    bag.WriteProperty(QStringLiteral("PieBackColor"), pieBackColor_, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("PieColor2"), pieColor2_, 0u);
    bag.WriteProperty(QStringLiteral("PieBackColor2"), pieBackColor2_, 0xFFFFFFu);
    WriteFontProperty(bag, font_.Object());
    bag.WriteProperty(QStringLiteral("BorderClearance"), borderClearance_, 0);
}

// ---- drawing -------------------------------------------------------------

void DProgressPie::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), ToQColor(syscolor::ButtonFace, pal));

    const int tx = TwipsPerPixelX();
    const int ty = TwipsPerPixelY();
    const int W = width() * tx;
    const int H = height() * ty;
    const int d = std::min(W - 2 * borderClearance_, H - 2 * borderClearance_);
    if (d < 1)
        return;
    const int R = ((d / 2) / tx) * tx;
    const int cx = ((W / 2) / tx) * tx;
    const int cy = ((H / 2) / ty) * ty;

    // In pixels from here on; the pie is round in x pixels.
    const QPointF centre(cx / tx, cy / ty);
    auto disc = [&](int radiusTwips) {
        const double r = radiusTwips / tx;
        return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);

    painter.setPen(ToQColor(pieColor_, pal));
    painter.setBrush(ToQColor(pieBackColor_, pal));
    painter.drawEllipse(disc(R));
    painter.setBrush(ToQColor(pieColor_, pal));
    DrawFilledPart(painter, disc(R), MapToRange(value_, min_, max_, 0, 2 * kPi));

    if (radius2Part_ > 0) {
        const int r2 = (static_cast<int>(MapToRange(radius2Part_, 0, 1, 0, R)) / tx) * tx;
        if (r2 > 0) {
            painter.setPen(ToQColor(pieBackColor2_, pal));
            painter.setBrush(ToQColor(pieBackColor2_, pal));
            painter.drawEllipse(disc(r2));
            painter.setPen(ToQColor(pieColor2_, pal));
            painter.setBrush(ToQColor(pieColor2_, pal));
            DrawFilledPart(painter, disc(std::min(r2 + tx, R)), MapToRange(value2_, min2_, max2_, 0, 2 * kPi));
        }
    }

    const QFont font = font_.Font();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(ToQColor(textColor_, pal));
    const int textX = cx - (metrics.horizontalAdvance(text_) * tx) / 2;
    const int textY = cy - (metrics.height() * ty) / 2;
    painter.drawText(textX / tx, textY / ty + metrics.ascent(), text_);
}

}  // namespace vx
