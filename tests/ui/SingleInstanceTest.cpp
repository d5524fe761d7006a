// The single-instance rule with real processes of the program: one
// interactive window per user; a second start without arguments hands over
// and ends, a start with a report ends the earlier window; unattended "/c "
// runs neither end the window nor are ended by it. Under a virtual display
// the window comes up with its caption within seconds.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Path of the program under test, supplied as a build-time macro.
const QString kProgram = QStringLiteral(ATREVO_PROGRAM);

// Returns the first sample by name that starts with `prefix`, or an empty string if none does, in
// which case the program would be started with one empty argument.
QString PlantReport(const QString& prefix) {
    QDir folder(QStringLiteral(ATREVO_SOURCE_DIR "/data/samples/plant"));
    const QStringList names = folder.entryList({prefix + QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder.filePath(names.front());
}

// Owns the started processes and one private environment, so every instance a test starts shares
// the same runtime, temporary and registry folders, apart from the user's own.
class Programs {
public:
    Programs() {
        QDir(temp.path()).mkpath(QStringLiteral("run"));
        // Owner-only access, as the XDG base directory specification requires of XDG_RUNTIME_DIR.
        QFile::setPermissions(temp.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(temp.path()).mkpath(QStringLiteral("tmp"));
        QDir(temp.path()).mkpath(QStringLiteral("registry"));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("TMPDIR"), temp.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("NV_REGISTRY_DIR"), temp.filePath(QStringLiteral("registry")));
        // The offscreen platform lets the program create its window with no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removed so that an inherited value cannot point the program at another folder.
        environment.remove(QStringLiteral("ATREVO_PROGRAM_DIR"));
    }
    // Kills every instance still running, waiting up to 5 s each, so none outlives the test and
    // keeps holding the lock.
    ~Programs() {
        for (auto& process : started)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    QProcess* Start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(kProgram, arguments);
        // The wait's result is not checked; a process that failed to start stays NotRunning, so
        // WaitUntilHolder returns false and waitForFinished fails for it.
        process->waitForStarted(10000);
        // The returned pointer stays valid until Programs is destroyed, because the vector holds
        // unique_ptrs and moving them leaves the QProcess in place.
        started.push_back(std::move(process));
        return started.back().get();
    }

    // The lock file lies under the private runtime folder, so only instances started by this test
    // contend for it.
    QString LockFile() const { return temp.filePath(QStringLiteral("run/NV_Atrevo_mutex.lock")); }

    // Waits until `process` holds the window lock (its id is in the lock file).
    bool WaitUntilHolder(QProcess* process, int milliseconds = 30000) const {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            QFile file(LockFile());
            // Polled every 50 ms; the trimmed file contents are read as a number and compared with
            // the process id.
            if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toLongLong() == process->processId())
                return true;
            // A process that has exited can never take the lock, so this returns early instead of
            // waiting out the deadline.
            if (process->state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir temp;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> started;
};

// True only if the process does not finish within the time and is still Running; a process that
// never started gives false as well.
bool StillRunningAfter(QProcess* process, int milliseconds) {
    return !process->waitForFinished(milliseconds) && process->state() == QProcess::Running;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartWithoutArgumentsEndsByItself();
    void startWithAReportEndsTheEarlierWindow();
    void batchRunsLiveBesideTheWindowAndEachOther();
    void windowComesUpUnderAVirtualDisplay();
};

void SingleInstanceTest::secondStartWithoutArgumentsEndsByItself() {
    Programs programs;
    QProcess* first = programs.Start({});
    // The first instance's merged output becomes the failure message.
    QVERIFY2(programs.WaitUntilHolder(first), first->readAll().constData());
    QProcess* second = programs.Start({});
    QVERIFY2(second->waitForFinished(15000), "the second start did not end by itself");
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(StillRunningAfter(first, 500));
    // The lock must still name the first instance, so the second one never took it over.
    QVERIFY(programs.WaitUntilHolder(first, 1000));
}

void SingleInstanceTest::startWithAReportEndsTheEarlierWindow() {
    Programs programs;
    QProcess* first = programs.Start({});
    QVERIFY(programs.WaitUntilHolder(first));
    QProcess* withReport = programs.Start({PlantReport(QStringLiteral("NO_BUHOTCH"))});
    QVERIFY2(first->waitForFinished(20000), "the earlier window was not ended");
    // It closed by itself (its start-up message open meanwhile), not by a signal.
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    // Once the earlier window is gone, the instance started with the report must take the lock.
    QVERIFY2(programs.WaitUntilHolder(withReport), withReport->readAll().constData());
    QVERIFY(StillRunningAfter(withReport, 500));
}

void SingleInstanceTest::batchRunsLiveBesideTheWindowAndEachOther() {
    Programs programs;
    QProcess* window = programs.Start({});
    QVERIFY(programs.WaitUntilHolder(window));
    const QString report = PlantReport(QStringLiteral("NO_BUHOTCH"));
    // The space in the first output folder's name checks that such a path reaches the program as
    // one argument.
    const QString out1 = programs.temp.filePath(QStringLiteral("out 1"));
    const QString out2 = programs.temp.filePath(QStringLiteral("out2"));
    QProcess* batch1 = programs.Start({QStringLiteral("/c"), QStringLiteral("csv"), report, out1});
    QProcess* batch2 = programs.Start({QStringLiteral("/c"), QStringLiteral("xls"), report, out2});
    QVERIFY2(batch1->waitForFinished(300000), "first batch run did not end");
    QVERIFY2(batch2->waitForFinished(300000), "second batch run did not end");
    QCOMPARE(batch1->exitCode(), 0);
    QCOMPARE(batch2->exitCode(), 0);
    const QString base = QFileInfo(report).completeBaseName();
    // csv output is expected as two files numbered _1 and _2, and xls output as one .xlsm file,
    // each named after the report's base name.
    QVERIFY(QFileInfo(out1 + QLatin1Char('/') + base + QStringLiteral("_1.csv")).size() > 0);
    QVERIFY(QFileInfo(out1 + QLatin1Char('/') + base + QStringLiteral("_2.csv")).size() > 0);
    QVERIFY(QFileInfo(out2 + QLatin1Char('/') + base + QStringLiteral(".xlsm")).size() > 0);
    // The window was neither ended nor replaced.
    QVERIFY(StillRunningAfter(window, 200));
    // A short timeout, so the window must still hold the lock at once rather than regain it later.
    QVERIFY(programs.WaitUntilHolder(window, 1000));
}

void SingleInstanceTest::windowComesUpUnderAVirtualDisplay() {
    // The test is skipped where the X server or the window lister is missing, instead of failing.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        QSKIP("Xvfb or xwininfo is not installed");
    Programs programs;
    // A free display number: one whose lock file is absent.
    int display = 90 + static_cast<int>(QCoreApplication::applicationPid() % 400);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    QProcess server;
    server.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted(10000));
    // Stops the server on every exit from the test, failed checks included: terminate first, then
    // kill if it has not ended within 5 s.
    auto stopServer = qScopeGuard([&] {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    });
    // Dropping offscreen and setting DISPLAY makes the program use the virtual X server.
    programs.environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    programs.environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    // Gives the server time to accept connections before the program connects.
    QThread::msleep(500);

    QElapsedTimer clock;
    clock.start();
    QProcess* first = programs.Start({});
    const QByteArray caption = "Norvik: Финансовый Анализ. Версия 2.";
    bool shown = false;
    // Lists the window tree every 200 ms for up to 15 s, stopping early if the program exits.
    while (!shown && clock.elapsed() < 15000 && first->state() == QProcess::Running) {
        QProcess tree;
        tree.setProcessEnvironment(programs.environment);
        tree.start(xwininfo, {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished(5000);
        // The window has come up once its caption appears anywhere in the root window tree
        // listing.
        shown = tree.readAllStandardOutput().contains(caption);
        if (!shown)
            QThread::msleep(200);
    }
    QVERIFY2(shown, first->readAll().constData());
    qInfo("window titled within %lld ms", static_cast<long long>(clock.elapsed()));

    // Under a real display, a second start must still end by itself with code 0 and leave the
    // first running.
    QProcess* second = programs.Start({});
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(StillRunningAfter(first, 500));
}

// QTEST_GUILESS_MAIN is enough because this test creates no widgets; only the started programs do.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
