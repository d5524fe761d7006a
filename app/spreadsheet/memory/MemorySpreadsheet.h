#pragma once
// An in-memory spreadsheet application for fast unit tests of the value
// transfer and the workbook generation. Workbooks are opened from contents the
// test registers under a file name; cells keep what an assignment stores
// (interpreted as CellInput.h says); macros are test functions; SaveAs records
// each save and writes a placeholder file holding the active sheet's name.

#include "app/spreadsheet/CellAddress.h"
#include "app/spreadsheet/CellInput.h"
#include "app/spreadsheet/SpreadsheetApplication.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace nv {

struct MemoryCell {
    CellInput::Kind kind = CellInput::Kind::Empty;
    QString text;        // Text, Formula
    double number = 0;   // Number, Date
};

struct MemorySheetContent {
    QString name;
    std::map<std::pair<int32_t, int32_t>, MemoryCell> cells;     // (row, column)
    QSet<QPair<int32_t, int32_t>> textFormatted;                  // cells formatted as text
    SheetLimits limits;                                           // a cell outside is refused (1004)
};

struct MemoryWorkbookContent {
    QList<MemorySheetContent> sheets;
    int activeSheet = 0;   // 0-based

    // A content with empty sheets of those names.
    static MemoryWorkbookContent WithSheets(const QStringList& names);
    MemorySheetContent* Sheet(const QString& name);
    const MemorySheetContent* Sheet(const QString& name) const;
};

struct MemorySave {
    QString FileName;
    int32_t FileFormat = 0;
    bool CreateBackup = false;
    QString ActiveSheet;   // the sheet that was active at the save
};

class MemorySpreadsheetApplication;

class MemoryWorkbook : public Workbook, public std::enable_shared_from_this<MemoryWorkbook> {
public:
    MemoryWorkbook(MemorySpreadsheetApplication& app, QString fileName, MemoryWorkbookContent content);

    WorksheetRef Worksheets(const QString& name) override;
    void SaveAs(const QString& FileName, int32_t FileFormat, bool CreateBackup) override;
    bool saved() const override { return saved_; }
    void setSaved(bool value) override { saved_ = value; }
    void Close() override;

    const QString& FileName() const { return fileName_; }
    MemoryWorkbookContent& Content() { return content_; }
    bool IsOpen() const { return open_; }
    void MarkChanged() { saved_ = false; }

private:
    MemorySpreadsheetApplication& app_;
    QString fileName_;
    MemoryWorkbookContent content_;
    bool saved_ = true;
    bool open_ = true;
};

class MemorySpreadsheetApplication : public SpreadsheetApplication, private WorkbookCollection {
public:
    using Macro = std::function<void(MemoryWorkbook&)>;

    // What Workbooks.Open(fileName) opens.
    void RegisterWorkbook(const QString& fileName, MemoryWorkbookContent content);
    // What Workbooks.Open opens for any other file that exists on disk.
    void RegisterDefaultWorkbook(MemoryWorkbookContent content) { default_ = std::move(content); }
    // What Run(name) does; name as Run receives it.
    void RegisterMacro(const QString& name, Macro macro);

    WorkbookCollection& Workbooks() override { return *this; }
    void Run(const QString& macroName) override;
    void SelectSheet(const QString& name) override;
    bool Visible() const override { return visible_; }
    void setVisible(bool value) override { visible_ = value; }
    void BringToFront() override { ++BroughtToFront; }
    void quit() override;

    // The most recently opened workbook that is still open.
    std::shared_ptr<MemoryWorkbook> ActiveWorkbook() const;
    // Every workbook opened so far (open or closed), in order.
    const QList<std::shared_ptr<MemoryWorkbook>>& Opened() const { return opened_; }

    QList<MemorySave> Saves;
    QStringList MacrosRun;
    int BroughtToFront = 0;
    bool Quit = false;

private:
    WorkbookRef Open(const QString& fileName) override;
    void Close() override;

    QMap<QString, MemoryWorkbookContent> registered_;
    std::optional<MemoryWorkbookContent> default_;
    QMap<QString, Macro> macros_;
    QList<std::shared_ptr<MemoryWorkbook>> opened_;
    bool visible_ = false;
};

}  // namespace nv
