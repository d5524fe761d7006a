#include "app/shell/AtrevoShell.h"

#include "app/analysis/AnalysisRun.h"
#include "app/analysis/NumberText.h"
#include "app/descriptor/ProgramFolder.h"
#include "app/intake/ReportIntake.h"
#include "app/shell/StartupMessages.h"
#include "common/Components.h"
#include "common/ErrorHandling.h"
#include "common/NVRegistryParams.h"
#include "common/Ui.h"

#include <QFileInfo>

#ifndef ATREVO_VERSION_MAJOR
#define ATREVO_VERSION_MAJOR 0
#define ATREVO_VERSION_MINOR 1
#define ATREVO_VERSION_PATCH 0
#endif

namespace nv {

namespace {

const QString kFormLoad = QStringLiteral("AtrevoXML:frmMain.Form_Load");

}  // namespace

AccountingStart DefaultAccountingStart(AtrevoShell&) {
    // The connection object is the embedded database engine: always there.
    // The accounting product's components must be registered.
    try {
        ComponentRef keeper;
        for (const char* progId : {"NV_Records.NVDocument", "NV_Export.NVExportEngine", "NV_Cooperation.NVCoopKeeper"}) {
            ComponentRef component = TryCreateObject(QString::fromLatin1(progId));
            if (!component)
                return AccountingStart::D2_NoProduct;
            keeper = component;
        }
        try {
            CallMember(keeper.get(), "InitializeCooperation");
        } catch (...) {
            return AccountingStart::D2_NoProduct;
        }
        const QString database = mNVRegistryParams::GetDataBasePath() + QStringLiteral("norvik.mdb");
        if (!QFileInfo(database).isFile())
            return AccountingStart::D3_NotOpened;
    } catch (...) {
        return AccountingStart::D2_NoProduct;
    }
    return AccountingStart::Ready;
}

AtrevoShell::AtrevoShell() : StartAccounting(DefaultAccountingStart) {}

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
        Analysis.DecimalPointIsDot = LocaleDecimalPointIsDot(Analysis.NumberLocale);
        step = 8;
        Caption = startup_msg::WindowCaption(ATREVO_VERSION_MAJOR, ATREVO_VERSION_MINOR, ATREVO_VERSION_PATCH);
        step = 10;
        Analysis.BatchOutputFolder.clear();
        Analysis.BatchInputFile.clear();
        Intake.ClearTaxpayerLabels();
        step = 12;
        ReportIntake(Intake).CommandEnable();
    } catch (...) {
        ShowErrorMessage(CurrentError(step), QString(), kFormLoad);
        status_ = ExitStatus::StartupFailed;
        quit_ = true;
        return;
    }

    // Steps 16 to 21: the accounting database. Its failure is reported and
    // start-up goes on without it.
    const AccountingStart accounting = StartAccounting ? StartAccounting(*this) : AccountingStart::Ready;
    AccountingAvailable = accounting == AccountingStart::Ready;
    ReportAccountingFailure(accounting);

    const QString trimmed = commandLine.trimmed();
    const bool batch = trimmed.startsWith(QLatin1String("/f ")) || trimmed.startsWith(QLatin1String("/c "));
    try {
        step = 22;
        Intake.Descriptor.BatchTemplate.clear();
        CommandLine = trimmed;
        if (batch)
            Intake.Descriptor.BatchTemplate = QStringLiteral("required");
        step = 23;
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
        if (quit_)
            return;
        step = 26;
        TabChangeInProgress = false;
        StatusText = startup_msg::StatusHint();
    } catch (...) {
        const ErrorInfo error = CurrentError(step);
        CurrentUi().MsgBox(QString::number(error.Line) + QStringLiteral("  ") + error.Description, mb::OKOnly, QString());
        CurrentUi().MsgBox(startup_msg::DatabaseReadFailed(), mb::Critical | mb::OKOnly, DefaultMessageTitle());
        AccountingAvailable = false;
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
        // Selecting the taxpayer is the database layer's; without it nothing is selected.
        Intake.Mode = 0;
        return;
    case ParsedCommandLine::Kind::Path:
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
    Intake.Mode = 0;
    QString input = parsed.Path;
    if (parsed.kind == ParsedCommandLine::Kind::SaveResult) {
        Analysis.OutputKind = parsed.OutputKind;
        if (parsed.failure == ParsedCommandLine::Failure::C2_OutputKind) {
            Fail(startup_msg::BadOutputKind(), mb::Critical | mb::OKOnly, DefaultMessageTitle(), ExitStatus::BadCommandLine);
            return;
        }
        Analysis.BatchOutputFolder.clear();
        Analysis.BatchInputFile.clear();
        if (parsed.failure == ParsedCommandLine::Failure::C1_InputFileName) {
            Fail(startup_msg::BadInputFileName(), mb::Critical | mb::OKOnly, DefaultMessageTitle(),
                 ExitStatus::BadCommandLine);
            return;
        }
        Analysis.BatchInputFile = parsed.BatchInputFile;
        Analysis.BatchOutputFolder = parsed.BatchOutputFolder;
        Analysis.Unattended = true;
        input = parsed.BatchInputFile;
    }
    ReportIntake intake(Intake);
    if (!intake.FileAddToList(input, false)) {
        Fail(startup_msg::FileNotLoaded(input), mb::Critical | mb::OKOnly, DefaultMessageTitle(), ExitStatus::InputRefused);
        return;
    }
    if (Intake.Documents->Count() == 0) {
        Fail(startup_msg::FileNotSuitable(input), mb::Critical | mb::OKOnly, DefaultMessageTitle(),
             ExitStatus::InputRefused);
        return;
    }
    intake.CommandEnable();
    AnalysisRun(Analysis, Intake).RunAnalysis();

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
