#pragma once
// The command "Выполнить" (also pressed by batch mode): in the risk
// assessment it first checks that every report the descriptor marks as
// indispensable is in the document list, then shows the busy panel and
// generates the workbook. It also owns the working folder.

#include "app/analysis/AnalysisState.h"
#include "app/intake/IntakeState.h"

#include <QString>

namespace nv {

class AnalysisRun {
public:
    AnalysisRun(AnalysisState& state, IntakeState& intake) : state_(state), intake_(intake) {}

    void RunAnalysis();

    // WorkFolder = WorkFolderPath(), created when missing; a folder that is a
    // link or belongs to another user is refused (error 76). Old working
    // copies in it are deleted (those that cannot be, and those an office
    // still holds open, are skipped; links are never followed).
    // Other failures are passed on.
    void PrepareWorkFolder();

    // The reports of RequiredReports that the document list lacks, one
    // "<name> за <year> год" + CR LF each.
    QString MissingRequiredReports() const;

private:
    AnalysisState& state_;
    IntakeState& intake_;
};

// <temp>/NV_Analyze_temp_excel-<uid>: the working folder of this user.
QString WorkFolderPath();

// The file masks of the working copies the start-up clean-up deletes.
QStringList WorkingCopyMasks();

QString MissingReportsText(const QString& missingList);

}  // namespace nv
