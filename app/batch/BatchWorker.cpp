/*
 * Serves one report per input line. The request is decoded and run through a fresh AtrevoShell as
 * a "/c " start-up whose office calls go to one WarmOffice shared by the loop. The answer carries
 * the shell's status and the messages the recording UI gathered during that run. The recording UI
 * replaces the current UI for the whole loop; it is restored once input ends and after the office
 * is ended.
 */
#include "app/batch/BatchWorker.h"

#include "app/batch/WarmOffice.h"
#include "app/batch/WorkerProtocol.h"
#include "app/shell/AtrevoShell.h"
#include "common/Ui.h"

#include <QStringList>

namespace nv::batch {

namespace {

// Keeps what a run tells the user (the reason of a report's failure) for the
// answer, instead of printing it between the folder run's progress lines.
class RecordingUi : public ConsoleUi {
public:
    int MsgBox(const QString& text, int flags, const QString& title) override {
        QString line = text;
        // Line breaks become spaces, so each message stays one line inside the joined reason.
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        Messages.append(line.trimmed());
        (void)title;
        const int buttons = flags & mb::ButtonsMask;
        // Yes/no questions get No and every other box gets OK, so no run waits on a user.
        return buttons == mb::YesNo || buttons == mb::YesNoCancel ? mb::AnswerNo : mb::AnswerOK;
    }
    QStringList Messages;
};

// The command line of one report, as a single "/c " run gets it.
QString SingleRunCommandLine(const QString& kind, const WorkerRequest& request) {
    auto quoted = [](const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); };
    // For example, kind "csv", input in/NO_1.xml and folder out/ give: /c csv "in/NO_1.xml"
    // "out/".
    return QStringLiteral("/c ") + kind + QLatin1Char(' ') + quoted(request.Input) + QLatin1Char(' ') +
           quoted(request.OutputFolder);
}

bool ReadLine(std::FILE* in, QByteArray& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (c == '\n')
            return true;
        line.append(static_cast<char>(c));
    }
    // At end of input a last line without LF still counts; a false return means nothing was read
    // and the input has ended.
    return !line.isEmpty();
}

}  // namespace

int RunBatchWorker(const QString& kind, std::FILE* requests, std::FILE* answers) {
    RecordingUi ui;
    Ui* previous = SetCurrentUi(&ui);
    WarmOffice office;
    QByteArray line;
    while (ReadLine(requests, line)) {
        WorkerRequest request;
        WorkerAnswer answer;
        // Cleared for each request, so a reason holds only that report's messages.
        ui.Messages.clear();
        if (!DecodeRequest(line, request)) {
            answer.Status = static_cast<int>(ExitStatus::BadCommandLine);
            answer.Reason = QStringLiteral("Неверная строка задания");
        } else {
            AtrevoShell shell;
            // The accounting database plays no part in batch runs.
            shell.StartAccounting = [](AtrevoShell&) { return AccountingStart::Ready; };
            shell.Analysis.CreateSpreadsheetApplication = [&office](const AnalysisState& state) {
                return office.ForRun(state);
            };
            shell.Startup(SingleRunCommandLine(kind, request));
            answer.Status = static_cast<int>(shell.Status());
            answer.Reason = ui.Messages.join(QStringLiteral(" | "));
        }
        const QByteArray encoded = EncodeAnswer(answer);
        std::fwrite(encoded.constData(), 1, static_cast<size_t>(encoded.size()), answers);
        // Flushed after each answer, so the coordinator can read it before this worker takes its
        // next request.
        std::fflush(answers);
    }
    office.End();
    SetCurrentUi(previous);
    return 0;
}

}  // namespace nv::batch
