/*
 * Draws a progress pie whose filled sector grows clockwise from twelve o'clock, with an optional
 * smaller inner pie for a second quantity and a centred caption. Every setter stores its value,
 * asks for a repaint through Changed, and emits its notification only when the value differs.
 * LockUpdate and UnlockUpdate bracket batches such as loading defaults or a property bag, so that
 * only one repaint follows. The property table lists the persisted properties and drives
 * ApplyDefaults, ReadFromBag and WriteToBag through the VB-style setters. Sizes are worked out in
 * twips, snapped to whole pixels, and converted to pixels only for drawing.
 */
#include "controls/DProgressPie.h"

#include "controls/ClampedInt.h"
#include "controls/MapToRange.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"
#include "controls/ScreenMetrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx {

namespace {
// Declared ahead so that the constructor can apply the defaults before the table's definition
// further down.
const PropertyTable<DProgressPie>& DProgressPieProperties();
}

namespace {

constexpr double kPi = std::numbers::pi;
// Stands for angle 0, so that the sector's radius line at three o'clock is drawn.
constexpr double kNearZero = 1e-7;

// Qt measures drawPie angles in sixteenths of a degree, rounded here to the nearest whole unit;
// for example π/2 becomes 90 × 16 = 1440.
int ToSixteenthsOfDegree(double radians) {
    return static_cast<int>(std::lround(radians * 180.0 / kPi * 16.0));
}

// A sector from angle a1 counter-clockwise to a2 (radians from three o'clock).
void DrawSector(QPainter& painter, const QRectF& disc, double a1, double a2) {
    // Qt's angles run counter-clockwise from three o'clock, so a sector that crosses three o'clock
    // has a2 below a1. Adding 2π turns, say, a1 = 3π/2 and a2 = 1e-7 into a span of about π/2.
    double span = a2 - a1;
    if (span < 0)
        span += 2 * kPi;
    painter.drawPie(disc, ToSixteenthsOfDegree(a1), ToSixteenthsOfDegree(span));
}

// The filled part of a pie: from twelve o'clock clockwise through angle a.
void DrawFilledPart(QPainter& painter, const QRectF& disc, double a) {
    // Angles below a thousandth of a radian draw nothing, so an empty pie shows no sliver.
    if (a < 0.001)
        return;
    // Up to a quarter turn one sector suffices: for a = π/4 it runs from π/4 to π/2, which is
    // twelve o'clock to half past one.
    if (a < kPi / 2) {
        DrawSector(painter, disc, kPi / 2 - a, kPi / 2);
    } else {
        // Past a quarter turn, the fill is split at three o'clock: first the whole first quadrant,
        // then the rest measured back from three o'clock. For a = π, the second sector starts at
        // 3π/2 (six o'clock) and spans π/2 up to three o'clock.
        DrawSector(painter, disc, kNearZero, kPi / 2);
        DrawSector(painter, disc, 2 * kPi - (a - kPi / 2), kNearZero);
    }
}

}  // namespace

DProgressPie::DProgressPie(QWidget* parent) : QWidget(parent) {
    // Locking keeps each default's setter from scheduling a repaint. The lock is then cleared
    // directly rather than through UnlockUpdate, so the constructor itself schedules none.
    LockUpdate();
    ApplyDefaults(*this, DProgressPieProperties());
    updateLocked_ = false;
}

void DProgressPie::Changed() {
    // This only schedules a repaint; the setters emit their change signals whether or not updates
    // are locked.
    if (!updateLocked_)
        update();
}

void DProgressPie::setMin(double v) {
    // Every setter here follows this pattern: store the value, request a repaint even when nothing
    // changed, then emit the notification only if the getter's value differs from the one before.
    const auto before = Min();
    min_ = v;
    Changed();
    if (Min() != before)
        emit minChanged(Min());
}

void DProgressPie::setMax(double v) {
    const auto before = Max();
    max_ = v;
    Changed();
    if (Max() != before)
        emit maxChanged(Max());
}

void DProgressPie::setValue(double v) {
    const auto before = Value();
    value_ = v;
    Changed();
    if (Value() != before)
        emit valueChanged(Value());
}

void DProgressPie::setMin2(double v) {
    const auto before = Min2();
    min2_ = v;
    Changed();
    if (Min2() != before)
        emit min2Changed(Min2());
}

void DProgressPie::setMax2(double v) {
    const auto before = Max2();
    max2_ = v;
    Changed();
    if (Max2() != before)
        emit max2Changed(Max2());
}

void DProgressPie::setValue2(double v) {
    const auto before = Value2();
    value2_ = v;
    Changed();
    if (Value2() != before)
        emit value2Changed(Value2());
}

void DProgressPie::setRadius2Part(double part) {
    const auto before = Radius2Part();
    radius2Part_ = part;
    Changed();
    if (Radius2Part() != before)
        emit radius2PartChanged(Radius2Part());
}

void DProgressPie::setText(const QString& text) {
    const auto before = Text();
    text_ = text;
    Changed();
    if (Text() != before)
        emit textChanged(Text());
}

void DProgressPie::setTextColor(uint color) {
    const auto before = TextColor();
    textColor_ = color;
    Changed();
    if (TextColor() != before)
        emit textColorChanged(TextColor());
}

void DProgressPie::setPieColor(uint color) {
    const auto before = PieColor();
    pieColor_ = color;
    Changed();
    if (PieColor() != before)
        emit pieColorChanged(PieColor());
}

void DProgressPie::setPieBackColor(uint color) {
    const auto before = PieBackColor();
    pieBackColor_ = color;
    Changed();
    if (PieBackColor() != before)
        emit pieBackColorChanged(PieBackColor());
}

void DProgressPie::setPieColor2(uint color) {
    const auto before = PieColor2();
    pieColor2_ = color;
    Changed();
    if (PieColor2() != before)
        emit pieColor2Changed(PieColor2());
}

void DProgressPie::setPieBackColor2(uint color) {
    const auto before = PieBackColor2();
    pieBackColor2_ = color;
    Changed();
    if (PieBackColor2() != before)
        emit pieBackColor2Changed(PieBackColor2());
}

void DProgressPie::setBorderClearance(int twips) {
    const auto before = BorderClearance();
    borderClearance_ = twips;
    Changed();
    if (BorderClearance() != before)
        emit borderClearanceChanged(BorderClearance());
}

void DProgressPie::setFont(const QFont& font) {
    // Each call wraps the font in a new shared FontObject and binds that.
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DProgressPie::SetFontObject(FontRef font) {
    // Repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        Changed();
        // A repaint is requested on every call of apply, while fontChanged is emitted only when
        // TakeValueChange returns true.
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    // apply is handed to the binding for later changes of the object, and runs at once here only
    // when Bind returns true.
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DProgressPie::UnlockUpdate() {
    // Unlike Changed, this always schedules a repaint, which covers every change made while
    // locked.
    updateLocked_ = false;
    update();
}

// ---- property bag --------------------------------------------------------

// The defaults, in the order the properties are loaded. As for the bar, the
// bag's default of Max and Max2 is 0.
namespace {
const PropertyTable<DProgressPie>& DProgressPieProperties() {
    using P = DProgressPie;
    // Built once on first use and shared by every instance. Each entry gives the bag key, the
    // new-control default, and the getter and VB-style setter it goes through.
    static const PropertyTable<P> table = {
        Persisted<P>("Min", 0.0, &P::Min, &P::SetMin),
        Persisted<P>("Max", 100.0, &P::Max, &P::SetMax, 0.0),
        Persisted<P>("Value", 0.0, &P::Value, &P::SetValue),
        Persisted<P>("Min2", 0.0, &P::Min2, &P::SetMin2),
        Persisted<P>("Max2", 100.0, &P::Max2, &P::SetMax2, 0.0),
        Persisted<P>("Value2", 0.0, &P::Value2, &P::SetValue2),
        Persisted<P>("Radius2Part", 0.0, &P::Radius2Part, &P::SetRadius2Part),
        Persisted<P>("Text", QString(), &P::Text, &P::SetText),
        Persisted<P>("TextColor", 0x00FF00u, &P::TextColor, &P::SetTextColor),
        Persisted<P>("PieColor", 0u, &P::PieColor, &P::SetPieColor),
        Persisted<P>("PieBackColor", 0xFFFFFFu, &P::PieBackColor, &P::SetPieBackColor),
        Persisted<P>("PieColor2", 0u, &P::PieColor2, &P::SetPieColor2),
        Persisted<P>("PieBackColor2", 0xFFFFFFu, &P::PieBackColor2, &P::SetPieBackColor2),
        FontProperty<P>(false),
        Persisted<P>("BorderClearance", 0, &P::BorderClearance, &P::SetBorderClearance),
    };
    return table;
}
}  // namespace

void DProgressPie::InitProperties() {
    // Lock, load, unlock: the setters' many repaint requests collapse into the single update that
    // UnlockUpdate asks for.
    LockUpdate();
    ApplyDefaults(*this, DProgressPieProperties());
    UnlockUpdate();
}

void DProgressPie::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    ReadFromBag(*this, DProgressPieProperties(), bag);
    UnlockUpdate();
}

void DProgressPie::WriteProperties(PropertyBag& bag) const {
    WriteToBag(*this, DProgressPieProperties(), bag);
}

// ---- drawing -------------------------------------------------------------

void DProgressPie::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The whole widget is cleared to the button face colour first, so that colour shows around the
    // pie, and everywhere when the pie is too small to draw.
    painter.fillRect(rect(), ToQColor(syscolor::ButtonFace, pal));

    const int tx = TwipsPerPixelX();
    const int ty = TwipsPerPixelY();
    const int W = width() * tx;
    const int H = height() * ty;
    // The diameter is the smaller side less the clearance on both sides. It is computed in 64 bits
    // and clamped, so a large BorderClearance cannot overflow, and d < 1 leaves only the
    // background.
    const int d = ClampToInt(std::min(int64_t(W) - 2 * int64_t(borderClearance_), int64_t(H) - 2 * int64_t(borderClearance_)));
    if (d < 1)
        return;
    // Radius and centre are rounded down to whole pixels, expressed in twips. For example, with 15
    // twips per pixel and a 64 × 64 pixel widget, W = H = 960, d = 960 and R = 480, and the centre
    // is 480, 480: a 32-pixel radius at pixel 32, 32.
    const int R = ((d / 2) / tx) * tx;
    const int cx = ((W / 2) / tx) * tx;
    const int cy = ((H / 2) / ty) * ty;

    // In pixels from here on; the pie is round in x pixels.
    const QPointF centre(cx / tx, cy / ty);
    auto disc = [&](int radiusTwips) {
        // The radius is divided by tx alone, so the disc stays circular in pixels. The integer
        // division is exact because every radius passed in is a multiple of tx.
        const double r = radiusTwips / tx;
        return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The outer disc gets a PieColor outline and a PieBackColor fill, and the filled sector is
    // then drawn over it in PieColor.
    painter.setPen(ToQColor(pieColor_, pal));
    painter.setBrush(ToQColor(pieBackColor_, pal));
    painter.drawEllipse(disc(R));
    painter.setBrush(ToQColor(pieColor_, pal));
    // MapToRange is given Value, the range Min to Max and the target 0 to 2π, and its result is
    // the fill angle.
    DrawFilledPart(painter, disc(R), MapToRange(value_, min_, max_, 0, 2 * kPi));

    if (radius2Part_ > 0) {
        // Radius2Part, from 0 to 1, scales the outer radius and is then truncated to whole pixels.
        // With R = 480 and tx = 15, a part of 0.5 gives 240 twips, or 16 pixels; a part too small
        // to reach one pixel gives 0 and skips the inner pie.
        const int r2 = (static_cast<int>(MapToRange(radius2Part_, 0, 1, 0, R)) / tx) * tx;
        if (r2 > 0) {
            // Pen and brush are both PieBackColor2, so the inner disc has no outline of another
            // colour.
            painter.setPen(ToQColor(pieBackColor2_, pal));
            painter.setBrush(ToQColor(pieBackColor2_, pal));
            painter.drawEllipse(disc(r2));
            painter.setPen(ToQColor(pieColor2_, pal));
            painter.setBrush(ToQColor(pieColor2_, pal));
            // The inner filled sector is one pixel larger in radius than the inner disc, capped at
            // the outer radius R.
            DrawFilledPart(painter, disc(ClampToInt(std::min(int64_t(r2) + tx, int64_t(R)))), MapToRange(value2_, min2_, max2_, 0, 2 * kPi));
        }
    }

    const QFont font = font_.Font();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(ToQColor(textColor_, pal));
    // The text's pixel width and height are turned into twips, so the caption's top-left sits half
    // its size before the snapped centre. drawText takes a baseline, hence the added ascent.
    const int textX = cx - (metrics.horizontalAdvance(text_) * tx) / 2;
    const int textY = cy - (metrics.height() * ty) / 2;
    painter.drawText(textX / tx, textY / ty + metrics.ascent(), text_);
}

}  // namespace vx
