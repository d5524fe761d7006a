#pragma once
// The main window's logic, without any widget: the state the window owns
// (intake, analysis, the shell's own flags, the enabled states of its
// controls), the start-up sequence that ends by acting on the command line —
// opening a report, or running a whole analysis unattended ("/f ", "/c ") —
// and every event the window forwards: tab and regime changes, the search
// box, the keys, the commands and the exit question. Start-up and the
// command line are in AtrevoShell.cpp, tabs and regimes in ModeWorkflow.cpp,
// the commands, keys and search box in WindowCommands.cpp.
//
// The accounting database is optional: when its block fails (rows D1 to D4)
// the message is shown (printed in unattended runs), filling from the
// database stays disabled and start-up goes on with the descriptor and the
// command line, so batch runs work on machines without it.

#include "app/analysis/AnalysisState.h"
#include "app/intake/IntakeState.h"
#include "app/shell/AccountingSource.h"
#include "app/shell/CommandLine.h"
#include "app/shell/SearchBox.h"
#include "app/shell/WindowView.h"

#include <QString>
#include <functional>
#include <memory>

namespace nv {

// How the process ends; a batch user relies on it.
enum class ExitStatus : int {
    Ok = 0,              // done; for "/c " the output files were written
    RunFailed = 1,       // the analysis reported a failure or wrote no output
    BadCommandLine = 2,  // C1, C2
    InputRefused = 3,    // C3, C4
    NoDescriptor = 4,    // S1, S2
    StartupFailed = 5,   // the working folder could not be prepared, or another start-up error
};

// Keys the window hands to the logic while List1, List2, ListView1 or
// SSTab1 has the focus (their codes as the window's key events number them).
namespace key {
constexpr int Escape = 27;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F8 = 119;
constexpr int Enter = 13;
}  // namespace key

// The main window without widgets: its state, start-up, and every event the
// window forwards. The Qt window (app/ui) shows this state and reads it back
// after each call; batch runs use it without any window.
class AtrevoShell : public AccountingHost {
public:
    AtrevoShell();
    ~AtrevoShell() override;

    // Runs start-up for the command line (the arguments after the program
    // name, as one text). Returns when start-up is over: batch runs are then
    // finished (quit_ set).
    void Startup(const QString& commandLine);

    ExitStatus Status() const { return status_; }

    IntakeState Intake;
    AnalysisState Analysis;

    // Main-window flags.
    bool quit_ = false;
    bool res_form = false;
    QString CommandLine;
    bool SuppressListEvents = false;
    bool TabChangeInProgress = true;
    bool AccountingAvailable = false;   // the database block started (Ready)
    QString StatusText;
    QString Caption;

    // Controls of the window that the logic decides about.
    int SSTab1 = 0;                      // 0 "Финансовый анализ", 1 "Оценка рисков ВНП"
    SearchBox Text1;
    bool DButton9Enabled = false;        // "Искать"
    bool dbutton4Enabled = false;        // "Заполнить документами из NorvikW"
    bool PeriodControlsEnabled = false;  // Frame1, List1, "Все", "Отмена", "за год"
    QString Label4;

    // The accounting database (nullptr: files only). Not owned; outlives the shell.
    AccountingSource* Accounting = nullptr;
    // The window showing this logic (nullptr: none, as in batch runs). Not owned.
    WindowView* View = nullptr;

    // The accounting block of start-up. Default: Accounting->Start, or, with
    // no database module, whether the product is installed at all.
    std::function<AccountingStart(AtrevoShell&)> StartAccounting;

    // How the spreadsheet application of a run is made (default: LibreOffice
    // Calc, headless when no window can be shown). Tests put the in-memory one here.
    std::function<SpreadsheetApplicationRef(const AnalysisState&)> CreateSpreadsheet;

    // --- Events the window forwards ---------------------------------------
    // SSTab1 now shows `tab` (by the user or the program): the tab change
    // handling with FrmChTab; the tab may be set back.
    void SetTab(int tab);
    // Mouse down on Option1..3 (1 "Общий режим", 2 "УСН", 3 "ЕНВД"): asks
    // before the listed documents go, then selects the option.
    void OptionPressed(int option);
    // The option becomes selected (by the user or the program): the regime change.
    void SelectRegime(int option);
    int SelectedOption() const;
    void ClearDocumentList();

    // Text1: a click, a typed change of its text, a key press (Enter, Esc),
    // the focus leaving it; DButton9 "Искать".
    void Text1Click();
    void Text1Edited(const QString& text);
    void Text1KeyPress(int character);
    void Text1LostFocus();
    void DButton9Click();

    // A key pressed while List1, List2, ListView1 or SSTab1 has the focus.
    void KeyDown(int keyCode);

    // The commands.
    void AddFiles();          // DButton5(0) "Добавить из файла"
    void RemoveDocument();    // DButton5(1) "Удалить"
    void Run();               // DButton5(2) "Выполнить"
    void Fill();              // dbutton4 "Заполнить документами из NorvikW"
    void Preview();           // DButton8 "Просмотреть"
    void SelectDocument(int row);   // a row of ListView1 was clicked (-1: none)
    void ChooseTaxpayer(int row);   // a row of List2 was clicked
    void TickPeriod(int row, bool ticked);
    void PeriodButton(int button);  // 2 "Все", 3 "Отмена", 7 "за год"

    // The window is asked to close ("Выход", Esc, its close box): the exit
    // question unless quit_ is set. True when it may close; the references
    // of the last run are then released (the office stays open).
    bool QueryUnload();

    // AccountingHost
    IntakeState& WindowIntake() override { return Intake; }
    int SelectedTab() const override { return SSTab1; }
    int SelectedRegime() const override { return SelectedOption(); }
    void SetStatusText(const QString& text) override { StatusText = text; }
    void SetFillEnabled(bool enabled) override { dbutton4Enabled = enabled; }
    bool FillEnabled() const override { return dbutton4Enabled; }
    void SetPeriodControlsEnabled(bool enabled) override { PeriodControlsEnabled = enabled; }
    void ShowBusy(const QString& label, int minimum, int maximum) override;
    void SetBusyProgress(int value) override;
    void HideBusy() override;
    void FocusTabs() override;

private:
    void ActOnCommandLine();
    void RunBatch(const ParsedCommandLine& parsed);
    void Fail(const QString& text, int flags, const QString& title, ExitStatus status);
    void ReportAccountingFailure(AccountingStart failure);
    void TabChanged(int previousTab);
    bool CurrentModeHoldsData(int newTab) const;
    void ReloadDescriptorForMode();
    QString ModeSuffix() const;
    void RunAnalysisAndTellWhereTheResultIs();
    void SyncTaxpayerCount();

    ExitStatus status_ = ExitStatus::Ok;
    SpreadsheetApplicationRef lastSpreadsheet_;   // of the run under way
};

AccountingStart DefaultAccountingStart(AtrevoShell& shell);

// The window caption with this build's version ("Norvik: Финансовый Анализ.
// Версия 2.<major>.<minor>. Сборка <revision>").
QString ProgramCaption();

}  // namespace nv
