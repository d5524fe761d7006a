#pragma once
// Shortening a single-line text to a width: at the end, or in the middle of a
// path (the part after the last separator is kept as long as possible).

#include "controls/VXExport.h"

#include <QString>

class QFontMetrics;

namespace vx {

VX_EXPORT QString EndEllipsis(const QString& text, const QFontMetrics& metrics, int width);
VX_EXPORT QString PathEllipsis(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace vx
