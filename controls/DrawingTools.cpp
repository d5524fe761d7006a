/*
 * Converts twip rectangles to pixel clip regions and dotted focus outlines. Draws pixel boxes,
 * lines and points with inclusive end points by filling rectangles, so pen width and antialiasing
 * never change which pixels are hit.
 */
#include "controls/DrawingTools.h"

#include "controls/ScreenMetrics.h"

#include <QPainter>
#include <algorithm>

namespace vx {

bool SetClipRect(QPainter& painter, int left, int top, int right, int bottom) {
    if (!painter.isActive())
        return false;
    // Subtracting 1 turns the exclusive right and bottom twip edges into the inclusive last pixel
    // of a QRect built from two corners.
    const QRect region(QPoint(PixelsX(left), PixelsY(top)), QPoint(PixelsX(right) - 1, PixelsY(bottom) - 1));
    painter.setClipRect(region.normalized().isValid() ? region : QRect(), Qt::ReplaceClip);
    return true;
}

void ClearClip(QPainter& painter) {
    painter.setClipping(false);
}

void DrawFocusRectTwips(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    const int x1 = PixelsX(left);
    const int y1 = PixelsY(top);
    const int x2 = PixelsX(right) - 1;
    const int y2 = PixelsY(bottom) - 1;
    if (x2 < x1 || y2 < y1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(color);
    // Top and left edges take every second pixel from the corner. A bottom or right point is drawn
    // only where its offsets from (x1, y1) add up to an even number, so for (0,0)-(4,4) the bottom
    // row gets x = 0, 2, 4.
    for (int x = x1; x <= x2; x += 2) {
        painter.drawPoint(x, y1);
        if ((x - x1 + y2 - y1) % 2 == 0)
            painter.drawPoint(x, y2);
    }
    for (int y = y1; y <= y2; y += 2) {
        painter.drawPoint(x1, y);
        if ((y - y1 + x2 - x1) % 2 == 0)
            painter.drawPoint(x2, y);
    }
    painter.restore();
}

int MinLong(int a, int b) {
    return std::min(a, b);
}

void DrawPixelBox(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    DrawPixelLine(painter, x1, y1, x2, y1, color);
    DrawPixelLine(painter, x1, y2, x2, y2, color);
    DrawPixelLine(painter, x1, y1, x1, y2, color);
    DrawPixelLine(painter, x2, y1, x2, y2, color);
}

void FillPixelBox(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    if (x2 < x1 || y2 < y1)
        return;
    // A QRect built from two corners includes both, so (2,3)-(2,7) fills one column of five
    // pixels.
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    // Only axis-parallel lines occur; a filled rectangle hits exactly the pixels meant.
    FillPixelBox(painter, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color);
}

void DrawPixel(QPainter& painter, int x, int y, const QColor& color) {
    painter.fillRect(QRect(x, y, 1, 1), color);
}

}  // namespace vx
