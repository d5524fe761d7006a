#pragma once
// Twips per pixel of the screen, read once per thread. The controls keep their
// geometry in twips (1/1440 inch), as the forms that host them store it.

#include "controls/VXExport.h"

namespace vx {

// The screen's twips per pixel, rounded to an integer; read on the first call
// of the thread, the stored value returned afterwards.
VX_EXPORT int TwipsPerPixelX();
VX_EXPORT int TwipsPerPixelY();

// Stores the values for this thread as if they had been read from the screen
// (fixed metrics for rendering tests and screenshots). Values below 1 make the
// next call read the screen again.
VX_EXPORT void SetTwipsPerPixel(int x, int y);

// Whole pixels of a twips value (integer division, as the drawing converts).
inline int PixelsX(int twips) { return twips / TwipsPerPixelX(); }
inline int PixelsY(int twips) { return twips / TwipsPerPixelY(); }

}  // namespace vx
