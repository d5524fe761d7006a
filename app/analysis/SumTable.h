#pragma once
// SumTable: the small in-memory table one summation builds and drops. Its
// columns hold text of up to 255 characters; a row filter in the recordset
// filter syntax selects the rows that are summed:
//
//   filter     := clause { ("AND" | "OR") clause }      AND binds tighter than OR
//   clause     := "(" filter ")" | column operator value
//   column     := name | "[" name "]"                    one of the table's columns
//   operator   := "=" | "<>" | "<" | ">" | "<=" | ">=" | "LIKE"
//   value      := 'text' (a quote inside doubled) | "text" | number
//
// Comparisons are on text, without regard to case; LIKE takes "*" and "%"
// for any run of characters and "_" for one. Keywords are not case-sensitive.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace nv {

class SumTable {
public:
    explicit SumTable(QStringList columns);

    const QStringList& Columns() const { return columns_; }

    // Appends a row (one text per column, in column order). A text longer
    // than 255 characters raises error 13, as the table's text fields refuse it.
    void AddRow(const QStringList& values);

    // Applies a row filter; false (the table unchanged) when the text cannot
    // be parsed or names a column the table does not have.
    bool SetFilter(const QString& filter);

    // The rows that pass the filter (all rows without one).
    int VisibleCount() const;
    // The text of column in every row that passes, in row order.
    QStringList VisibleValues(const QString& column) const;

    struct Condition;

private:
    QStringList columns_;
    std::vector<QStringList> rows_;
    std::shared_ptr<Condition> filter_;
};

}  // namespace nv
