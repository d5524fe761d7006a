#pragma once
// Shortening a single-line text to a width: at the end, or in the middle of a
// path (the part after the last separator is kept as long as possible). The
// mark is the font's ellipsis as Qt draws it ("…", or "..." in a font without
// that character). Both run in time linear in the text's length, so that a
// caption of many thousand characters paints as fast as a short one.

#include "controls/VXExport.h"

#include <QString>

class QFontMetrics;

namespace vx {

VX_EXPORT QString EndEllipsis(const QString& text, const QFontMetrics& metrics, int width);
VX_EXPORT QString PathEllipsis(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace vx
