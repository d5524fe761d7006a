// NV_Atrevo: prepares a spreadsheet analysis of one taxpayer's tax reports.
//
//   NV_Atrevo /c csv|xls <report file> <output folder>
//       analyses the report unattended and saves the workbook (xls: <name>.xlsm)
//       or two CSV files (csv: <name>_1.csv, <name>_2.csv) into the folder;
//       paths with blanks go in double quotes.
//   NV_Atrevo /f <report file>   analyses the report and shows the result.
//   NV_Atrevo <report file>      opens the report in the window.
//
// Exit status: 0 done (for "/c " the output files were written), 1 the
// analysis failed or wrote nothing, 2 a malformed command line, 3 the report
// file is missing or refused, 4 the analysis descriptor is missing or broken,
// 5 start-up failed.
#include "app/shell/AtrevoShell.h"
#include "app/shell/CommandLine.h"
#include "common/ErrorHandling.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments == QStringList{QStringLiteral("--version")}) {
        std::printf("NV_Atrevo %s\n", PROJECT_VERSION_TEXT);
        return 0;
    }
    nv::SetErrorReportingFlavour(nv::ErrorReportingFlavour::MainProgram);

    nv::AtrevoShell shell;
    shell.Startup(nv::CommandLineText(arguments));
    if (!shell.quit_)
        std::fprintf(stderr, "%s\n",
                     "Окно программы в этой сборке ещё не создано: используйте \"/c csv|xls <файл> <папка>\".");
    return static_cast<int>(shell.Status());
}
