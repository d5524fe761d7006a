#pragma once
// Period texts of the document list and the database period list.
//
// ComposePeriodText(fromTenth, text): looks at three characters of text, from
// the tenth character when fromTenth (database texts "2020 год II квартал")
// or from the first (descriptor period names): "I к" gives the text itself,
// "II " the text + ", полугодие", "III" + ", 9 месяцев", "IV " + ", год";
// anything else the empty text. Comparisons are exact.
//
// DocumentSortKey(year, periodName): the hidden sort key of a list row, the
// year's digits followed by the quarter digit ("I кв" 1 ... "IV кв" 4, any
// other name 0): 2020 and "III кв" give "20203".

#include <QString>
#include <cstdint>

namespace nv {

QString ComposePeriodText(bool fromTenth, const QString& text);
QString DocumentSortKey(int32_t year, const QString& periodName);

}  // namespace nv
