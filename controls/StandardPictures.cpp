/*
 * Draws the built-in 16×16 button pictures with QPainter and serves them by key. kKeys and
 * kPainters are parallel arrays in the same order, and StandardPictureKey maps the 1-based picture
 * number onto them. On the first StandardPictureImage call of a thread, every picture is rendered
 * into that thread's hash; later calls only look keys up. Shapes use a 16-unit space where
 * half-pixel coordinates fall on pixel centres, so one-pixel outlines stay crisp under
 * antialiasing.
 */
#include "controls/StandardPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace vx {

namespace {

// Entry i is the key of picture number i+1. It must line up with the drawer at the same index of
// kPainters.
const char* const kKeys[kStandardPictureCount] = {
    "sp_OK",   "sp_Cancel", "sp_Open",   "sp_Close", "sp_Save",  "sp_Refresh", "sp_Back",  "sp_Next",
    "sp_Yes",  "sp_No",     "sp_Add",    "sp_Delete", "sp_Up",   "sp_Down",    "sp_Print", "sp_Search",
    "sp_Check", "sp_First", "sp_Last",   "sp_Left",  "sp_Right", "sp_View",    "sp_Edit",
};

// A small palette shared by the pictures.
const QColor kGreen(0x3c, 0xa8, 0x3c);
const QColor kGreenDark(0x1c, 0x6a, 0x1c);
const QColor kRed(0xd8, 0x36, 0x36);
const QColor kRedDark(0x96, 0x1a, 0x1a);
const QColor kBlue(0x3a, 0x74, 0xd0);
const QColor kBlueDark(0x1a, 0x44, 0x8e);
const QColor kYellow(0xf6, 0xd0, 0x5a);
const QColor kYellowDark(0xa8, 0x80, 0x20);
const QColor kGrey(0xb4, 0xb4, 0xb4);
const QColor kGreyDark(0x50, 0x50, 0x50);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kBrown(0x9a, 0x62, 0x30);
const QColor kBrownDark(0x5c, 0x36, 0x14);

// Miter joins keep polygon corners square; QPen's default join would bevel them.
QPen Stroke(const QColor& color, double width = 1.0) {
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A filled shape with a one-pixel outline; points given on pixel centres.
void Shape(QPainter& p, const QPolygonF& poly, const QColor& fill, const QColor& outline) {
    p.setBrush(fill);
    p.setPen(Stroke(outline));
    p.drawPolygon(poly);
}

// Draws a check mark as the two strokes a–b and b–c. Round caps and joins soften the ends of the
// thick line.
void Tick(QPainter& p, const QColor& color, double width, QPointF a, QPointF b, QPointF c) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({a, b, c}));
}

// Draws both diagonals of the square from (lo, lo) to (hi, hi). With 3.5 and 11.5 the X spans
// eight pixels.
void Cross(QPainter& p, const QColor& color, double width, double lo, double hi) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lo, lo), QPointF(hi, hi));
    p.drawLine(QPointF(hi, lo), QPointF(lo, hi));
}

// Reflects across the vertical line x = 7.5, so x becomes 15 − x; for example, 0.5 maps to 14.5.
// The right-pointing pictures are drawn from left-pointing outlines this way.
QPolygonF Mirrored(const QPolygonF& poly) {
    QPolygonF out;
    for (const QPointF& pt : poly)
        out << QPointF(15.0 - pt.x(), pt.y());
    return out;
}

// Reflects across y = 7.5, so y becomes 15 − y. This turns the up triangle into the down triangle.
QPolygonF Flipped(const QPolygonF& poly) {
    QPolygonF out;
    for (const QPointF& pt : poly)
        out << QPointF(pt.x(), 15.0 - pt.y());
    return out;
}

// Shared outlines: Back/Next and Left/Right draw these and their mirrors, and Up/Down draws the
// triangle and its flip.
const QPolygonF kArrowLeft({{0.5, 7.5}, {7, 1}, {7, 5}, {14.5, 5}, {14.5, 10}, {7, 10}, {7, 14}});
const QPolygonF kTriangleUp({{7.5, 3}, {14, 11.5}, {1, 11.5}});
const QPolygonF kTriangleLeft({{4, 7.5}, {11.5, 1.5}, {11.5, 13.5}});

void DrawOK(QPainter& p) { Tick(p, kGreenDark, 3.0, {2.5, 8}, {6, 11.5}, {13, 3.5}); }

void DrawCancel(QPainter& p) { Cross(p, kRed, 3.0, 3.5, 11.5); }

void DrawOpen(QPainter& p) {
    // A darker back of the folder with a tab, then a lighter front flap slanted over it.
    Shape(p, QPolygonF({{0.5, 2.5}, {5.5, 2.5}, {6.5, 3.5}, {12.5, 3.5}, {12.5, 13.5}, {0.5, 13.5}}), kYellowDark,
          kYellowDark.darker(130));
    Shape(p, QPolygonF({{3.5, 6.5}, {15.5, 6.5}, {12.5, 13.5}, {0.5, 13.5}}), kYellow, kYellowDark);
}

void DrawClose(QPainter& p) {
    // A doorway with the door swung open.
    p.fillRect(QRect(3, 1, 10, 14), kGreyDark);
    p.setPen(Stroke(kBrownDark));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    Shape(p, QPolygonF({{3.5, 1.5}, {9.5, 3.5}, {9.5, 15.5}, {3.5, 14.5}}), kBrown, kBrownDark);
    // The door knob, a 2×2 yellow square.
    p.fillRect(QRect(7, 8, 2, 2), kYellow);
}

void DrawSave(QPainter& p) {
    // A body with its top-right corner clipped, then a white label with a grey line and a grey
    // shutter with a dark slot.
    Shape(p, QPolygonF({{0.5, 0.5}, {13.5, 0.5}, {15.5, 2.5}, {15.5, 15.5}, {0.5, 15.5}}), kBlue, kBlueDark);
    p.fillRect(QRect(3, 1, 10, 6), kWhite);
    p.fillRect(QRect(3, 3, 10, 1), kGrey);
    p.fillRect(QRect(4, 10, 8, 6), kGrey);
    p.fillRect(QRect(9, 11, 2, 4), kGreyDark);
}

void DrawRefresh(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreenDark, 2.0, Qt::SolidLine, Qt::FlatCap));
    const QRectF ring(2.5, 2.5, 11, 11);
    // Angles are in sixteenths of a degree, as QPainter expects. Two 140° arcs starting at 30° and
    // 210° leave two 40° gaps, where the arrow heads are drawn.
    p.drawArc(ring, 30 * 16, 140 * 16);
    p.drawArc(ring, 210 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreenDark);
    p.drawPolygon(QPolygonF({{10, 0.5}, {15, 5.5}, {9, 6.5}}));   // head of the upper arc
    p.drawPolygon(QPolygonF({{6, 15.5}, {1, 10.5}, {7, 9.5}}));   // head of the lower arc
}

void DrawBack(QPainter& p) { Shape(p, kArrowLeft, kGreen, kGreenDark); }
void DrawNext(QPainter& p) { Shape(p, Mirrored(kArrowLeft), kGreen, kGreenDark); }

void DrawYes(QPainter& p) {
    p.setPen(Stroke(kGreenDark));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    Tick(p, kWhite, 2.2, {4, 8}, {6.8, 10.8}, {11.8, 5});
}

void DrawNo(QPainter& p) {
    p.setPen(Stroke(kRedDark));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.fillRect(QRect(4, 7, 8, 2), kWhite);
}

void DrawAdd(QPainter& p) {
    Shape(p, QPolygonF({{5.5, 1.5}, {9.5, 1.5}, {9.5, 5.5}, {13.5, 5.5}, {13.5, 9.5}, {9.5, 9.5}, {9.5, 13.5},
                        {5.5, 13.5}, {5.5, 9.5}, {1.5, 9.5}, {1.5, 5.5}, {5.5, 5.5}}),
          kGreen, kGreenDark);
}

void DrawDelete(QPainter& p) {
    // A waste bin.
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(kGreyDark));
    p.drawRect(QRectF(5.5, 0.5, 4, 2));
    p.fillRect(QRect(2, 3, 12, 2), kGreyDark);
    Shape(p, QPolygonF({{3.5, 5.5}, {12.5, 5.5}, {11.5, 15.5}, {4.5, 15.5}}), kGrey, kGreyDark);
    // Two dark vertical ribs on the bin, at x 6 and x 9.
    for (int x : {6, 9})
        p.fillRect(QRect(x, 7, 1, 7), kGreyDark);
}

void DrawUp(QPainter& p) { Shape(p, kTriangleUp, kBlue, kBlueDark); }
void DrawDown(QPainter& p) { Shape(p, Flipped(kTriangleUp), kBlue, kBlueDark); }

void DrawPrint(QPainter& p) {
    p.setPen(Stroke(kGreyDark));
    p.setBrush(kWhite);
    p.drawRect(QRectF(3.5, 0.5, 8, 6));
    p.setBrush(kGrey);
    p.drawRect(QRectF(0.5, 5.5, 15, 6));
    p.setBrush(kWhite);
    p.drawRect(QRectF(3.5, 9.5, 8, 6));
    p.fillRect(QRect(5, 12, 5, 1), kGrey);
    p.fillRect(QRect(12, 7, 2, 1), kGreen);
}

void DrawSearch(QPainter& p) {
    p.setPen(QPen(kBrownDark, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(QPen(kGreyDark, 1.6));
    p.setBrush(QColor(0xc8, 0xe4, 0xff));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
}

void DrawCheck(QPainter& p) {
    p.setPen(Stroke(kGreyDark));
    p.setBrush(kWhite);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    Tick(p, kGreenDark, 2.2, {4, 7.5}, {6.8, 10.5}, {12, 4.5});
}

void DrawFirst(QPainter& p) {
    // A bar at the left edge, then a triangle pointing at it; DrawLast repeats this mirrored by
    // hand.
    p.fillRect(QRect(2, 2, 2, 12), kBlueDark);
    Shape(p, QPolygonF({{5, 8}, {13.5, 2.5}, {13.5, 13.5}}), kBlue, kBlueDark);
}

void DrawLast(QPainter& p) {
    p.fillRect(QRect(12, 2, 2, 12), kBlueDark);
    Shape(p, QPolygonF({{11, 8}, {2.5, 2.5}, {2.5, 13.5}}), kBlue, kBlueDark);
}

void DrawLeft(QPainter& p) { Shape(p, kTriangleLeft, kBlue, kBlueDark); }
void DrawRight(QPainter& p) { Shape(p, Mirrored(kTriangleLeft), kBlue, kBlueDark); }

void DrawView(QPainter& p) {
    // Two quadratic curves meet at both eye corners. The upper lid's peak at x 8 is at y 0.25·8 +
    // 0.5·(−1.5) + 0.25·8 = 3.25, and the lower lid mirrors it at 12.75.
    QPainterPath eye;
    eye.moveTo(0.5, 8);
    eye.quadTo(8, -1.5, 15.5, 8);
    eye.quadTo(8, 17.5, 0.5, 8);
    p.setPen(Stroke(kGreyDark));
    p.setBrush(kWhite);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // Iris, then pupil, both centred at (8, 8) with no outline.
    p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
}

void DrawEdit(QPainter& p) {
    // A pencil lying from the bottom left to the top right.
    Shape(p, QPolygonF({{4.5, 9.0}, {11.5, 2.0}, {14.0, 4.5}, {7.0, 11.5}}), kYellow, kYellowDark);
    // The eraser end, then the sharpened wood cone, then a dark lead point at the tip.
    Shape(p, QPolygonF({{11.5, 2.0}, {12.8, 0.7}, {15.3, 3.2}, {14.0, 4.5}}), QColor(0xf0, 0x90, 0x90), kRedDark);
    Shape(p, QPolygonF({{4.5, 9.0}, {7.0, 11.5}, {1.5, 14.5}}), QColor(0xf0, 0xd0, 0xa8), kBrownDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreyDark);
    p.drawPolygon(QPolygonF({{1.0, 15.0}, {2.2, 12.4}, {3.6, 13.8}}));
}

using Painter = void (*)(QPainter&);
// Holds the drawers in kKeys order, since Render(i) calls entry i. The shown callers pass only
// 0–22, and there is no bounds check here.
const Painter kPainters[kStandardPictureCount] = {
    DrawOK,    DrawCancel, DrawOpen,  DrawClose, DrawSave,  DrawRefresh, DrawBack,  DrawNext,
    DrawYes,   DrawNo,     DrawAdd,   DrawDelete, DrawUp,   DrawDown,    DrawPrint, DrawSearch,
    DrawCheck, DrawFirst,  DrawLast,  DrawLeft,  DrawRight, DrawView,    DrawEdit,
};

QImage Render(int index) {
    // Premultiplied ARGB, cleared to transparent, so only the painted shapes cover the button
    // face.
    QImage image(kStandardPictureSize, kStandardPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    kPainters[index](painter);
    return image;
}

// The picture list of this thread, filled on first use.
thread_local QHash<QString, QImage> t_pictureList;

}  // namespace

QString StandardPictureKey(int standardPicture) {
    // Picture numbers are 1-based: 0, negative values and anything above 23 return an empty
    // string, and for example 1 gives kKeys[0], "sp_OK".
    if (standardPicture < 1 || standardPicture > kStandardPictureCount)
        return {};
    return QString::fromLatin1(kKeys[standardPicture - 1]);
}

QImage StandardPictureImage(const QString& key) {
    // An empty hash marks first use: a single call renders and stores all 23 pictures. Each thread
    // renders its own set.
    if (t_pictureList.isEmpty()) {
        for (int i = 0; i < kStandardPictureCount; ++i)
            t_pictureList.insert(QString::fromLatin1(kKeys[i]), Render(i));
    }
    // QHash::value returns a null QImage for an absent key. That includes the empty key
    // StandardPictureKey gives for out-of-range numbers.
    return t_pictureList.value(key);
}

}  // namespace vx
