#pragma once
// Drawing routines the controls share: clip rectangles and the focus rectangle
// given in twips, and one-pixel boxes and lines whose end points are inclusive
// (as the controls' border algorithms count them).

#include "controls/VXExport.h"

#include <QColor>

class QPainter;

namespace vx {

// Clips painter to the rectangle (left, top)–(right, bottom) given in twips;
// each coordinate is divided by the twips per pixel, and, as a rectangular
// region does, the right and bottom edges are left out. False when the
// painter is not painting.
VX_EXPORT bool SetClipRect(QPainter& painter, int left, int top, int right, int bottom);
VX_EXPORT void ClearClip(QPainter& painter);

// The dotted focus rectangle for a rectangle in twips (right and bottom edges
// excluded), every other pixel in color.
VX_EXPORT void DrawFocusRectTwips(QPainter& painter, int left, int top, int right, int bottom, const QColor& color);

VX_EXPORT int MinLong(int a, int b);

// Pixel geometry, end points inclusive.
void DrawPixelBox(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color);
void FillPixelBox(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color);
void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color);
void DrawPixel(QPainter& painter, int x, int y, const QColor& color);

}  // namespace vx
