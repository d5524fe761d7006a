#pragma once
// Splitting the list texts of descriptor attributes: at every separator, no
// trimming, and an empty text gives no items at all (";" gives two empty ones).

#include <QString>
#include <QStringList>

namespace nv {

inline QStringList SplitList(const QString& text, QChar separator) {
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

}  // namespace nv
