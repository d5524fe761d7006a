#pragma once
// DLabel's own line breaking: paragraphs at CR LF, CR, LF and an optional
// extra break string, then greedy word filling with the blanks after a word
// kept as its tail (not counted when deciding whether the word fits).

#include "controls/VXExport.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vx {

// Width of a text in the units of the width limit. The breaking measures each
// word and each run of blanks once, and adds them up for a line.
using TextWidthFunction = std::function<qreal(const QString&)>;

VX_EXPORT QStringList BreakLabelLines(const QString& text, int width, const QString& lineBreakChar,
                                      const TextWidthFunction& measure);

// Blank characters of the breaking: space and the no-break space.
inline bool IsLabelBlank(QChar c) { return c == QLatin1Char(' ') || c.unicode() == 160; }

// text without blanks at either end.
VX_EXPORT QString TrimLabelBlanks(const QString& text);

}  // namespace vx
