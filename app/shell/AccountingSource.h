#pragma once
// The accounting database as the main window sees it: the taxpayer search
// (Text1, DButton9, List2), the reporting periods (List1 and the period
// buttons "Все", "Отмена", "за год"), the fill of the document list from the
// database (dbutton4, F8 on the financial tab) and the printed-form preview
// (DButton8). The window logic (AtrevoShell) calls these operations; the
// database module implements them. Nothing here knows about widgets: the
// lists are Qt item models that the window shows as they are, and whatever
// else the database side changes in the window goes through AccountingHost.
//
// Threading: everything runs on the thread of the window logic; every call
// returns when its work is done. Questions and messages go through
// CurrentUi() (common/Ui.h), as everywhere in the program.
//
// Without a database module the program runs with files only: the shell
// then uses no AccountingSource at all (start-up reports D2 and disables the
// database commands).

#include <QString>

#include <memory>

class QAbstractItemModel;

namespace nv {

class IntakeState;

// The outcome of the accounting block of start-up (connection object,
// product components, opening the database, reading the periods). Any value
// but Ready leaves the window working with files only.
enum class AccountingStart {
    Ready,
    D1_NoConnectionObject,   // the connection object cannot be created
    D2_NoProduct,            // a product component is missing, or the connection cannot be configured
    D3_NotOpened,            // the database does not open
    D4_ReadFailed,           // reading the period list (or the first search) failed
};

// What the database side reads and changes in the window beyond the lists it
// owns. The window logic implements it; the source never keeps widgets.
class AccountingHost {
public:
    virtual ~AccountingHost() = default;

    // The documents, the document list model (ListView1), the taxpayer
    // labels, TaxpayerFromNextDocument, TaxpayerListCount. Clearing the list
    // and adding exported files go through ReportIntake on this state
    // (ClearDocumentList, FileAddToList with quiet set, SortDocumentList,
    // CommandEnable).
    virtual IntakeState& WindowIntake() = 0;

    // 0 "Финансовый анализ", 1 "Оценка рисков ВНП".
    virtual int SelectedTab() const = 0;
    // The taxation regime option of the risk tab: 1 "Общий режим", 2 "УСН", 3 "ЕНВД".
    virtual int SelectedRegime() const = 0;

    // The first panel of StatusBar1.
    virtual void SetStatusText(const QString& text) = 0;
    // dbutton4 "Заполнить документами из NorvikW".
    virtual void SetFillEnabled(bool enabled) = 0;
    virtual bool FillEnabled() const = 0;
    // Frame1 "Периоды отчетности" with List1 and the buttons "Все", "Отмена", "за год".
    virtual void SetPeriodControlsEnabled(bool enabled) = 0;

    // The busy panel Picture1: shown with Label3's text, progress Pb1 from
    // minimum to maximum. The window repaints while it is shown.
    virtual void ShowBusy(const QString& label, int minimum, int maximum) = 0;
    virtual void SetBusyProgress(int value) = 0;
    virtual void HideBusy() = 0;

    // Gives the keyboard focus to the tab control SSTab1 (after a period
    // button, and at the start of the fill).
    virtual void FocusTabs() {}
};

// The accounting database and the accounting product's components.
class AccountingSource {
public:
    virtual ~AccountingSource() = default;

    // Start-up: creates the connection and the product components, opens the
    // database, fills the period model (newest first) and closes it again,
    // then searches with the empty text (all taxpayers). Messages of the
    // failure rows are the caller's: the result only names the row. The host
    // is kept for the later calls and outlives the source.
    virtual AccountingStart Start(AccountingHost& host) = 0;

    // List2: one row per taxpayer found by the last search, Qt::DisplayRole
    // the text shown ("<name>: <displayname>"). Owned by the source; valid
    // from construction on (empty until the first search).
    virtual QAbstractItemModel* Taxpayers() = 0;
    // The row of Taxpayers() that is chosen, -1 when none.
    virtual int SelectedTaxpayer() const = 0;

    // List1: one row per reporting period, Qt::DisplayRole its text,
    // Qt::CheckStateRole its tick. The window shows the ticks but never sets
    // them itself: a click on a tick is TickPeriod. Owned by the source.
    virtual QAbstractItemModel* Periods() = 0;

    // "Искать" (DButton9, Enter in Text1): the search text is already
    // decided by the window logic (empty for the grey hint, else the trimmed
    // text). Replaces the rows of Taxpayers(); exactly one row found is
    // chosen at once (as ChooseTaxpayer does), otherwise the taxpayer labels
    // are emptied and the period controls disabled; the document list stays.
    // A failing search is reported by the source; the window stays usable.
    virtual void SearchTaxpayers(const QString& text) = 0;

    // A click on row `row` of List2: asks before the listed documents are
    // dropped (No chooses the previous taxpayer again), sets the labels,
    // enables the period controls, sets the status text and, on the risk tab,
    // enables the fill.
    virtual void ChooseTaxpayer(int row) = 0;

    // "/a <id>": chooses the row whose accounting-stream id equals `id`, as
    // a click on it would; false (and nothing chosen) when no row has it.
    virtual bool ChooseTaxpayerByAccountId(const QString& id) = 0;

    // A click on the tick of period `row` of List1, wanting it `ticked`:
    // asks before the listed documents are dropped (No leaves the tick), then
    // enables or disables the fill and sets the status text.
    virtual void TickPeriod(int row, bool ticked) = 0;

    // The period buttons "Все", "Отмена", "за год" (ticks every period,
    // none, the periods whose text holds "IV" in any letter case).
    virtual void TickAllPeriods() = 0;
    virtual void ClearPeriodTicks() = 0;
    virtual void TickYearPeriods() = 0;

    // A change of mode that the user confirmed: every taxpayer row and every
    // period is un-chosen, without questions and without touching the labels
    // or the document list (the window logic clears those itself).
    virtual void ResetChoice() = 0;

    // "Заполнить документами из NorvikW" (dbutton4; F8 on the financial tab
    // even while the button is disabled): exports the chosen taxpayer's
    // documents of the ticked periods (or of the regime's forms over the
    // risk years on tab 1) into a fresh folder and replaces the document list
    // by them through the quiet intake. The folder lives until the next fill
    // or until the source is destroyed (the listed files are read from it).
    virtual void FillFromDatabase() = 0;

    // "Просмотреть" (DButton8): the printed form of the report file `path`
    // (the selected document's FilePathAndName) in the product's preview.
    virtual void PreviewPrintedForm(const QString& path) = 0;
};

// The database module's source, defined by that module (app/accounting).
// main() calls it when the module is part of the build (the build then
// defines ATREVO_HAS_ACCOUNTING); without it the program works with files only.
std::unique_ptr<AccountingSource> CreateAccountingSource();

}  // namespace nv
