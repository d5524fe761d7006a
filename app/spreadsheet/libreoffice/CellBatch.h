#pragma once
// Cell assignments waiting to be written into one workbook. Writing each cell
// over the pipe costs several round trips; the workbook collects them and
// writes them all at once, by a small Basic routine run inside the office,
// before anything that could observe the cells (a macro, a save, a sheet
// selection, closing). The routine applies the same rules as a direct write:
// a cell formatted as text keeps the text as it was given.

#include "app/spreadsheet/CellInput.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nv {

struct PendingCell {
    // The kinds the writer routine knows (its aKinds argument).
    enum Kind : int16_t { Empty = 0, Text = 1, Number = 2, Date = 3, Formula = 4, PlainNumber = 5 };

    QString sheet;
    int32_t row = 0;      // 1-based
    int32_t column = 0;   // 1-based
    Kind kind = Empty;
    QString text;         // Text: the text to store; other kinds: the text as given
    double number = 0;
};

// The pending cell for a text assignment (interpreted as CellInput.h says).
PendingCell PendingText(const QString& sheet, int32_t row, int32_t column, const QString& text);
PendingCell PendingNumber(const QString& sheet, int32_t row, int32_t column, double value);

// The Basic module of the writer routine, a function of the module's own name:
//   Function <name>(aSheets, aRows, aCols, aKinds, aTexts, aNumbers, nDateKey) As String
// returning "" or "<index>|<number>: <text> (line n)", index the 0-based
// position of the cell it failed on (-1: before the first cell).
QString CellWriterModuleName();
QString CellWriterSource();

// The writer's failure as a message: the sheet and cell it failed on, then
// the error ("лист \"Форма1\", ячейка C5: 1: …").
QString CellWriterFailureText(const std::vector<PendingCell>& cells, const QString& failure);

}  // namespace nv
