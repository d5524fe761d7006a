#include "controls/TextEllipsis.h"

#include <QFontMetrics>

namespace vx {

namespace {
const QString kEllipsis = QStringLiteral("...");
}

QString EndEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString candidate = text.left(keep) + kEllipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return kEllipsis;
}

QString PathEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    if (separator < 0) {
        // No path: shorten in the middle.
        for (qsizetype cut = 1; cut < text.size(); ++cut) {
            const qsizetype head = (text.size() - cut) / 2;
            const QString candidate = text.left(head) + kEllipsis + text.mid(head + cut);
            if (metrics.horizontalAdvance(candidate) <= width)
                return candidate;
        }
        return kEllipsis;
    }
    const QString tail = text.mid(separator);
    // Shorten the folder part from its end, keeping the file name.
    for (qsizetype keep = separator - 1; keep >= 0; --keep) {
        const QString candidate = text.left(keep) + kEllipsis + tail;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Even the file name does not fit: it is shortened at its end.
    return EndEllipsis(kEllipsis + tail, metrics, width);
}

}  // namespace vx
