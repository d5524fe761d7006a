/*
 * Turns a 1-based row and column into the letter-and-number address used in messages. It raises
 * error 1004 when an address falls outside a sheet's limits, naming the sheet and the cell in the
 * text.
 */
#include "app/spreadsheet/CellAddress.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "common/ErrorInfo.h"

namespace nv {

QString CellAddressText(int32_t row, int32_t column) {
    if (row < 1 || column < 1)
        return QStringLiteral("R%1C%2").arg(row).arg(column);
    QString letters;
    // Base 26 with no zero digit: column 28 yields "B" ((28 - 1) % 26 = 1), then rest (28 - 1) /
    // 26 = 1 yields "A", giving "AB".
    for (int64_t rest = column; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + static_cast<char16_t>((rest - 1) % 26)));
    return letters + QString::number(row);
}

QString CellPlaceText(const QString& sheet, int32_t row, int32_t column) {
    return QStringLiteral("лист \"%1\", ячейка %2").arg(sheet, CellAddressText(row, column));
}

void CheckCellAddress(const QString& sheet, int32_t row, int32_t column, const SheetLimits& limits) {
    if (row < 1 || column < 1 || row > limits.rows || column > limits.columns)
        RaiseError(err::SpreadsheetOperationFailed,
                   QStringLiteral("Неверный адрес ячейки: ") + CellPlaceText(sheet, row, column) +
                       QStringLiteral(" (на листе %1 строк и %2 столбцов)").arg(limits.rows).arg(limits.columns));
}

}  // namespace nv
