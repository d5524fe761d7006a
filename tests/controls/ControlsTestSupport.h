#pragma once
// Rendering helpers for the controls' pixel tests. Every test runs at 15 twips
// per pixel with a palette whose 3-D roles all differ (see ControlsTestMain).

#include "controls/OleColor.h"

#include <QImage>
#include <QWidget>

namespace vxtest {

// A colour no control paints: pixels left untouched keep it.
inline const QColor kUntouched(0xff, 0x00, 0xff);

// The widget painted onto the untouched colour, children included, without its
// window background.
inline QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(kUntouched);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QRgb Rgb(vx::OleColor color, const QWidget& widget) {
    return vx::ToQColor(color, widget.palette()).rgb();
}

inline int CountPixels(const QImage& image, QRgb color, QRect area = QRect()) {
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color)
                ++count;
    return count;
}

}  // namespace vxtest
