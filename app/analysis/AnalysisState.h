#pragma once
// The main window's state that the analysis run reads and writes, next to
// the intake state (documents, descriptor, taxpayer, document list), held
// without widgets so that the run works in tests and in batch mode.

#include "app/spreadsheet/SpreadsheetApplication.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace nv {

// The busy panel Picture1 with its progress bar Pb1 and label Label3.
struct BusyPanel {
    bool Visible = false;
    int Minimum = 0;
    int Maximum = 0;
    int Value = 0;
    QString Label3;
};

// Which tax regime option of the risk tab is set.
struct RegimeOptions {
    bool Option1 = true;    // "Общий режим"
    bool Option2 = false;   // "УСН"
    bool Option3 = false;   // "ЕНВД"
};

struct AnalysisState {
    QString WorkFolder;              // <temp>/NV_Analyze_temp_excel-<uid>, no trailing "/"
    bool DecimalPointIsDot = true;
    QLocale NumberLocale = QLocale::system();   // how report numbers are read

    uint8_t OutputKind = 0;          // 0 interactive, 1 workbook, 2 CSV files, 3 the printable report (PDF)
    QString BatchInputFile;
    QString BatchOutputFolder;       // ends with "/" when set
    bool html_chk = false;           // "Выгрузка в HTML"
    bool Unattended = false;         // no window may be shown (batch "/c ", no display)

    RegimeOptions Regime;
    QStringList RequiredReports;
    BusyPanel Busy;

    // References of the last run.
    SpreadsheetApplicationRef SpreadsheetApp;
    WorkbookRef OpenWorkbook;
    WorksheetRef CurrentWorksheet;
    QString WorkingCopyPath;

    // Files the last run delivered (saved output or web archive), in order.
    QStringList DeliveredFiles;
    // True when the last run ended without an error report.
    bool LastRunSucceeded = false;
    // True when the last run delivered its result (shown, opened or saved);
    // false also when no spreadsheet application could be started.
    bool LastRunDelivered = false;

    // Seams: how the spreadsheet application is created (StartExcel), how a
    // file is opened with the desktop's viewer (OpenWebPage), and the clock of
    // the working-copy names. Defaults: LibreOffice Calc, xdg-open, the system clock.
    std::function<SpreadsheetApplicationRef(const AnalysisState&)> CreateSpreadsheetApplication;
    std::function<void(const QString&)> OpenWithDesktop;
    std::function<QDateTime()> Now;
    // Called whenever the busy panel changes during a run (shown, a step
    // further, hidden), so that a window can show it while the run goes on.
    std::function<void()> BusyChanged;

    void NotifyBusy() const {
        if (BusyChanged)
            BusyChanged();
    }
};

}  // namespace nv
