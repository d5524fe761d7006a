/*
 * Holds the window-independent start-up and command-line logic. Startup runs three guarded stages
 * in order: it resets the window state and the work folder, starts the accounting database for
 * non-batch runs only, then loads the descriptor and acts on the command line. Each stage can set
 * status_ and quit_, which the caller reads afterwards. ActOnCommandLine dispatches on the parsed
 * kind of command line. RunBatch lists the single input file, runs the analysis and derives the
 * exit status from what was delivered. The spreadsheet factory hook keeps the application it
 * creates in lastSpreadsheet_ until the batch ends.
 */
#include "app/shell/AtrevoShell.h"

#include "app/analysis/AnalysisRun.h"
#include "app/analysis/NumberText.h"
#include "app/analysis/WorkbookGeneration.h"
#include "app/descriptor/ProgramFolder.h"
#include "app/intake/ReportIntake.h"
#include "app/shell/StartupMessages.h"
#include "common/ErrorHandling.h"
#include "common/Ui.h"

#include <QFileInfo>

#ifndef ATREVO_VERSION_MAJOR
// When the build defines no version, the caption shows version 0.1.0.
#define ATREVO_VERSION_MAJOR 0
#define ATREVO_VERSION_MINOR 1
#define ATREVO_VERSION_PATCH 0
#endif

namespace nv {

namespace {

const QString kFormLoad = QStringLiteral("AtrevoXML:frmMain.Form_Load");

}  // namespace

QString ProgramCaption() {
    return startup_msg::WindowCaption(ATREVO_VERSION_MAJOR, ATREVO_VERSION_MINOR, ATREVO_VERSION_PATCH);
}

// This is the constructor's default for StartAccounting. A build without a database module gets
// D2, so the database commands stay disabled.
AccountingStart DefaultAccountingStart(AtrevoShell& shell) {
    if (shell.Accounting)
        return shell.Accounting->Start(shell);
    // No database module in this build: the product counts as not installed,
    // whatever is registered.
    return AccountingStart::D2_NoProduct;
}

AtrevoShell::AtrevoShell() : StartAccounting(DefaultAccountingStart) {
    // The run's spreadsheet application is held until the run is over, so
    // that the logic can tell whether the result really came up in a window.
    Analysis.CreateSpreadsheetApplication = [this](const AnalysisState& state) {
        // When CreateSpreadsheet is set, it replaces the default spreadsheet start for every run.
        SpreadsheetApplicationRef app = CreateSpreadsheet ? CreateSpreadsheet(state) : StartDefaultSpreadsheetApplication(state);
        lastSpreadsheet_ = app;
        return app;
    };
    Analysis.BusyChanged = [this] {
        // When no View is attached, changes of the busy state show nothing.
        if (View)
            View->ShowProgress();
    };
}

AtrevoShell::~AtrevoShell() = default;

// Fail only sets quit_. Every caller returns right after it, and Startup checks quit_ after
// ActOnCommandLine.
void AtrevoShell::Fail(const QString& text, int flags, const QString& title, ExitStatus status) {
    CurrentUi().MsgBox(text, flags, title);
    status_ = status;
    quit_ = true;
}

void AtrevoShell::ReportAccountingFailure(AccountingStart failure) {
    QString text;
    switch (failure) {
    case AccountingStart::D1_NoConnectionObject:
        text = startup_msg::NoAdoObject();
        break;
    case AccountingStart::D2_NoProduct:
        text = startup_msg::NoAccountingProduct();
        break;
    case AccountingStart::D3_NotOpened:
        text = startup_msg::DatabaseNotOpened();
        break;
    case AccountingStart::D4_ReadFailed:
        text = startup_msg::DatabaseReadFailed();
        break;
    // Ready shows no message; each failure row shows one critical box.
    case AccountingStart::Ready:
        return;
    }
    CurrentUi().MsgBox(text, mb::Critical | mb::OKOnly, DefaultMessageTitle());
}

void AtrevoShell::Startup(const QString& commandLine) {
    int32_t step = 0;
    try {
        step = 3;
        CommandLine = commandLine;
        // The quit flag and the status are reset, so a repeated Startup does not carry over an
        // earlier outcome.
        quit_ = false;
        status_ = ExitStatus::Ok;
        step = 4;
        Analysis.Busy.Visible = false;
        step = 5;
        AnalysisRun(Analysis, Intake).PrepareWorkFolder();
        step = 6;
        SuppressListEvents = false;
        step = 7;
        Analysis.NumberLocale = QLocale::system();
        // The decimal-point flag comes from the system locale that was read just before it.
        Analysis.DecimalPointIsDot = LocaleDecimalPointIsDot(Analysis.NumberLocale);
        step = 8;
        Caption = ProgramCaption();
        step = 10;
        Analysis.BatchOutputFolder.clear();
        Analysis.BatchInputFile.clear();
        Intake.ClearTaxpayerLabels();
        step = 11;
        Analysis.Regime = RegimeOptions{};
        step = 12;
        ReportIntake(Intake).CommandEnable();
        step = 13;
        Text1 = SearchBox{};
        DButton9Enabled = false;
        dbutton4Enabled = false;
        PeriodControlsEnabled = false;
        step = 14;
        Label4 = QStringLiteral("По данным отчетности за 2019 - 2021 гг.");
    } catch (...) {
        ShowErrorMessage(CurrentError(step), QString(), kFormLoad);
        status_ = ExitStatus::StartupFailed;
        quit_ = true;
        return;
    }

    const QString trimmed = commandLine.trimmed();
    // This is the same prefix test main uses to pick the unattended path, applied to the trimmed
    // text.
    const bool batch = trimmed.startsWith(QLatin1String("/f ")) || trimmed.startsWith(QLatin1String("/c "));

    // Steps 16 to 21: the accounting database. Its failure is reported and
    // start-up goes on without it. An unattended run never needs it: it is
    // not opened, and nothing is said about it.
    AccountingStart accounting = AccountingStart::D2_NoProduct;
    try {
        if (!batch)
            accounting = StartAccounting ? StartAccounting(*this) : AccountingStart::Ready;
    } catch (...) {
        // An exception thrown by the database start is treated as a read failure (D4).
        accounting = AccountingStart::D4_ReadFailed;
    }
    AccountingAvailable = accounting == AccountingStart::Ready && Accounting != nullptr;
    if (AccountingAvailable) {
        // Step 20: the search box gets its hint look.
        Text1.Enabled = true;
        Text1.ShowHint();
        DButton9Enabled = true;
        SyncTaxpayerCount();
    } else {
        dbutton4Enabled = false;
    }
    if (!batch)
        ReportAccountingFailure(accounting);

    try {
        step = 22;
        Intake.Descriptor.BatchTemplate.clear();
        CommandLine = trimmed;
        // BatchTemplate is cleared and, for batch runs, set before LoadDescriptor runs at step 24.
        if (batch)
            Intake.Descriptor.BatchTemplate = QStringLiteral("required");
        step = 23;
        // The descriptor file is checked first, so a missing file gives NoSchemaFile rather than
        // SchemaNotLoaded. Both end with NoDescriptor (exit status 4).
        if (!QFileInfo(ProgramFilePath(QStringLiteral("descload.xml"))).isFile()) {
            Fail(startup_msg::NoSchemaFile(), mb::Critical | mb::OKOnly, QString(), ExitStatus::NoDescriptor);
            return;
        }
        step = 24;
        if (!ReportIntake(Intake).LoadDescriptor(QString())) {
            Fail(startup_msg::SchemaNotLoaded(), mb::Critical | mb::OKOnly, QString(), ExitStatus::NoDescriptor);
            return;
        }
        step = 25;
        CommandLine = trimmed;
        ActOnCommandLine();
        // A command-line failure has already called Fail. Returning here leaves the status text
        // unset.
        if (quit_)
            return;
        step = 26;
        TabChangeInProgress = false;
        StatusText = startup_msg::StatusHint();
    } catch (...) {
        // The handler shows the step and description, then the database-read message whichever
        // step failed. Only a batch run ends here.
        const ErrorInfo error = CurrentError(step);
        CurrentUi().MsgBox(QString::number(error.Line) + QStringLiteral("  ") + error.Description, mb::OKOnly, QString());
        CurrentUi().MsgBox(startup_msg::DatabaseReadFailed(), mb::Critical | mb::OKOnly, DefaultMessageTitle());
        AccountingAvailable = false;
        dbutton4Enabled = false;
        // An unattended run cannot wait for a window nobody sees: it ends.
        if (batch) {
            status_ = ExitStatus::StartupFailed;
            quit_ = true;
        }
    }
}

void AtrevoShell::ActOnCommandLine() {
    const ParsedCommandLine parsed = ParseCommandLine(CommandLine);
    ReportIntake intake(Intake);
    switch (parsed.kind) {
    case ParsedCommandLine::Kind::Empty:
        return;
    case ParsedCommandLine::Kind::Account:
        // "/a" always switches to tab 0. With no database, nothing is chosen and the status stays
        // Ok.
        SetTab(0);
        // The taxpayer list is the database's; without it nothing is selected.
        if (Accounting && AccountingAvailable) {
            Accounting->ChooseTaxpayerByAccountId(parsed.AccountId);
            SyncTaxpayerCount();
        }
        return;
    case ParsedCommandLine::Kind::Path:
        // FileAddToList is true whenever the file exists, even if it was refused. The count check
        // catches a refused file; both cases end with InputRefused (exit status 3).
        if (!intake.FileAddToList(parsed.Path, false) || Intake.Documents->Count() == 0) {
            Fail(startup_msg::FileNotLoaded(parsed.Path), mb::Critical | mb::OKOnly, DefaultMessageTitle(),
                 ExitStatus::InputRefused);
            return;
        }
        intake.CommandEnable();
        return;
    case ParsedCommandLine::Kind::ShowResult:
    case ParsedCommandLine::Kind::SaveResult:
        RunBatch(parsed);
        return;
    }
}

void AtrevoShell::RunBatch(const ParsedCommandLine& parsed) {
    SetTab(0);
    QString input = parsed.Path;
    if (parsed.kind == ParsedCommandLine::Kind::SaveResult) {
        Analysis.OutputKind = parsed.OutputKind;
        // OutputKind is stored before the kind check. A bad output kind is reported before a bad
        // input file name.
        if (parsed.failure == ParsedCommandLine::Failure::C2_OutputKind) {
            Fail(startup_msg::BadOutputKind(), mb::Critical | mb::OKOnly, DefaultMessageTitle(), ExitStatus::BadCommandLine);
            return;
        }
        // The batch folders are cleared before the name check, so a failed check leaves neither of
        // them set.
        Analysis.BatchOutputFolder.clear();
        Analysis.BatchInputFile.clear();
        if (parsed.failure == ParsedCommandLine::Failure::C1_InputFileName) {
            Fail(startup_msg::BadInputFileName(), mb::Critical | mb::OKOnly, DefaultMessageTitle(),
                 ExitStatus::BadCommandLine);
            return;
        }
        Analysis.BatchInputFile = parsed.BatchInputFile;
        Analysis.BatchOutputFolder = parsed.BatchOutputFolder;
        // Only "/c" runs unattended; "/f" shows its result in a window.
        Analysis.Unattended = true;
        input = parsed.BatchInputFile;
    }
    ReportIntake intake(Intake);
    if (!intake.FileAddToList(input, false)) {
        Fail(startup_msg::FileNotLoaded(input), mb::Critical | mb::OKOnly, DefaultMessageTitle(), ExitStatus::InputRefused);
        return;
    }
    // A file that exists but was not accepted gets FileNotSuitable rather than FileNotLoaded.
    if (Intake.Documents->Count() == 0) {
        Fail(startup_msg::FileNotSuitable(input), mb::Critical | mb::OKOnly, DefaultMessageTitle(),
             ExitStatus::InputRefused);
        return;
    }
    intake.CommandEnable();
    if (parsed.kind == ParsedCommandLine::Kind::ShowResult)
        RunAnalysisAndTellWhereTheResultIs();
    else
        AnalysisRun(Analysis, Intake).RunAnalysis();
    // This releases the spreadsheet application that the factory hook kept during the run.
    lastSpreadsheet_.reset();

    // For "/c", every delivered file must also be on disk. If two files are listed and one is
    // missing, the exit status is RunFailed (1). For "/f", only the two run flags count.
    bool delivered = Analysis.LastRunSucceeded && Analysis.LastRunDelivered;
    if (parsed.kind == ParsedCommandLine::Kind::SaveResult) {
        delivered = delivered && !Analysis.DeliveredFiles.isEmpty();
        for (const QString& file : Analysis.DeliveredFiles)
            delivered = delivered && QFileInfo(file).isFile();
    }
    status_ = delivered ? ExitStatus::Ok : ExitStatus::RunFailed;
    quit_ = true;
}

}  // namespace nv
