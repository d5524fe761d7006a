// The window's commands, its keys, the taxpayer search box and the exit
// question: each forwarded event runs to its end here, and errors of a
// command are shown once at its top, as a user action's handler does.
#include "app/analysis/AnalysisRun.h"
#include "app/intake/ReportIntake.h"
#include "app/shell/AtrevoShell.h"
#include "common/ErrorHandling.h"
#include "common/Ui.h"

#include <QAbstractItemModel>

namespace nv {

namespace {

// The source name given to ShowErrorMessage for both DButton5 commands, adding and removing.
const QString kDButton5Click = QStringLiteral("AtrevoXML:frmMain.DButton5_Click");

QString ResultKeptInFile(const QString& path) {
    return QStringLiteral("Окно табличного процессора на этом компьютере открыть нельзя (нет экрана). "
                          "Рассчитанная книга сохранена в файле:\n") + path;
}

}  // namespace

// --- The search box -------------------------------------------------------

void AtrevoShell::Text1Click() {
    // Only the grey hint is cleared on a click; typed text is kept, so clicking into it does not
    // lose it.
    if (!Text1.Grey)
        return;
    Text1.Grey = false;
    Text1.Text.clear();
}

void AtrevoShell::Text1Edited(const QString& text) {
    // Typing keeps the colour: text typed after reaching the box by the Tab
    // key is appended to the grey hint and still counts as the hint.
    Text1.Text = text;
}

// Enter searches and then moves the focus to DButton9. Esc only empties the box, so the hint comes
// back through Text1LostFocus once the focus leaves.
void AtrevoShell::Text1KeyPress(int character) {
    if (character == key::Enter) {
        DButton9Click();
        if (View)
            View->Focus(FocusTarget::DButton9);
    } else if (character == key::Escape) {
        Text1.Text.clear();
        if (View)
            View->Focus(FocusTarget::DButton9);
    }
}

void AtrevoShell::Text1LostFocus() {
    if (Text1.Text.isEmpty())
        Text1.ShowHint();
}

void AtrevoShell::DButton9Click() {
    if (!Accounting || !AccountingAvailable)
        return;
    // While the hint shows, an empty query is sent, so the hint text itself is never searched for.
    Accounting->SearchTaxpayers(Text1.Grey ? QString() : Text1.Text.trimmed());
    SyncTaxpayerCount();
}

// --- Keys -------------------------------------------------------------------

void AtrevoShell::KeyDown(int keyCode) {
    // Insert, Delete and F8 act on tab 1 only, except that F8 on tab 0 fills from the database.
    // Fill itself does nothing without the database.
    switch (keyCode) {
    case key::Escape:
        if (View)
            View->CloseWindow();
        return;
    case key::Insert:
        if (SSTab1 == 1)
            AddFiles();
        return;
    case key::Delete:
        if (SSTab1 == 1 && Intake.RemoveEnabled())
            RemoveDocument();
        return;
    case key::F8:
        if (SSTab1 == 1) {
            if (Intake.RunEnabled())
                Run();
        } else {
            // Whether or not the fill button is enabled, as the window always did.
            Fill();
        }
        return;
    default:
        return;
    }
}

// --- Commands ---------------------------------------------------------------

void AtrevoShell::AddFiles() {
    int32_t step = 0;
    try {
        // The step number is handed to CurrentError, so the error shown tells adding (100) apart
        // from removing (102).
        step = 100;
        // Mode is set from the current tab before the dialog, so the files are taken in for the
        // tab on screen.
        Intake.Mode = SSTab1;
        ReportIntake(Intake).AddFilesFromDialog();
    } catch (...) {
        ShowErrorMessage(CurrentError(step), QString(), kDButton5Click);
    }
}

void AtrevoShell::RemoveDocument() {
    int32_t step = 0;
    try {
        step = 102;
        ReportIntake(Intake).FileRemoveFromList();
    } catch (...) {
        ShowErrorMessage(CurrentError(step), QString(), kDButton5Click);
    }
}

void AtrevoShell::Run() {
    Intake.Mode = SSTab1;
    RunAnalysisAndTellWhereTheResultIs();
}

void AtrevoShell::RunAnalysisAndTellWhereTheResultIs() {
    AnalysisRun(Analysis, Intake).RunAnalysis();
    // The result counts as handed to the user only for a successful, delivered run that is not
    // HTML and has no batch output folder.
    const bool handedToUser = Analysis.LastRunSucceeded && Analysis.LastRunDelivered && !Analysis.html_chk &&
                              Analysis.BatchOutputFolder.isEmpty();
    // A result meant for the screen that could not come up in a window (no
    // display) was kept in the working copy: say where, instead of nothing.
    if (handedToUser && lastSpreadsheet_ && !lastSpreadsheet_->Visible())
        CurrentUi().MsgBox(ResultKeptInFile(Analysis.WorkingCopyPath), mb::Information | mb::OKOnly, QString());
    // Released after every run, so the next run checks only its own application.
    lastSpreadsheet_.reset();
}

void AtrevoShell::Fill() {
    if (!Accounting || !AccountingAvailable)
        return;
    Accounting->FillFromDatabase();
    SyncTaxpayerCount();
}

void AtrevoShell::Preview() {
    if (!Accounting || !AccountingAvailable)
        return;
    // A preview needs a selected row whose key is still in Documents; otherwise nothing happens.
    const QString key = Intake.ListView1.SelectedKey();
    if (key.isEmpty())
        return;
    const clsFileXMLRef document = Intake.Documents->Item(key);
    if (!document)
        return;
    Accounting->PreviewPrintedForm(document->FilePathAndName);
}

void AtrevoShell::SelectDocument(int row) {
    // A row at or past the count becomes -1 (no selection), and the command states are then worked
    // out again.
    Intake.ListView1.SetSelectedRow(row < Intake.ListView1.Count() ? row : -1);
    ReportIntake(Intake).CommandEnable();
}

void AtrevoShell::ChooseTaxpayer(int row) {
    if (!Accounting || !AccountingAvailable)
        return;
    Accounting->ChooseTaxpayer(row);
    SyncTaxpayerCount();
}

void AtrevoShell::TickPeriod(int row, bool ticked) {
    if (!Accounting || !AccountingAvailable)
        return;
    Accounting->TickPeriod(row, ticked);
}

void AtrevoShell::PeriodButton(int button) {
    // The buttons act only while the period controls are enabled; any number other than 2, 3 or 7
    // is ignored.
    if (!Accounting || !AccountingAvailable || !PeriodControlsEnabled)
        return;
    switch (button) {
    case 2:
        Accounting->TickAllPeriods();
        break;
    case 3:
        Accounting->ClearPeriodTicks();
        break;
    case 7:
        Accounting->TickYearPeriods();
        break;
    default:
        break;
    }
}

// Without a database the count is 0. Commands are re-enabled only when the count changes, for
// example from 0 to 12 rows after a search.
void AtrevoShell::SyncTaxpayerCount() {
    QAbstractItemModel* taxpayers = Accounting ? Accounting->Taxpayers() : nullptr;
    const int count = taxpayers ? taxpayers->rowCount() : 0;
    if (count != Intake.TaxpayerListCount) {
        Intake.TaxpayerListCount = count;
        ReportIntake(Intake).CommandEnable();
    }
}

// --- Leaving ----------------------------------------------------------------

bool AtrevoShell::QueryUnload() {
    // quit_ skips the question, so unattended ends never wait for an answer; any answer but Yes
    // keeps the window open.
    if (!quit_) {
        const int answer = CurrentUi().MsgBox(QStringLiteral("Вы уверены, что хотите выйти из программы?"), mb::YesNo,
                                              DefaultMessageTitle());
        if (answer != mb::AnswerYes)
            return false;
    }
    // References are released from the worksheet up to the application, and errors are swallowed,
    // so a confirmed exit always returns true.
    try {
        Intake.ReplaceDocuments();
        Analysis.CurrentWorksheet.reset();
        Analysis.OpenWorkbook.reset();
        Analysis.SpreadsheetApp.reset();
    } catch (...) {
    }
    return true;
}

// --- The busy panel, for the database side ------------------------------------

void AtrevoShell::ShowBusy(const QString& label, int minimum, int maximum) {
    // The bar starts at its minimum, and NotifyBusy runs after each change so the panel can
    // redraw.
    Analysis.Busy.Label3 = label;
    Analysis.Busy.Minimum = minimum;
    Analysis.Busy.Maximum = maximum;
    Analysis.Busy.Value = minimum;
    Analysis.Busy.Visible = true;
    Analysis.NotifyBusy();
}

void AtrevoShell::SetBusyProgress(int value) {
    Analysis.Busy.Value = value;
    Analysis.NotifyBusy();
}

void AtrevoShell::HideBusy() {
    Analysis.Busy.Visible = false;
    Analysis.NotifyBusy();
}

void AtrevoShell::FocusTabs() {
    if (View)
        View->Focus(FocusTarget::SSTab1);
}

}  // namespace nv
