/*
 * Builds the cell records a workbook queues, the Basic routine that writes a whole batch inside
 * the office, and the message for that routine's failure. The numbers of PendingCell's kinds are
 * the values the routine branches on, so the enum and the Basic text must change together.
 */
#include "app/spreadsheet/libreoffice/CellBatch.h"

#include "app/spreadsheet/CellAddress.h"

namespace nv {

PendingCell PendingText(const QString& sheet, int32_t row, int32_t column, const QString& text) {
    const CellInput input = InterpretCellInput(text);
    // text starts as the text as given, so Number, Date and Formula cells still carry it for a
    // cell formatted as text. Only Text replaces it with the interpreted text, which has no
    // leading apostrophe.
    PendingCell cell{sheet, row, column, PendingCell::Empty, text, input.number};
    switch (input.kind) {
    case CellInput::Kind::Empty:
        cell.kind = PendingCell::Empty;
        break;
    case CellInput::Kind::Text:
        cell.kind = PendingCell::Text;
        cell.text = input.text;
        break;
    case CellInput::Kind::Number:
        cell.kind = PendingCell::Number;
        break;
    case CellInput::Kind::Date:
        cell.kind = PendingCell::Date;
        break;
    case CellInput::Kind::Formula:
        cell.kind = PendingCell::Formula;
        break;
    }
    return cell;
}

PendingCell PendingNumber(const QString& sheet, int32_t row, int32_t column, double value) {
    // PlainNumber (5) is written with setValue whatever the cell's format, unlike a number parsed
    // from text.
    return PendingCell{sheet, row, column, PendingCell::PlainNumber, QString(), value};
}

QString CellWriterFailureText(const std::vector<PendingCell>& cells, const QString& failure) {
    const qsizetype bar = failure.indexOf(QLatin1Char('|'));
    bool numeric = false;
    // The part before '|' is the failing index. "3|1: …" with four or more cells names cell 3,
    // while "-1|…" or a failure without '|' returns the error alone.
    const int index = bar < 0 ? -1 : failure.left(bar).trimmed().toInt(&numeric);
    const QString error = bar < 0 ? failure : failure.mid(bar + 1);
    if (!numeric || index < 0 || static_cast<size_t>(index) >= cells.size())
        return error;
    const PendingCell& cell = cells[static_cast<size_t>(index)];
    return CellPlaceText(cell.sheet, cell.row, cell.column) + QStringLiteral(": ") + error;
}

QString CellWriterModuleName() { return QStringLiteral("NV_Atrevo_CellWriter"); }

// The routine caches the current sheet, starting from Chr(1) so that the first cell fetches its
// sheet, and turns 1-based rows and columns into 0-based positions. Kinds 2 to 4 check the cell's
// format type: a text format stores the given text, and a date in a cell without a date type gets
// nDateKey. Because i starts at -1, any failure is tagged with the index of the cell being
// written.
QString CellWriterSource() {
    // NumberFormat types: TEXT = 256, DATE = 2.
    return QStringLiteral(
               "Function %1(aSheets, aRows, aCols, aKinds, aTexts, aNumbers, nDateKey) As String\n"
               "  On Error GoTo Failed\n"
               "  Dim i As Long, nKind As Integer, nType As Integer\n"
               "  Dim oSheets As Object, oSheet As Object, oCell As Object, oFormats As Object, sSheet As String\n"
               "  i = -1\n"
               "  oSheets = ThisComponent.getSheets()\n"
               "  oFormats = ThisComponent.getNumberFormats()\n"
               "  sSheet = Chr(1)\n"
               "  For i = LBound(aRows) To UBound(aRows)\n"
               "    If aSheets(i) <> sSheet Then\n"
               "      oSheet = oSheets.getByName(aSheets(i))\n"
               "      sSheet = aSheets(i)\n"
               "    End If\n"
               "    oCell = oSheet.getCellByPosition(aCols(i) - 1, aRows(i) - 1)\n"
               "    nKind = aKinds(i)\n"
               "    If nKind = 0 Then\n"
               "      oCell.setFormula(\"\")\n"
               "    ElseIf nKind = 1 Then\n"
               "      oCell.setString(aTexts(i))\n"
               "    ElseIf nKind = 5 Then\n"
               "      oCell.setValue(aNumbers(i))\n"
               "    Else\n"
               "      nType = oFormats.getByKey(oCell.NumberFormat).Type\n"
               "      If (nType And 256) <> 0 Then\n"
               "        oCell.setString(aTexts(i))\n"
               "      ElseIf nKind = 2 Then\n"
               "        oCell.setValue(aNumbers(i))\n"
               "      ElseIf nKind = 3 Then\n"
               "        oCell.setValue(aNumbers(i))\n"
               "        If (nType And 2) = 0 Then oCell.NumberFormat = nDateKey\n"
               "      Else\n"
               "        oCell.setFormula(aTexts(i))\n"
               "      End If\n"
               "    End If\n"
               "  Next i\n"
               "  %1 = \"\"\n"
               "  Exit Function\n"
               "Failed:\n"
               "  %1 = i & \"|\" & Err & \": \" & Error$ & \" (line \" & Erl & \")\"\n"
               "End Function\n")
        .arg(CellWriterModuleName());
}

}  // namespace nv
