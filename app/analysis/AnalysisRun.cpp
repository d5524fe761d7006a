/*
 * Runs the analysis command on the shared AnalysisState and IntakeState. RunAnalysis clears the
 * outcome flags and, when intake_.Mode is 1, rebuilds RequiredReports through inform_make and
 * stops with a message if MissingRequiredReports finds gaps. It then shows the busy panel and
 * hands off to WorkbookGeneration. On failure it shows the error, closes the workbooks and drops
 * every spreadsheet reference. PrepareWorkFolder sets up this user's working folder and deletes
 * old working copies. Each method keeps a step number that is passed to CurrentError in its catch.
 */
#include "app/analysis/AnalysisRun.h"

#include "app/analysis/WorkbookGeneration.h"
#include "app/descriptor/RequiredReports.h"
#include "app/spreadsheet/libreoffice/OfficeDocumentLock.h"
#include "common/ErrorHandling.h"
#include "common/FolderEntries.h"
#include "common/PrivateFolder.h"
#include "common/NVFiles.h"
#include "common/Ui.h"

#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace nv {

QStringList WorkingCopyMasks() {
    // "*.xls" of old, and every extension a template of this build may have.
    return {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.xlsm"), QStringLiteral("*.ods"),
            QStringLiteral("*.fods"), QStringLiteral("*.ots"), QStringLiteral("*.fots")};
}

QString MissingReportsText(const QString& missingList) {
    return QStringLiteral("Анализ рисков не может быть произведен, так как в списке анализируемых документов "
                          "отсутствуют следующие критически необходимые для анализа отчеты: ") +
           QStringLiteral("\r\n") + missingList;
}

// No separator is added between GetTempPath() and the folder name; uid 1000, for example, gives
// "...NV_Analyze_temp_excel-1000".
QString WorkFolderPath() {
    // One folder per user: in a shared /tmp another user's folder of the same
    // name would not be ours to write into or to clean.
    return mNVFiles::GetTempPath() + QStringLiteral("NV_Analyze_temp_excel-%1").arg(::geteuid());
}

void AnalysisRun::PrepareWorkFolder() {
    // Step records the last stage reached (100, 110, 120) and goes to CurrentError in the catch
    // below.
    int32_t step = 0;
    try {
        step = 100;
        state_.WorkFolder = WorkFolderPath();
        step = 110;
        const QString problem = EnsurePrivateFolder(state_.WorkFolder);
        // A non-empty text from EnsurePrivateFolder is the reason for refusing the folder; it is
        // raised as PathNotFound, and the catch re-raises it under this method's source name.
        if (!problem.isEmpty())
            RaiseError(err::PathNotFound, problem);
        step = 120;
        // A copy that an office still has open (another run's, or a result
        // the user is looking at) stays; a killed office's stale lock goes
        // with its copy. Only the folder's own regular files are touched: a
        // link is never followed.
        const FolderEntries entries(state_.WorkFolder);
        // WorkFolder has no trailing "/", so one is added before file names are joined to it.
        const QString folder = state_.WorkFolder + QLatin1Char('/');
        const QStringList masks = WorkingCopyMasks();
        for (const QString& name : entries.NonFolderNames()) {
            const bool workingCopy = std::any_of(masks.cbegin(), masks.cend(),
                                                 [&](const QString& mask) { return mNVFiles::NameMatchesMask(name, mask); });
            // A file that matches no mask, a .txt for example, is left alone.
            if (!workingCopy || !entries.IsRegularFile(name) || OfficeHoldsDocument(folder + name))
                continue;
            entries.Remove(name);
            // Only the lock file's name is taken, because FolderEntries removes entries by name
            // within the working folder.
            entries.Remove(QFileInfo(OfficeLockFilePath(folder + name)).fileName());
        }
    } catch (...) {
        ReRaiseError(CurrentError(step), QStringLiteral("AtrevoXML:frmMain.PrepareWorkFolder"));
    }
}

QString AnalysisRun::MissingRequiredReports() const {
    QString missing;
    for (const QString& entry : state_.RequiredReports) {
        // An entry is 7 KND characters, then 4 year characters, then the report's display name.
        const QString knd = entry.left(7);
        const QString year = entry.mid(7, 4);
        const QString name = entry.mid(11);
        bool present = false;
        // The search stops at the first list row with the same year and KND; an empty document
        // list makes every entry missing.
        for (int row = 0; row < intake_.ListView1.Count() && !present; ++row) {
            const DocumentRow& listed = intake_.ListView1.Row(row);
            present = listed.Year == year && listed.KND == knd;
        }
        if (!present) {
            CurrentUi().SetDefaultCursor();
            missing += name + QStringLiteral(" за ") + year + QStringLiteral(" год") + QStringLiteral("\r\n");
        }
    }
    return missing;
}

void AnalysisRun::RunAnalysis() {
    int32_t step = 0;
    // The outcome flags are cleared first, so an early return or a failure leaves them false.
    state_.LastRunSucceeded = false;
    state_.LastRunDelivered = false;
    state_.DeliveredFiles.clear();
    try {
        step = 100;
        const uint8_t tab = static_cast<uint8_t>(intake_.Mode);
        CurrentUi().SetBusyCursor();
        if (tab == 1) {
            step = 110;
            state_.RequiredReports.clear();
            // With no regime option set, inform_make is never called, RequiredReports stays empty
            // and the check below passes.
            if (state_.Regime.Option2)
                inform_make(2, intake_.kpp_lbl(), state_.RequiredReports);
            if (state_.Regime.Option1)
                inform_make(1, intake_.kpp_lbl(), state_.RequiredReports);
            if (state_.Regime.Option3)
                inform_make(3, intake_.kpp_lbl(), state_.RequiredReports);
            step = 120;
            const QString missing = MissingRequiredReports();
            // A gap ends the run here: LastRunSucceeded stays false and the busy panel is never
            // shown.
            if (!missing.isEmpty()) {
                CurrentUi().MsgBox(MissingReportsText(missing), mb::Critical | mb::OKOnly, DefaultMessageTitle());
                return;
            }
        }
        step = 130;
        // The panel is shown and BusyChanged called before the long generation starts, so a window
        // can draw it meanwhile.
        state_.Busy.Value = 0;
        state_.Busy.Label3 = QStringLiteral("Ждите, выполняется расчет..");
        state_.Busy.Visible = true;
        state_.NotifyBusy();
        step = 140;
        WorkbookGeneration(state_, intake_).GenerateWorkbook();
        step = 150;
        state_.Busy.Visible = false;
        state_.NotifyBusy();
        CurrentUi().SetDefaultCursor();
        // This is reached only when GenerateWorkbook returned without throwing.
        state_.LastRunSucceeded = true;
    } catch (...) {
        const ErrorInfo error = CurrentError(step);
        ShowErrorMessage(error, QString(), QStringLiteral("AtrevoXML:frmMain.DButton5_Click"));
        // Each clean-up call has its own try, so one that fails does not skip the rest; the
        // workbook is marked saved before all workbooks are closed.
        try {
            if (state_.OpenWorkbook)
                state_.OpenWorkbook->setSaved(true);
        } catch (...) {
        }
        try {
            if (state_.SpreadsheetApp)
                state_.SpreadsheetApp->Workbooks().Close();
        } catch (...) {
        }
        // Nothing of the failed run is kept: a hidden office ends with its last reference.
        state_.CurrentWorksheet.reset();
        // References are released from the innermost, the worksheet, out to the application.
        state_.OpenWorkbook.reset();
        state_.SpreadsheetApp.reset();
        state_.Busy.Visible = false;
        state_.NotifyBusy();
        CurrentUi().SetDefaultCursor();
    }
}

}  // namespace nv
