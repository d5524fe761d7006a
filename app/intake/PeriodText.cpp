/*
 * Builds a period's display text and a list row's hidden sort key from exact, case-sensitive
 * comparisons with period names.
 */
#include "app/intake/PeriodText.h"

namespace nv {

QString ComposePeriodText(bool fromTenth, const QString& text) {
    // Example: fromTenth with "2020 год II квартал" takes the characters at indexes 9 to 11, "II
    // ", so the text gains ", полугодие".
    const QString head = text.mid(fromTenth ? 9 : 0, 3);
    if (head == QStringLiteral("I к"))
        return text;
    if (head == QStringLiteral("II "))
        return text + QStringLiteral(", полугодие");
    if (head == QStringLiteral("III"))
        return text + QStringLiteral(", 9 месяцев");
    if (head == QStringLiteral("IV "))
        return text + QStringLiteral(", год");
    return {};
}

QString DocumentSortKey(int32_t year, const QString& periodName) {
    int quarter = 0;
    if (periodName == QStringLiteral("I кв"))
        quarter = 1;
    else if (periodName == QStringLiteral("II кв"))
        quarter = 2;
    else if (periodName == QStringLiteral("III кв"))
        quarter = 3;
    else if (periodName == QStringLiteral("IV кв"))
        quarter = 4;
    return QString::number(year) + QString::number(quarter);
}

}  // namespace nv
