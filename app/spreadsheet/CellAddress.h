#pragma once
// Where a cell is, in the words of messages, and whether a sheet has it.

#include <QString>
#include <cstdint>

namespace nv {

// The size of a sheet; the defaults are the office's (1048576 rows, columns
// A to XFD).
struct SheetLimits {
    int32_t rows = 1048576;
    int32_t columns = 16384;
};

// "C2000000": the column's letters and the row (both 1-based); a column or
// row below 1 is written as a number ("R0C-3").
QString CellAddressText(int32_t row, int32_t column);

// "лист \"Форма1\", ячейка C5"
QString CellPlaceText(const QString& sheet, int32_t row, int32_t column);

// Raises error 1004 naming the sheet and the cell when the sheet has no such
// cell (a row or column below 1 or past the sheet's limits).
void CheckCellAddress(const QString& sheet, int32_t row, int32_t column, const SheetLimits& limits);

}  // namespace nv
