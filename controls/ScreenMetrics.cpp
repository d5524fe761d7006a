/*
 * Converts twips to screen pixels. The primary screen's logical DPI is read once per thread into
 * thread-local caches, and SetTwipsPerPixel can overwrite those caches.
 */
#include "controls/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vx {

namespace {

// Zero means not yet read. Any value below 1 makes the getter read the screen again.
thread_local int t_twipsPerPixelX = 0;
thread_local int t_twipsPerPixelY = 0;

// 1440 twips make an inch; the screen reports its logical dots per inch.
int ReadTwipsPerPixel(bool horizontal) {
    // Without a QGuiApplication there is no screen to ask, and 96 DPI is assumed.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen == nullptr ? 96.0
                       : horizontal      ? screen->logicalDotsPerInchX()
                                         : screen->logicalDotsPerInchY();
    if (dpi <= 0)
        return 15;
    // At 96 DPI 1440/96 gives 15, and at 144 DPI it gives 10. Above 2880 DPI the result rounds to
    // 0, so it is raised to 1 to keep the pixel divisions valid.
    const int twips = static_cast<int>(std::lround(1440.0 / dpi));
    return twips < 1 ? 1 : twips;
}

}  // namespace

int TwipsPerPixelX() {
    if (t_twipsPerPixelX < 1)
        t_twipsPerPixelX = ReadTwipsPerPixel(true);
    return t_twipsPerPixelX;
}

int TwipsPerPixelY() {
    if (t_twipsPerPixelY < 1)
        t_twipsPerPixelY = ReadTwipsPerPixel(false);
    return t_twipsPerPixelY;
}

void SetTwipsPerPixel(int x, int y) {
    t_twipsPerPixelX = x;
    t_twipsPerPixelY = y;
}

}  // namespace vx
