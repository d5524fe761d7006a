#include "controls/TextEllipsis.h"

#include <QFontMetrics>
#include <algorithm>

namespace vx {

namespace {

// Qt's elision lays the text out once and walks its glyphs: linear in the
// text's length (a loop that measures ever shorter prefixes is quadratic).
QString Elided(const QString& text, const QFontMetrics& metrics, Qt::TextElideMode mode, int width) {
    return metrics.elidedText(text, mode, std::max(width, 0));
}

// The mark Qt's elision puts in: the ellipsis character where the font has it.
QString EllipsisMark(const QFontMetrics& metrics) {
    const QChar ellipsis(0x2026);
    return metrics.inFont(ellipsis) ? QString(ellipsis) : QStringLiteral("...");
}

}  // namespace

QString EndEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    return Elided(text, metrics, Qt::ElideRight, width);
}

QString PathEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    if (separator < 0)
        return Elided(text, metrics, Qt::ElideMiddle, width);   // no path: shortened in the middle
    // Shorten the folder part from its end, keeping the file name with its
    // separator; when even that does not fit, it is shortened at its end.
    const QString tail = text.mid(separator);
    const QString folder = Elided(text.left(separator), metrics, Qt::ElideRight,
                                  width - metrics.horizontalAdvance(tail));
    const QString shortened = folder + tail;
    if (!folder.isEmpty() && metrics.horizontalAdvance(shortened) <= width)
        return shortened;
    return Elided(EllipsisMark(metrics) + tail, metrics, Qt::ElideRight, width);
}

}  // namespace vx
