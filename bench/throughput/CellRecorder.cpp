/*
 * Records every cell an analysis run writes instead of writing it. A stub spreadsheet chain
 * (application, workbook collection, workbook, worksheet) shares one vector by reference; each
 * SetCellText or SetCellNumber appends a RecordedCell, and the other calls do nothing. RecordCells
 * owns that vector. It installs a UI that answers OK to every message box, makes accounting start
 * report Ready, and points the shell's spreadsheet factory at the recorder. It then runs Startup
 * with "/c csv" arguments and restores the previous UI.
 */
#include "CellRecorder.h"

#include "app/shell/AtrevoShell.h"
#include "app/shell/CommandLine.h"
#include "common/Ui.h"

#include <memory>

namespace bench {

namespace {

using namespace nv;

class RecordingSheet : public Worksheet {
public:
    RecordingSheet(QString name, std::vector<RecordedCell>& cells) : name_(std::move(name)), cells_(cells) {}
    QString Name() const override { return name_; }
    // Every assignment is appended in call order; a cell written twice appears twice.
    void SetCellText(int32_t row, int32_t column, const QString& text) override {
        cells_.push_back({name_, row, column, true, text, 0});
    }
    void SetCellNumber(int32_t row, int32_t column, double value) override {
        cells_.push_back({name_, row, column, false, QString(), value});
    }

private:
    QString name_;
    // A reference into the caller's vector; no object in this chain may outlive RecordCells.
    std::vector<RecordedCell>& cells_;
};

class RecordingBook : public Workbook {
public:
    explicit RecordingBook(std::vector<RecordedCell>& cells) : cells_(cells) {}
    // A new sheet object is made for every lookup, but all of them append to the same vector under
    // the requested name.
    WorksheetRef Worksheets(const QString& name) override { return std::make_shared<RecordingSheet>(name, cells_); }
    void SaveAs(const QString&, int32_t, bool) override {}
    // Reporting the book as saved means no save state is ever pending.
    bool saved() const override { return true; }
    void setSaved(bool) override {}
    void Close() override {}

private:
    std::vector<RecordedCell>& cells_;
};

class RecordingBooks : public WorkbookCollection {
public:
    explicit RecordingBooks(std::vector<RecordedCell>& cells) : cells_(cells) {}
    WorkbookRef Open(const QString&) override { return std::make_shared<RecordingBook>(cells_); }
    void Close() override {}

private:
    std::vector<RecordedCell>& cells_;
};

class RecordingApplication : public SpreadsheetApplication {
public:
    explicit RecordingApplication(std::vector<RecordedCell>& cells) : books_(cells) {}
    WorkbookCollection& Workbooks() override { return books_; }
    void Run(const QString&) override {}
    void SelectSheet(const QString&) override {}
    bool Visible() const override { return false; }
    void setVisible(bool) override {}
    void BringToFront() override {}
    void quit() override {}

private:
    RecordingBooks books_;
};

class SilentUi : public ConsoleUi {
public:
    int MsgBox(const QString&, int, const QString&) override { return mb::AnswerOK; }
};

}  // namespace

std::vector<RecordedCell> RecordCells(const QString& report, const QString& scratchFolder) {
    std::vector<RecordedCell> cells;
    SilentUi ui;
    Ui* previous = SetCurrentUi(&ui);
    AtrevoShell shell;
    shell.StartAccounting = [](AtrevoShell&) { return AccountingStart::Ready; };
    // The factory captures cells by reference, so every application it creates writes into this
    // call's vector.
    shell.Analysis.CreateSpreadsheetApplication = [&cells](const AnalysisState&) {
        return std::make_shared<RecordingApplication>(cells);
    };
    // The arguments form the same "/c csv report folder" command line a process run would get.
    shell.Startup(CommandLineText({QStringLiteral("/c"), QStringLiteral("csv"), report, scratchFolder}));
    // The previous UI is put back only after Startup returns, so message boxes during the run go
    // to the silent one.
    SetCurrentUi(previous);
    return cells;
}

}  // namespace bench
