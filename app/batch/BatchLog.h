#pragma once
// The outcome of each report of a folder run, the machine-readable log
// "<output>/batch-log.csv" and the summary printed at the end.
//
// The log is UTF-8 CSV with the header "file,status,reason,seconds"; status
// is "done", "refused" (the report was not accepted: missing, not a report
// of a known form, or its output name already taken) or "failed" (the
// analysis did not deliver: office crash, macro error, time-out, ...);
// seconds has one decimal. Rows are in the order of the run's report list.

#include <QString>
#include <vector>

namespace nv::batch {

enum class ReportStatus { Pending, Done, Refused, Failed };

struct ReportOutcome {
    QString File;
    ReportStatus Status = ReportStatus::Pending;
    QString Reason;
    double Seconds = 0;
};

// The status of a report from the exit status its single run has.
ReportStatus StatusOfExitCode(int exitCode);

const char* StatusWord(ReportStatus status);

// Writes the log; false (and error set) when it cannot be written.
bool WriteBatchLog(const QString& path, const std::vector<ReportOutcome>& outcomes, QString& error);

// "Готово: 3, отклонено: 1, с ошибкой: 1 (из 5) за 0:00:12" and one line per
// report that did not succeed.
QString BatchSummary(const std::vector<ReportOutcome>& outcomes, double seconds);

// The folder run's exit status: 0 every report done; 1 at least one failed;
// 3 none failed but at least one refused, or no report found.
int BatchExitStatus(const std::vector<ReportOutcome>& outcomes);

// "h:mm:ss"
QString ClockText(double seconds);

}  // namespace nv::batch
