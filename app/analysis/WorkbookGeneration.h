#pragma once
// One analysis run's work on the spreadsheet: start the application, copy
// the template into the working folder, open the copy, fill one column per
// period (ValueTransfer), run the template's macro and deliver the result —
// as a web archive opened with the desktop's viewer, as files saved into the
// batch output folder, or as the open workbook handed to the user.
//
// Failures other than a missing spreadsheet application are passed on with
// the source "AtrevoXML:frmMain.Run"; the references of the run stay in
// AnalysisState for the run's error handler.

#include "app/analysis/AnalysisState.h"
#include "app/intake/IntakeState.h"

#include <QDateTime>
#include <QString>

namespace nv {

class WorkbookGeneration {
public:
    WorkbookGeneration(AnalysisState& state, IntakeState& intake) : state_(state), intake_(intake) {}

    void GenerateWorkbook();
    // Creates the spreadsheet application into AnalysisState; false on any
    // failure (its description is kept for the report of it).
    bool StartExcel();
    // Composes WorkingCopyPath and copies the template (or the batch template) there.
    void PrepareWorkingCopy();
    // Opens path with the desktop's viewer; its result is not examined.
    void OpenWebPage(const QString& path);

private:
    QDateTime Now() const;
    void Deliver();
    // The message of a missing application; unattended runs also print why
    // it did not start to stderr.
    void ReportNoSpreadsheetApplication();

    AnalysisState& state_;
    QString startFailure_;
    IntakeState& intake_;
};

// "<inn>-<kpp>-dd.mm.yyyy-hh_mm_ss": the name of the run's files without
// extension; a folder separator in the INN or KPP becomes "_".
QString RunFileBaseName(const QString& inn, const QString& kpp, const QDateTime& moment);

// The default spreadsheet application: LibreOffice Calc, headless for unattended runs.
SpreadsheetApplicationRef StartDefaultSpreadsheetApplication(const AnalysisState& state);

}  // namespace nv
