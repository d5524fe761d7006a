/*
 * Forwards cell assignments and sheet selection to the virtual members the backends implement.
 */
#include "app/spreadsheet/SpreadsheetApplication.h"

namespace nv {

void CellAssignment::operator=(const QString& text) { sheet_.SetCellText(row_, column_, text); }

void CellAssignment::operator=(double value) { sheet_.SetCellNumber(row_, column_, value); }

void SheetSelector::Select() { app_.SelectSheet(name_); }

}  // namespace nv
