#pragma once
// Colours as the forms store them: an OLE colour is either 0x00BBGGRR or, with
// the high bit set, 0x80000000 + the index of a system colour, which is taken
// from the palette role that plays the same part.

#include "controls/VXExport.h"

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vx {

using OleColor = uint32_t;

namespace syscolor {
constexpr OleColor Highlight = 0x8000000D;
constexpr OleColor HighlightText = 0x8000000E;
constexpr OleColor ButtonFace = 0x8000000F;
constexpr OleColor ButtonShadow = 0x80000010;
constexpr OleColor GrayText = 0x80000011;
constexpr OleColor ButtonText = 0x80000012;
constexpr OleColor Highlight3D = 0x80000014;
constexpr OleColor DarkShadow3D = 0x80000015;
constexpr OleColor Light3D = 0x80000016;
}  // namespace syscolor

// The colour to draw with; system colours come from palette (the application's
// palette when none is given).
VX_EXPORT QColor ToQColor(OleColor color, const QPalette& palette);
VX_EXPORT QColor ToQColor(OleColor color);

// The OLE colour of an RGB colour (no system index).
VX_EXPORT OleColor FromQColor(const QColor& color);

}  // namespace vx
