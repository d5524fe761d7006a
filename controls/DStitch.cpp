/*
 * Draws a 3-D separator whose thickness across is pinned to StitchWidth + 1 pixels, while its
 * length follows the size the form gives. Every setter goes through Changed, which re-applies the
 * size and repaints unless updates are locked. Loading defaults or a bag locks, loads, unlocks and
 * then calls Changed once. resize and setGeometry record the asked size, so that a later
 * orientation change can take its length from it. paintEvent draws rows of system 3-D colours in a
 * coordinate scheme that counts from either edge and turns through 180° for a lowered stitch.
 */
#include "controls/DStitch.h"

#include "controls/ClampedInt.h"
#include "controls/DrawingTools.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"

#include <QPainter>
#include <algorithm>

namespace vx {

namespace {
const PropertyTable<DStitch>& DStitchProperties();
}

DStitch::DStitch(QWidget* parent) : QWidget(parent) {
    // Besides setting the defaults, this applies the fixed thickness through Changed.
    InitProperties();
}

QSize DStitch::sizeHint() const {
    const int across = ClampToWidgetSize(int64_t(stitchWidth_) + 1);
    // The sum is taken in 64 bits and clamped to a widget size; the length of 100 is in pixels.
    return stitchOrient_ == soVerticalStitch ? QSize(across, 100) : QSize(100, across);
}

void DStitch::Changed() {
    if (updateLocked_)
        return;
    // Every unlocked property change re-applies the size, not only changes of width or
    // orientation.
    ApplySize();
    update();
}

void DStitch::setStitchWidth(int pixels) {
    const auto before = StitchWidth();
    stitchWidth_ = pixels;
    Changed();
    if (StitchWidth() != before)
        emit stitchWidthChanged(StitchWidth());
}

void DStitch::setStitchType(EnStitchType type) {
    const auto before = StitchType();
    stitchType_ = type;
    Changed();
    if (StitchType() != before)
        emit stitchTypeChanged(StitchType());
}

void DStitch::setStitchOrient(EnStitchOrient orient) {
    const auto before = StitchOrient();
    if (orient != before) {
        // The stitch turns and keeps its length, or takes the longer length a
        // form asked for in the new direction (forms give the geometry first).
        const int length = before == soVerticalStitch ? height() : width();
        const int asked = orient == soVerticalStitch ? askedSize_.height() : askedSize_.width();
        lengthToKeep_ = std::max(length, asked);
    }
    stitchOrient_ = orient;
    Changed();
    if (StitchOrient() != before)
        emit stitchOrientChanged(StitchOrient());
}

void DStitch::setStitchEnding(EnStitchEnding ending) {
    const auto before = StitchEnding();
    stitchEnding_ = ending;
    Changed();
    if (StitchEnding() != before)
        emit stitchEndingChanged(StitchEnding());
}

// The length is whatever the form gives; across, the control keeps
// StitchWidth + 1 pixels whatever size it is given.
void DStitch::ApplySize() {
    const bool vertical = stitchOrient_ == soVerticalStitch;
    const int across = ClampToWidgetSize(int64_t(stitchWidth_) + 1);
    const int length = lengthToKeep_.value_or(vertical ? height() : width());
    // The kept length is used once; later calls take the current size along the stitch.
    lengthToKeep_.reset();
    // The old limits are lifted first; otherwise a fixed height left from a horizontal stitch
    // would still pin a stitch turned vertical.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (vertical)
        setFixedWidth(across);
    else
        setFixedHeight(across);
    // Called as QWidget::resize, so the imposed size does not overwrite askedSize_.
    QWidget::resize(vertical ? QSize(across, length) : QSize(length, across));
}

void DStitch::resize(const QSize& size) {
    // These hide QWidget's non-virtual resize and setGeometry, so only calls made through a
    // DStitch record the size.
    askedSize_ = size;
    QWidget::resize(size);
}

void DStitch::setGeometry(const QRect& geometry) {
    askedSize_ = geometry.size();
    QWidget::setGeometry(geometry);
}

// The defaults, in the order the properties are loaded.
namespace {
const PropertyTable<DStitch>& DStitchProperties() {
    static const PropertyTable<DStitch> table = {
        Persisted<DStitch>("StitchType", stSharpenedStitch, &DStitch::StitchType, &DStitch::SetStitchType),
        Persisted<DStitch>("StitchWidth", 2, &DStitch::StitchWidth, &DStitch::SetStitchWidth),
        Persisted<DStitch>("StitchOrient", soHorizontalStitch, &DStitch::StitchOrient, &DStitch::SetStitchOrient),
        Persisted<DStitch>("StitchEnding", seFascaEnding, &DStitch::StitchEnding, &DStitch::SetStitchEnding),
    };
    return table;
}
}  // namespace

// Changed is locked out while the setters run and is called once afterwards. The size is therefore
// applied, with any length an orientation change kept, and the widget repainted a single time.
void DStitch::InitProperties() {
    updateLocked_ = true;
    ApplyDefaults(*this, DStitchProperties());
    updateLocked_ = false;
    Changed();
}

void DStitch::ReadProperties(const PropertyBag& bag) {
    updateLocked_ = true;
    ReadFromBag(*this, DStitchProperties(), bag);
    updateLocked_ = false;
    Changed();
}

void DStitch::WriteProperties(PropertyBag& bag) const {
    WriteToBag(*this, DStitchProperties(), bag);
}

void DStitch::paintEvent(QPaintEvent*) {
    const int w = stitchWidth_;
    // Widths outside 2 to 20 draw nothing.
    if (w < 2 || w > 20)
        return;
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor highlight = ToQColor(syscolor::Highlight3D, pal);
    const QColor light = ToQColor(syscolor::Light3D, pal);
    const QColor shadow = ToQColor(syscolor::ButtonShadow, pal);
    const QColor darkShadow = ToQColor(syscolor::DarkShadow3D, pal);

    const bool vertical = stitchOrient_ == soVerticalStitch;
    const bool lowered = stitchType_ == stLoweredStitch;
    const int lastAlong = (vertical ? height() : width()) - 1;
    // The widget is w + 1 pixels across, so the last pixel across is w.
    const int lastAcross = w;

    // A coordinate below 5000 counts from the start edge; from 5000 on,
    // 10000 - v pixels back from the last pixel. Lowered turns it all by 180°.
    auto resolve = [](int v, int last) { return v < 5000 ? v : last - (10000 - v); };
    // For example, with last = 99, 9999 resolves to 98 and 10000 to 99. A lowered stitch maps
    // across 0 to 10000, so its highlight row lands on pixel w, and pixel 0 becomes the row the
    // rows below leave unpainted.
    auto point = [&](int along, int across) {
        if (lowered) {
            along = 10000 - along;
            across = 10000 - across;
        }
        const int a = resolve(along, lastAlong);
        const int c = resolve(across, lastAcross);
        return vertical ? QPoint(c, a) : QPoint(a, c);
    };
    auto line = [&](int along1, int across1, int along2, int across2, const QColor& color) {
        const QPoint p1 = point(along1, across1);
        const QPoint p2 = point(along2, across2);
        DrawPixelLine(painter, p1.x(), p1.y(), p2.x(), p2.y(), color);
    };
    auto row = [&](int across, const QColor& color) { line(0, across, 10000, across, color); };

    // Rows from the start edge: w = 2 gives highlight and shadow, w = 3 gives highlight, light and
    // shadow, and w = 4 adds a dark shadow. From 5 on, light fills the middle; for example, w = 6
    // gives highlight, three light rows, shadow and dark shadow.
    row(0, highlight);
    if (w == 2) {
        row(1, shadow);
    } else if (w == 3 || w == 4) {
        row(1, light);
        row(2, shadow);
        if (w == 4)
            row(3, darkShadow);
    } else {
        for (int i = 1; i <= w - 3; ++i)
            row(i, light);
        row(w - 2, shadow);
        row(w - 1, darkShadow);
    }

    // The ends are bevelled only for widths above 2. At the start end there is highlight across up
    // to pixel w - 1 and light at pixel w. At the far end there is shadow at pixel 0 and, from
    // pixel 1 to w, shadow when w = 3 and dark shadow otherwise.
    if (stitchEnding_ == seFascaEnding && w > 2) {
        line(0, 0, 0, 9999, highlight);
        line(0, 10000, 0, 10000, light);
        line(10000, 1, 10000, 10000, w == 3 ? shadow : darkShadow);
        line(10000, 0, 10000, 0, shadow);
    }
}

}  // namespace vx
