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
//   NV_Atrevo /c csv|xls|pdf <folder or list file> <output folder> [--jobs N] [--recursive]
//       the same for every report of the folder (NO_*.xml) or of the list
//       (a .lst or .txt file, one report path a line), on N warm offices;
//       writes <output folder>/batch-log.csv.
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
// 5 start-up failed. A folder run: 0 every report done, 1 at least one
// failed, 3 none failed but some were refused (or none found), 5 the output
// folder or its log could not be written.
#include "app/batch/BatchWorker.h"
#include "app/batch/FolderRun.h"
#include "app/batch/ReportCollection.h"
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

namespace {

const char kUsage[] =
    "Использование:\n"
    "  NV_Atrevo /c csv|xls|pdf <файл отчёта> <папка вывода>\n"
    "      анализ одного отчёта без окна: <имя>_1.csv и <имя>_2.csv (csv), <имя>.xlsm (xls)\n"
    "      или <имя>.pdf (pdf, печатный отчёт)\n"
    "  NV_Atrevo /c csv|xls|pdf <папка или список> <папка вывода> [--jobs N] [--recursive]\n"
    "      анализ каждого отчёта NO_*.xml папки (--recursive: и её подпапок) или списка\n"
    "      (файл .lst или .txt, один путь в строке) на N офисах (по умолчанию: по числу ядер);\n"
    "      итог в <папка вывода>/batch-log.csv (file,status,reason,seconds)\n"
    "  NV_Atrevo /f <файл отчёта>   анализ и показ результата\n"
    "  NV_Atrevo <файл отчёта>      открыть отчёт в окне\n"
    "  NV_Atrevo --version | --help\n"
    "Код завершения: 0 готово; 1 анализ не удался (в папке: хотя бы один отчёт);\n"
    "  2 неверная командная строка; 3 отчёт отклонён (в папке: отклонены некоторые, ошибок нет);\n"
    "  4 нет описания анализа; 5 другая ошибка запуска.\n";

struct FolderOptions {
    int Jobs = 0;
    bool Recursive = false;
    bool Bad = false;
};

// Takes the folder-run options out of the arguments, wherever they stand.
FolderOptions TakeFolderOptions(QStringList& arguments) {
    FolderOptions options;
    for (qsizetype i = 0; i < arguments.size();) {
        const QString argument = arguments[i];
        QString jobs;
        if (argument == QLatin1String("--recursive")) {
            options.Recursive = true;
            arguments.removeAt(i);
            continue;
        }
        if (argument == QLatin1String("--jobs") && i + 1 < arguments.size()) {
            jobs = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (argument.startsWith(QLatin1String("--jobs="))) {
            jobs = argument.mid(7);
            arguments.removeAt(i);
        } else if (argument == QLatin1String("--jobs")) {
            options.Bad = true;
            arguments.removeAt(i);
            continue;
        } else {
            ++i;
            continue;
        }
        bool ok = false;
        options.Jobs = jobs.toInt(&ok);
        options.Bad = options.Bad || !ok || options.Jobs < 1;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments == QStringList{QStringLiteral("--version")}) {
        std::printf("NV_Atrevo %s\n", PROJECT_VERSION_TEXT);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    nv::SetErrorReportingFlavour(nv::ErrorReportingFlavour::MainProgram);
    // A worker process of a folder run (started by the run itself).
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--batch-worker")) {
        QCoreApplication application(argc, argv);
        return nv::batch::RunBatchWorker(arguments[1], stdin, stdout);
    }

    const FolderOptions folderOptions = TakeFolderOptions(arguments);
    if (folderOptions.Bad) {
        std::fputs("--jobs: нужно целое число не меньше 1\n", stderr);
        return static_cast<int>(nv::ExitStatus::BadCommandLine);
    }
    const QString commandLine = nv::CommandLineText(arguments);
    const nv::ParsedCommandLine parsed = nv::ParseCommandLine(commandLine);
    if (parsed.kind == nv::ParsedCommandLine::Kind::SaveResult && parsed.failure == nv::ParsedCommandLine::Failure::None &&
        nv::IsReportCollection(parsed.BatchInputFile)) {
        QCoreApplication application(argc, argv);
        nv::batch::FolderRunOptions options;
        options.Kind = commandLine.trimmed().mid(3, 3);   // "csv", "xls" or "pdf", as the parse accepted it
        options.Input = parsed.BatchInputFile;
        options.OutputFolder = parsed.BatchOutputFolder;
        options.Jobs = folderOptions.Jobs;
        options.Recursive = folderOptions.Recursive;
        return nv::batch::RunFolder(options);
    }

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
