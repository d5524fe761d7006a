/*
 * Runs a folder's reports on worker processes, driven by a single-threaded event loop. RunFolder
 * prepares the output folder, the report list and a temporary root, then hands them to a
 * Coordinator. The Coordinator marks refused reports done at once, queues the rest and keeps one
 * request in flight per worker. Each answer line finishes that report and sends the next; a
 * worker's end fails the report it held and starts a replacement while reports remain. A
 * once-a-second watch kills workers over the time limit. Outcomes keep the report list's order and
 * feed the summary, the log and the exit status.
 */
#include "app/batch/FolderRun.h"

#include "app/batch/BatchLog.h"
#include "app/batch/BatchProgress.h"
#include "app/batch/WorkerProtocol.h"
#include "app/shell/AtrevoShell.h"
#include "common/NVFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <memory>

namespace nv::batch {

namespace {

// A worker that takes longer than this over one report is ended; the office
// inside ends its own calls much earlier (start, load, macro and save limits).
constexpr qint64 kReportTimeLimitMs = 15 * 60 * 1000;

void Print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

struct Worker {
    std::unique_ptr<QProcess> process;
    int current = -1;   // the report it works on, -1 none
    QElapsedTimer clock;
    QByteArray buffer;
    // Set by Watch just before the kill, so Ended reports the time limit instead of an exit code.
    bool timedOut = false;
};

class Coordinator {
public:
    Coordinator(const FolderRunOptions& options, std::vector<ReportJob> jobs, const QString& tempRoot)
        : options_(options), jobs_(std::move(jobs)), tempRoot_(tempRoot), progress_(static_cast<int>(jobs_.size()), stderr) {
        // One outcome per job, indexed like jobs_. Refused ones count as done at once, so both the
        // progress and the loop's end test include them.
        outcomes_.resize(jobs_.size());
        for (size_t i = 0; i < jobs_.size(); ++i) {
            outcomes_[i].File = jobs_[i].Input;
            if (!jobs_[i].Refusal.isEmpty()) {
                outcomes_[i].Status = ReportStatus::Refused;
                outcomes_[i].Reason = jobs_[i].Refusal;
                ++done_;
            } else {
                queue_.push_back(static_cast<int>(i));
            }
        }
    }

    std::vector<ReportOutcome> Run() {
        progress_.Update(done_);
        // For example, Jobs 0 on 8 cores with 3 queued reports gives 3 workers; there are never
        // more workers than queued reports and never fewer than one.
        int jobs = options_.Jobs > 0 ? options_.Jobs : QThread::idealThreadCount();
        jobs = std::max(1, std::min<int>(jobs, static_cast<int>(queue_.size())));
        if (!queue_.empty()) {
            workers_.resize(static_cast<size_t>(jobs));
            for (int i = 0; i < jobs; ++i)
                StartWorker(i);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [this] { Watch(); });
            watch.start(1000);
            // Until every report has its outcome and every worker has ended
            // (the watch timer wakes the loop at least once a second).
            while (done_ < static_cast<int>(outcomes_.size()) || Running() > 0)
                loop_.processEvents(QEventLoop::WaitForMoreEvents);
        }
        progress_.Update(done_);
        progress_.Finish();
        return outcomes_;
    }

    double Seconds() const { return progress_.Seconds(); }

private:
    int Running() const {
        int running = 0;
        for (const Worker& w : workers_)
            running += w.process && w.process->state() != QProcess::NotRunning ? 1 : 0;
        return running;
    }

    void StartWorker(int index) {
        Worker& w = workers_[static_cast<size_t>(index)];
        // Resetting drops any earlier process of this slot. With an empty queue the slot is left
        // without a process, which Running counts as not running.
        w = Worker();
        if (queue_.empty())
            return;
        w.process = std::make_unique<QProcess>();
        QProcess& process = *w.process;
        // A temporary folder of its own: its working copies and office profile meet no other worker's.
        const QString temp = tempRoot_ + QStringLiteral("/worker") + QString::number(index) + QLatin1Char('-') +
                             QString::number(++starts_);
        // The start counter is shared by all slots, so folder names never repeat. With three
        // workers the first starts make worker0-1, worker1-2 and worker2-3, and a later restart of
        // slot 0 makes worker0-4.
        QDir().mkpath(temp);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR points the worker's temporary files into its own folder.
        env.insert(QStringLiteral("TMPDIR"), temp);
        process.setProcessEnvironment(env);
        // Workers' standard error is discarded, so nothing of theirs mixes into the progress
        // lines.
        process.setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this, index] { Read(index); });
        // A normal exit with its code, or a crash; both go to Ended, which fails any report the
        // worker still held.
        QObject::connect(&process, &QProcess::finished, [this, index](int code, QProcess::ExitStatus status) {
            Ended(index, status == QProcess::NormalExit
                             ? QStringLiteral("рабочий процесс завершился с кодом %1").arg(code)
                             : QStringLiteral("рабочий процесс завершился аварийно"));
        });
        QObject::connect(&process, &QProcess::errorOccurred, [this, index](QProcess::ProcessError error) {
            // Only FailedToStart is handled here, because QProcess emits no finished for a process
            // that never started.
            if (error == QProcess::FailedToStart)
                Ended(index, QStringLiteral("рабочий процесс не запустился: ") +
                                 workers_[static_cast<size_t>(index)].process->errorString());
        });
        const QString program =
            options_.WorkerProgram.isEmpty() ? QCoreApplication::applicationFilePath() : options_.WorkerProgram;
        process.start(program, {QStringLiteral("--batch-worker"), options_.Kind});
        // The first request goes out right after start; answers then come back through Read.
        SendNext(w);
    }

    void SendNext(Worker& w) {
        if (queue_.empty()) {
            w.current = -1;
            // Closing standard input ends the worker's request loop, so it exits; its finished
            // reaches Ended with no report held.
            w.process->closeWriteChannel();
            return;
        }
        w.current = queue_.front();
        queue_.pop_front();
        // Times this one report, both for its Seconds and for the watch's limit.
        w.clock.start();
        const ReportJob& job = jobs_[static_cast<size_t>(w.current)];
        w.process->write(EncodeRequest({job.Input, job.OutputFolder}));
    }

    void Finish(int report, ReportStatus status, const QString& reason, double seconds) {
        ReportOutcome& outcome = outcomes_[static_cast<size_t>(report)];
        outcome.Status = status;
        outcome.Reason = reason;
        outcome.Seconds = seconds;
        ++done_;
        // done_ grows only here and in the constructor; reaching the outcome count is one half of
        // Run's end condition.
        progress_.Update(done_);
    }

    void Read(int index) {
        Worker& w = workers_[static_cast<size_t>(index)];
        // Output can arrive split, or with several answers at once; only complete LF-ended lines
        // are taken, and the rest waits in buffer.
        w.buffer += w.process->readAllStandardOutput();
        qsizetype end;
        while ((end = w.buffer.indexOf('\n')) >= 0) {
            const QByteArray line = w.buffer.left(end);
            w.buffer.remove(0, end + 1);
            WorkerAnswer answer;
            // A line that arrives while no report is assigned is dropped.
            if (w.current < 0)
                continue;
            // A garbled answer fails only that report; the worker still gets the next request.
            if (!DecodeAnswer(line, answer)) {
                answer.Status = static_cast<int>(ExitStatus::RunFailed);
                answer.Reason = QStringLiteral("неверный ответ рабочего процесса");
            }
            Finish(w.current, StatusOfExitCode(answer.Status), answer.Reason, w.clock.elapsed() / 1000.0);
            SendNext(w);
        }
    }

    // Runs when a worker finishes, crashes or fails to start. A replacement is started from the
    // event loop rather than here, because StartWorker resets the Worker and so destroys the
    // QProcess whose signal is still being delivered.
    void Ended(int index, const QString& why) {
        Worker& w = workers_[static_cast<size_t>(index)];
        // Answers still unread when the process ended are taken first, so a report answered just
        // before the exit is not counted as failed.
        if (w.process && w.process->bytesAvailable() > 0)
            Read(index);
        if (w.current >= 0) {
            // The limit reads "15 мин", from 900000 / 60000.
            const QString reason = w.timedOut ? QStringLiteral("время обработки отчёта истекло (%1 мин)")
                                                    .arg(kReportTimeLimitMs / 60000)
                                              : why;
            Finish(w.current, ReportStatus::Failed, reason, w.clock.elapsed() / 1000.0);
            w.current = -1;
        }
        // The rest go on with a fresh worker (its office starts anew).
        if (!queue_.empty())
            QTimer::singleShot(0, [this, index] { StartWorker(index); });
    }

    void Watch() {
        for (Worker& w : workers_)
            if (w.process && w.current >= 0 && !w.timedOut && w.clock.elapsed() > kReportTimeLimitMs) {
                // Marked once, so the kill is not repeated every second; the kill leads to
                // finished and then to Ended.
                w.timedOut = true;
                w.process->kill();
            }
        // Also refreshes progress at least once a second, so the rate and time left move while no
        // report finishes.
        progress_.Update(done_);
    }

    // Held by reference, so the options must outlive the Coordinator, as they do in RunFolder.
    const FolderRunOptions& options_;
    std::vector<ReportJob> jobs_;
    QString tempRoot_;
    BatchProgress progress_;
    std::vector<ReportOutcome> outcomes_;
    // Indexes into jobs_ still to be sent, in list order.
    std::deque<int> queue_;
    std::vector<Worker> workers_;
    QEventLoop loop_;
    int done_ = 0;
    int starts_ = 0;
};

}  // namespace

int RunFolder(const FolderRunOptions& options) {
    QString error;
    if (!mNVFiles::IsFolderExists(options.OutputFolder) && !mNVFiles::CreateFolderWithAnyDeep(options.OutputFolder, error)) {
        Print(QStringLiteral("Не удалось создать папку вывода ") + options.OutputFolder + QStringLiteral(": ") + error +
              QLatin1Char('\n'));
        return static_cast<int>(ExitStatus::StartupFailed);
    }
    CollectOptions collect;
    collect.Recursive = options.Recursive;
    // error is set only for an unreadable list; a folder without reports gives no jobs and no
    // error.
    std::vector<ReportJob> jobs = CollectReports(options.Input, options.OutputFolder, collect, error);
    if (!error.isEmpty()) {
        Print(QStringLiteral("Не удалось прочитать список отчётов ") + options.Input + QStringLiteral(": ") + error +
              QLatin1Char('\n'));
        return static_cast<int>(ExitStatus::InputRefused);
    }
    // Finding no reports does not end the run: the summary, the log and the exit status still
    // follow.
    if (jobs.empty())
        Print(QStringLiteral("Отчётов (NO_*.xml) не найдено: ") + options.Input + QLatin1Char('\n'));

    // QTemporaryDir replaces XXXXXX with a unique suffix. It removes the folder, with every worker
    // folder inside, when tempRoot goes out of scope after the Coordinator is done.
    QTemporaryDir tempRoot(mNVFiles::GetTempPath() + QStringLiteral("NV_Atrevo_batch_XXXXXX"));
    if (!tempRoot.isValid()) {
        Print(QStringLiteral("Не удалось создать временную папку: ") + tempRoot.errorString() + QLatin1Char('\n'));
        return static_cast<int>(ExitStatus::StartupFailed);
    }
    Coordinator coordinator(options, std::move(jobs), tempRoot.path());
    const std::vector<ReportOutcome> outcomes = coordinator.Run();

    Print(BatchSummary(outcomes, coordinator.Seconds()));
    // Relies on OutputFolder ending with "/".
    const QString log = options.OutputFolder + QStringLiteral("batch-log.csv");
    if (!WriteBatchLog(log, outcomes, error)) {
        Print(QStringLiteral("Не удалось записать ") + log + QStringLiteral(": ") + error + QLatin1Char('\n'));
        return static_cast<int>(ExitStatus::StartupFailed);
    }
    // Computed from the outcomes only once the log has been written.
    return BatchExitStatus(outcomes);
}

}  // namespace nv::batch
