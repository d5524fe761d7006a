/*
 * Paints a frame of one to four pixel rings in four shadow colours around a back-colour fill, with
 * the pattern chosen by BorderWidth and BorderType. Each setter stores its value, raises
 * PropertyChanged for the container, and asks for a repaint through RequestRepaint. Requests pass
 * through a nesting suspension counter, so that InitProperties and ReadProperties can apply a
 * whole table with at most one repaint at the end. Defaults, loading and saving all come from one
 * property table.
 */
#include "controls/DFrame.h"

#include "controls/DrawingTools.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"

#include <QPainter>

namespace vx {

namespace {
const PropertyTable<DFrame>& DFrameProperties();
}

DFrame::DFrame(QWidget* parent) : QWidget(parent) {
    // A new frame starts from the table defaults, which are width 2 and the lowered style.
    InitProperties();
}

// Every set repaints and tells the container, even when the value stays;
// the property's own notification comes only with a new value.
void DFrame::setBorderWidth(int width) {
    const bool changed = borderWidth_ != width;
    borderWidth_ = width;
    RequestRepaint();
    emit PropertyChanged(QStringLiteral("BorderWidth"));
    if (changed)
        emit borderWidthChanged(width);
}

void DFrame::setBorderType(EnBorderType type) {
    const bool changed = borderType_ != type;
    borderType_ = type;
    RequestRepaint();
    emit PropertyChanged(QStringLiteral("BorderType"));
    if (changed)
        emit borderTypeChanged(type);
}

void DFrame::setBackColor(uint color) {
    const bool changed = backColor_ != color;
    backColor_ = color;
    RequestRepaint();
    emit PropertyChanged(QStringLiteral("BackColor"));
    if (changed)
        emit backColorChanged(color);
}

void DFrame::SetShadowColor(int index, uint color) {
    const bool changed = shadow_[index] != color;
    shadow_[index] = color;
    RequestRepaint();
    // The name carries the index, so index 2 reports "ShadowColor2".
    emit PropertyChanged(QStringLiteral("ShadowColor") + QString::number(index));
    if (!changed)
        return;
    switch (index) {
    case 0: emit shadowColor0Changed(color); break;
    case 1: emit shadowColor1Changed(color); break;
    case 2: emit shadowColor2Changed(color); break;
    default: emit shadowColor3Changed(color); break;
    }
}

// ---- suspension ----------------------------------------------------------

void DFrame::SuspendUpdate() {
    // Only the outermost suspend clears a pending repaint, so requests made inside nested suspends
    // stay recorded.
    if (suspendCount_ == 0)
        repaintPending_ = false;
    ++suspendCount_;
}

void DFrame::UnsuspendUpdate(bool aForce) {
    // Traced: a count of 2 becomes 1 and stays suspended; a count of 1 becomes 0 and repaints if a
    // request was made. aForce drops the count to 0 from any depth. When the count is already 0 or
    // below, it is set to 0 with no paint.
    int next = suspendCount_ - 1;
    if (next < 0 || aForce)
        next = 0;
    if (suspendCount_ < 1) {
        suspendCount_ = next;
        return;
    }
    if (next != 0) {
        suspendCount_ = next;
        return;
    }
    suspendCount_ = 0;
    if (repaintPending_)
        Repaint();
}

void DFrame::Refresh() {
    // Calls Repaint directly, bypassing the counter, so it paints even while suspended.
    Repaint();
}

void DFrame::RequestRepaint() {
    if (suspendCount_ > 0)
        repaintPending_ = true;
    else
        Repaint();
}

void DFrame::Repaint() {
    // Clearing the pending flag here keeps a later unsuspend from painting a second time.
    // repaintsRequested_ counts each update asked for.
    repaintPending_ = false;
    ++repaintsRequested_;
    update();
}

// ---- property bag --------------------------------------------------------

// The defaults, in the order the properties are loaded.
namespace {
const PropertyTable<DFrame>& DFrameProperties() {
    // ShadowColor0 to ShadowColor3 become c0 to c3 in PaintFrame.
    static const PropertyTable<DFrame> table = {
        Persisted<DFrame>("BorderWidth", 2, &DFrame::BorderWidth, &DFrame::SetBorderWidth),
        Persisted<DFrame>("BorderType", stLoweredBorder, &DFrame::BorderType, &DFrame::SetBorderType),
        Persisted<DFrame>("BackColor", syscolor::ButtonFace, &DFrame::BackColor, &DFrame::SetBackColor),
        Persisted<DFrame>("ShadowColor0", syscolor::DarkShadow3D, &DFrame::ShadowColor0, &DFrame::SetShadowColor0),
        Persisted<DFrame>("ShadowColor1", syscolor::ButtonShadow, &DFrame::ShadowColor1, &DFrame::SetShadowColor1),
        Persisted<DFrame>("ShadowColor2", syscolor::Light3D, &DFrame::ShadowColor2, &DFrame::SetShadowColor2),
        Persisted<DFrame>("ShadowColor3", syscolor::Highlight3D, &DFrame::ShadowColor3, &DFrame::SetShadowColor3),
    };
    return table;
}
}  // namespace

void DFrame::InitProperties() {
    SuspendUpdate();
    ApplyDefaults(*this, DFrameProperties());
    UnsuspendUpdate(false);
}

void DFrame::ReadProperties(const PropertyBag& bag) {
    SuspendUpdate();
    ReadFromBag(*this, DFrameProperties(), bag);
    UnsuspendUpdate(false);
}

void DFrame::WriteProperties(PropertyBag& bag) const {
    WriteToBag(*this, DFrameProperties(), bag);
}

// ---- painting ------------------------------------------------------------

void DFrame::resizeEvent(QResizeEvent* event) {
    // A resize goes through RequestRepaint, so it is held back while updates are suspended.
    QWidget::resizeEvent(event);
    RequestRepaint();
}

void DFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter);
}

void DFrame::PaintFrame(QPainter& painter) const {
    const int bw = borderWidth_;
    // Widths outside 1 to 4 draw nothing at all, not even the back colour.
    if (bw < 1 || bw > 4)
        return;
    const int W = width();
    const int H = height();
    const QPalette& pal = palette();
    const QColor c0 = ToQColor(shadow_[0], pal);
    const QColor c1 = ToQColor(shadow_[1], pal);
    const QColor c2 = ToQColor(shadow_[2], pal);
    const QColor c3 = ToQColor(shadow_[3], pal);
    const bool etched = borderType_ == stLoweredBorder || borderType_ == stSharpenedBorder;

    // The fill lies inside the border. With width 2 on a 100×50 frame it covers (2,2) to (97,47).
    FillPixelBox(painter, bw, bw, W - bw - 1, H - bw - 1, ToQColor(backColor_, pal));

    // Nested boxes stepped diagonally: box j of n runs from (n-1-j, n-1-j) to
    // (W-1-j, H-1-j), so the last one starts at (0, 0).
    auto nestedBoxes = [&](std::initializer_list<QColor> colours) {
        // With two colours on 100×50, box 0 runs (1,1) to (99,49) and box 1 runs (0,0) to (98,48).
        // The later box overdraws the earlier where they cross, so the outer top-left edge takes
        // the second colour and the outer bottom-right edge takes the first.
        const int n = static_cast<int>(colours.size());
        int j = 0;
        for (const QColor& c : colours) {
            DrawPixelBox(painter, n - 1 - j, n - 1 - j, W - 1 - j, H - 1 - j, c);
            ++j;
        }
    };

    switch (bw) {
    case 1:
        if (etched) {
            // At width 1 both etched styles draw a single ring in c0. The other styles swap c1 and
            // c3 between the top-left and bottom-right edges, depending on whether the type is
            // stInner.
            DrawPixelBox(painter, 0, 0, W - 1, H - 1, c0);
        } else {
            const QColor topLeft = borderType_ == stInner ? c1 : c3;
            const QColor bottomRight = borderType_ == stInner ? c3 : c1;
            DrawPixelLine(painter, 0, 0, W - 1, 0, topLeft);
            DrawPixelLine(painter, 0, 0, 0, H - 1, topLeft);
            DrawPixelLine(painter, W - 1, 0, W - 1, H - 1, bottomRight);
            DrawPixelLine(painter, 0, H - 1, W - 1, H - 1, bottomRight);
        }
        break;
    case 2:
        if (etched) {
            const bool lowered = borderType_ == stLoweredBorder;
            // Lowered gives c1 on the outer top-left and c3 on the outer bottom-right; sharpened
            // reverses them. The c2 pixels then mark the two corners where the rings meet.
            nestedBoxes({lowered ? c3 : c1, lowered ? c1 : c3});
            DrawPixel(painter, W - 1, 0, c2);
            DrawPixel(painter, 0, H - 1, c2);
        } else {
            const bool inner = borderType_ == stInner;
            // Outer ring, then the ring one pixel in.
            const QColor outerTL = inner ? c1 : c3, outerBR = inner ? c3 : c0;
            // A type other than stInner puts c3 top-left and c0 bottom-right on the outside, and
            // c2 and c1 on the inner ring. stInner uses c1, c3, c0 and c2 in the same positions.
            const QColor innerTL = inner ? c0 : c2, innerBR = inner ? c2 : c1;
            DrawPixelLine(painter, 0, 0, W - 1, 0, outerTL);
            DrawPixelLine(painter, 0, 0, 0, H - 1, outerTL);
            DrawPixelLine(painter, W - 1, 0, W - 1, H - 1, outerBR);
            DrawPixelLine(painter, 0, H - 1, W - 1, H - 1, outerBR);
            DrawPixelLine(painter, 1, 1, W - 2, 1, innerTL);
            DrawPixelLine(painter, 1, 1, 1, H - 2, innerTL);
            DrawPixelLine(painter, W - 2, 1, W - 2, H - 2, innerBR);
            DrawPixelLine(painter, 1, H - 2, W - 2, H - 2, innerBR);
        }
        break;
    default:   // 3 and 4
        // Squares of bw pixels a side in the top-right and bottom-left corners are filled with c2
        // first, and any nested rings then overdraw their edges.
        FillPixelBox(painter, W - bw, 0, W - 1, bw - 1, c2);
        FillPixelBox(painter, 0, H - bw, bw - 1, H - 1, c2);
        // The sharpened and lowered styles list the same colours in opposite orders. For example,
        // lowered at width 3 leaves c1 on the outer top-left and c3 on the outer bottom-right.
        if (borderType_ == stSharpenedBorder) {
            if (bw == 3)
                nestedBoxes({c1, c2, c3});
            else
                nestedBoxes({c0, c1, c2, c3});
        } else if (borderType_ == stLoweredBorder) {
            if (bw == 3)
                nestedBoxes({c3, c2, c1});
            else
                nestedBoxes({c3, c2, c1, c0});
        }
        break;
    }
}

}  // namespace vx
