/*
 * Turns the outcomes of a batch of reports into a CSV log, a summary text and one exit code.
 * StatusOfExitCode maps a single run's exit code to a ReportStatus and StatusWord gives that
 * status's log word. WriteBatchLog, BatchSummary and BatchExitStatus each read the same outcome
 * list.
 */
#include "app/batch/BatchLog.h"

#include "app/shell/AtrevoShell.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace nv::batch {

namespace {

// A field is quoted only when it holds a comma, quote or line break, and quotes inside it are
// doubled: a"b,c becomes "a""b,c".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// Only Ok and InputRefused get their own status; any other code, including one outside ExitStatus,
// counts as Failed.
ReportStatus StatusOfExitCode(int exitCode) {
    switch (static_cast<ExitStatus>(exitCode)) {
    case ExitStatus::Ok:
        return ReportStatus::Done;
    case ExitStatus::InputRefused:
        return ReportStatus::Refused;
    default:
        return ReportStatus::Failed;
    }
}

const char* StatusWord(ReportStatus status) {
    switch (status) {
    case ReportStatus::Done:
        return "done";
    case ReportStatus::Refused:
        return "refused";
    case ReportStatus::Failed:
        return "failed";
    case ReportStatus::Pending:
        break;
    }
    // Pending, and any value outside the enum, both give "pending".
    return "pending";
}

bool WriteBatchLog(const QString& path, const std::vector<ReportOutcome>& outcomes, QString& error) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier log as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QString text = QStringLiteral("file,status,reason,seconds\n");
    // Seconds are written with one decimal, so 12.345 becomes 12.3.
    for (const ReportOutcome& outcome : outcomes)
        text += CsvField(outcome.File) + QLatin1Char(',') + QLatin1String(StatusWord(outcome.Status)) + QLatin1Char(',') +
                CsvField(outcome.Reason) + QLatin1Char(',') + QString::number(outcome.Seconds, 'f', 1) + QLatin1Char('\n');
    file.write(text.toUtf8());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString ClockText(double seconds) {
    // Negative times clamp to 0 and hours are not padded: 3725.6 rounds to 3726 and shows as
    // 1:02:06.
    const long total = std::lround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString BatchSummary(const std::vector<ReportOutcome>& outcomes, double seconds) {
    int done = 0, refused = 0, failed = 0;
    QString details;
    for (const ReportOutcome& outcome : outcomes) {
        switch (outcome.Status) {
        case ReportStatus::Done:
            ++done;
            break;
        case ReportStatus::Refused:
            ++refused;
            details += QStringLiteral("  отклонён: ") + outcome.File + QStringLiteral(" — ") + outcome.Reason + QLatin1Char('\n');
            break;
        // Pending outcomes fall into default and are counted and listed as errors.
        default:
            ++failed;
            details += QStringLiteral("  ошибка: ") + outcome.File + QStringLiteral(" — ") + outcome.Reason + QLatin1Char('\n');
            break;
        }
    }
    return QStringLiteral("Готово: %1, отклонено: %2, с ошибкой: %3 (из %4) за %5\n")
               .arg(done)
               .arg(refused)
               .arg(failed)
               .arg(outcomes.size())
               .arg(ClockText(seconds)) +
           details;
}

int BatchExitStatus(const std::vector<ReportOutcome>& outcomes) {
    // An empty list starts out as refused and so yields InputRefused.
    bool refused = outcomes.empty();
    for (const ReportOutcome& outcome : outcomes) {
        // A Failed or Pending outcome returns RunFailed at once; otherwise a single refused report
        // is enough for InputRefused.
        if (outcome.Status != ReportStatus::Done && outcome.Status != ReportStatus::Refused)
            return static_cast<int>(ExitStatus::RunFailed);
        refused = refused || outcome.Status == ReportStatus::Refused;
    }
    return static_cast<int>(refused ? ExitStatus::InputRefused : ExitStatus::Ok);
}

}  // namespace nv::batch
