// NV_Atrevo: prepares a spreadsheet analysis of one taxpayer's tax reports.
//
//   NV_Atrevo                    opens the main window.
//   NV_Atrevo <report file>      opens the main window with the report listed.
//   NV_Atrevo /a <id>            opens the main window with that taxpayer of
//                                the accounting database chosen.
//   NV_Atrevo /c csv|xls <report file> <output folder>
//       analyses the report unattended and saves the workbook (xls: <name>.xlsm)
//       or two CSV files (csv: <name>_1.csv, <name>_2.csv) into the folder;
//       paths with blanks go in double quotes.
//   NV_Atrevo /f <report file>   analyses the report and shows the result.
//
// One main window per user: a second start without arguments brings the
// running window forward and ends; with a report it ends the running window
// and opens the report. Unattended runs ("/c ", "/f ") run side by side with
// each other and with the window.
//
// Exit status: 0 done (for "/c " the output files were written), 1 the
// analysis failed or wrote nothing, 2 a malformed command line, 3 the report
// file is missing or refused, 4 the analysis descriptor is missing or broken,
// 5 start-up failed.
#include "app/shell/AtrevoShell.h"
#include "app/shell/CommandLine.h"
#include "app/shell/SingleInstance.h"
#include "common/ErrorHandling.h"
#include "common/Ui.h"

#ifdef ATREVO_HAS_GUI
#include "app/ui/QtUi.h"
#include "app/ui/frmMain.h"

#include <QApplication>
#include <QTimer>
#endif

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

bool IsUnattendedRun(const QString& commandLine) {
    const QString trimmed = commandLine.trimmed();
    return trimmed.startsWith(QLatin1String("/f ")) || trimmed.startsWith(QLatin1String("/c "));
}

bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::unique_ptr<nv::AccountingSource> MakeAccountingSource() {
#ifdef ATREVO_HAS_ACCOUNTING
    return nv::CreateAccountingSource();
#else
    return nullptr;
#endif
}

int RunUnattended(int argc, char** argv, const QString& commandLine) {
    QCoreApplication application(argc, argv);
    auto accounting = MakeAccountingSource();
    nv::AtrevoShell shell;
    shell.Accounting = accounting.get();
    shell.Startup(commandLine);
    return static_cast<int>(shell.Status());
}

#ifdef ATREVO_HAS_GUI
int RunWindow(int argc, char** argv, const QString& commandLine) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NV_Atrevo"));
    QApplication::setDesktopFileName(QStringLiteral("NV_Atrevo"));
    nv::QtUi ui;
    nv::SetCurrentUi(&ui);

    // One window per user: hand over to a running one, or take over from it.
    nv::SingleInstance instance;
    switch (instance.Claim(!commandLine.trimmed().isEmpty())) {
    case nv::SingleInstance::Outcome::HandedOver:
        return 0;
    case nv::SingleInstance::Outcome::Failed:
        ui.MsgBox(QStringLiteral("Внутрення ошибка!"), nv::mb::Critical | nv::mb::OKOnly, QString());
        return static_cast<int>(nv::ExitStatus::StartupFailed);
    case nv::SingleInstance::Outcome::First:
    case nv::SingleInstance::Outcome::TookOver:
        break;
    }

    auto accounting = MakeAccountingSource();
    nv::AtrevoShell shell;
    shell.Accounting = accounting.get();
    nv::frmMain window(shell);
    ui.SetWindow(&window);
    QObject::connect(&instance, &nv::SingleInstance::BringToFrontRequested, &window, &nv::frmMain::BringToFront);
    QObject::connect(&instance, &nv::SingleInstance::CloseRequested, &window, &nv::frmMain::CloseForLaterCopy);

    // The window shows first; start-up runs in it, so that its messages
    // stand over the window they concern.
    window.show();
    bool stays = true;
    QTimer::singleShot(0, &window, [&] { stays = window.Startup(commandLine); });
    const int status = application.exec();
    nv::SetCurrentUi(nullptr);
    if (shell.Status() != nv::ExitStatus::Ok)
        return static_cast<int>(shell.Status());
    return stays ? status : 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments == QStringList{QStringLiteral("--version")}) {
        std::printf("NV_Atrevo %s\n", PROJECT_VERSION_TEXT);
        return 0;
    }
    nv::SetErrorReportingFlavour(nv::ErrorReportingFlavour::MainProgram);
    const QString commandLine = nv::CommandLineText(arguments);

    if (IsUnattendedRun(commandLine))
        return RunUnattended(argc, argv, commandLine);
#ifdef ATREVO_HAS_GUI
    if (DisplayAvailable())
        return RunWindow(argc, argv, commandLine);
#endif
    std::fprintf(stderr, "%s\n",
                 "Для окна программы нужен экран (переменная DISPLAY не задана). Без окна работают "
                 "\"/c csv|xls <файл> <папка>\" и \"/f <файл>\".");
    return static_cast<int>(nv::ExitStatus::StartupFailed);
}
