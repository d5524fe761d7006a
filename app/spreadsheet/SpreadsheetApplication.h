#pragma once
// The spreadsheet application the analysis drives: the members the workbook
// generation and the value transfer rely on, named as the automation object
// names them. The LibreOffice backend (libreoffice/) is the product; the
// in-memory backend (memory/) serves fast unit tests of the transfer rules.
//
// Every member that fails raises a VbError: a missing worksheet error 9
// ("Subscript out of range"), a failing spreadsheet operation error 1004, an
// office process that died or did not answer in time error 462.

#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

// File formats of SaveAs.
namespace xl {
constexpr int32_t xlCSV = 6;                           // CSV of the active sheet
constexpr int32_t xlWebArchive = 45;                   // single-file web page (MHTML)
constexpr int32_t xlOpenXMLWorkbookMacroEnabled = 52;  // .xlsm
constexpr int32_t xlPDF = 57;                          // the printed pages as PDF (the sheets the template prints)
}  // namespace xl

namespace err {
constexpr int32_t SpreadsheetOperationFailed = 1004;   // "Application-defined or object-defined error"
constexpr int32_t SpreadsheetUnavailable = 462;        // the office process is gone or hung
}  // namespace err

class Worksheet;

// Cells(row, column) on the left of an assignment.
class CellAssignment {
public:
    CellAssignment(Worksheet& sheet, int32_t row, int32_t column) : sheet_(sheet), row_(row), column_(column) {}
    // Value assignment of a text: numbers, dates and formulas in it are
    // recognised, except in a cell formatted as text (see CellInput.h).
    void operator=(const QString& text);
    // A number.
    void operator=(double value);

private:
    Worksheet& sheet_;
    int32_t row_;
    int32_t column_;
};

class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual QString Name() const = 0;
    // row and column are 1-based (row 1, column 1 = A1).
    virtual void SetCellText(int32_t row, int32_t column, const QString& text) = 0;
    virtual void SetCellNumber(int32_t row, int32_t column, double value) = 0;

    CellAssignment Cells(int32_t row, int32_t column) { return CellAssignment(*this, row, column); }
};
using WorksheetRef = std::shared_ptr<Worksheet>;

class Workbook {
public:
    virtual ~Workbook() = default;
    // The worksheet of that name; error 9 when the workbook has none.
    virtual WorksheetRef Worksheets(const QString& name) = 0;
    // Saves a copy in the format (xl::); the workbook stays open. An existing
    // file of that name is replaced; CreateBackup keeps the old one as .bak.
    virtual void SaveAs(const QString& FileName, int32_t FileFormat, bool CreateBackup) = 0;
    // False once the workbook has changes that were not saved.
    virtual bool saved() const = 0;
    virtual void setSaved(bool value) = 0;
    virtual void Close() = 0;
};
using WorkbookRef = std::shared_ptr<Workbook>;

class WorkbookCollection {
public:
    virtual ~WorkbookCollection() = default;
    // Opens a workbook file with its macros allowed; error 1004 when it does not open.
    virtual WorkbookRef Open(const QString& fileName) = 0;
    // Closes every open workbook without saving.
    virtual void Close() = 0;
};

class SpreadsheetApplication;

// Sheets(name) of the application: the sheet of the active workbook.
class SheetSelector {
public:
    SheetSelector(SpreadsheetApplication& app, QString name) : app_(app), name_(std::move(name)) {}
    // Makes it the active sheet; error 9 when the active workbook has none.
    void Select();

private:
    SpreadsheetApplication& app_;
    QString name_;
};

class SpreadsheetApplication {
public:
    virtual ~SpreadsheetApplication() = default;

    virtual WorkbookCollection& Workbooks() = 0;

    // Runs a macro of the active workbook. macroName is a bare macro name
    // (looked up in the workbook's Basic modules, library "Standard" first),
    // "Module.Macro" or "Library.Module.Macro"; a "Book!" prefix is ignored.
    virtual void Run(const QString& macroName) = 0;

    SheetSelector Sheets(const QString& name) { return SheetSelector(*this, name); }
    virtual void SelectSheet(const QString& name) = 0;

    virtual bool Visible() const = 0;
    virtual void setVisible(bool value) = 0;
    // Puts the application's main window on top without moving or resizing it.
    virtual void BringToFront() = 0;

    // Ends the application; its open workbooks are closed without saving.
    virtual void quit() = 0;
};
using SpreadsheetApplicationRef = std::shared_ptr<SpreadsheetApplication>;

}  // namespace nv
