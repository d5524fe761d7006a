// The summation table's filter language on arbitrary text. The first line of
// the input is the filter; every further line is a row whose fields are
// separated by tabs (missing fields are empty, extra ones are dropped).
#include "FuzzSupport.h"

#include "app/analysis/SumTable.h"

using nv::SumTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Utf8(data, size);
    const QStringList lines = text.split(u'\n');
    const QStringList columns = {QStringLiteral("kod_dohod"), QStringLiteral("sum_dohod"), QStringLiteral("Код вычета")};

    SumTable table(columns);
    for (qsizetype i = 1; i < lines.size() && i < 64; ++i) {
        QStringList fields = lines[i].split(u'\t');
        while (fields.size() < columns.size())
            fields.append(QString());
        fields = fields.mid(0, columns.size());
        try {
            table.AddRow(fields);
        } catch (...) {
            // A field longer than a table column holds is refused (error 13).
        }
    }
    const int allRows = table.VisibleCount();

    if (!table.SetFilter(lines.front())) {
        fuzz::Check(table.VisibleCount() == allRows, "a refused filter changed the table");
        return 0;
    }
    const int visible = table.VisibleCount();
    fuzz::Check(visible >= 0 && visible <= allRows, "more rows pass than the table has");
    for (const QString& column : columns)
        fuzz::Check(table.VisibleValues(column).size() == visible, "values of a column and the count of rows disagree");
    return 0;
}
