// "/c " over a folder or a list of reports, run by the built program with
// real offices: the same files as single runs, byte for byte, nothing of one
// taxpayer in the next one's output, one report's failure confined to it,
// and the log and exit status that tell which.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// Two taxpayers whose report values differ in every cell they fill.
const QString kFirst = QStringLiteral("NO_PRIB_7701_7701_7701234567054101001_20210325_T1");
// Put copies reports/<name>.xml from the test data, and a csv run of either one writes
// <name>_1.csv and <name>_2.csv.
const QString kSecond = QStringLiteral("NO_PRIB_7702_7702_7702345678077202002_20200320_T2");

// exitCode stays -1 when the program did not exit normally, for example after a crash; errors
// holds its standard error output.
struct RunResult {
    int exitCode = -1;
    QString errors;
};

// Each test gets its own temporary folder. Every run points its temporary files and registry
// folder there, so offices of the run can be recognised by that path on their command line.
class FolderRunTest : public ::testing::Test {
protected:
    // A temporary folder that could not be created ends the test before anything runs.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Starts the built program with the given arguments and waits for it. It can kill the first
    // office it spots, and afterwards it checks that no office and no batch working folder of the
    // run is left.
    RunResult Run(const QStringList& arguments, const QString& programFolder = QStringLiteral(SHELL_TEST_DATA "/program"),
                  bool killFirstOffice = false) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR, the registry folder and the program folder are all redirected, so a run reads
        // and writes only inside this test's folder and the chosen program data.
        env.insert(QStringLiteral("TMPDIR"), temp.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("NV_REGISTRY_DIR"), temp.filePath(QStringLiteral("registry")));
        env.insert(QStringLiteral("ATREVO_PROGRAM_DIR"), programFolder);
        // DISPLAY is removed, so the program and its offices run with no display variable set.
        env.remove(QStringLiteral("DISPLAY"));
        // The folder TMPDIR names must exist before the program starts.
        QDir().mkpath(temp.filePath(QStringLiteral("tmp")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ATREVO_PROGRAM), arguments);
        if (killFirstOffice) {
            // The first office of the run is killed as soon as it shows up.
            long office = -1;
            // Polls every 10 ms, up to 3000 times (about 30 seconds), and stops early if the
            // program has already ended.
            for (int i = 0; i < 3000 && office < 0 && process.state() != QProcess::NotRunning; ++i) {
                office = OfficeOfThisTest();
                if (office < 0)
                    QThread::msleep(10);
            }
            // EXPECT rather than ASSERT, so Run still waits for the program and checks the
            // cleanup.
            EXPECT_GT(office, 0) << "no office showed up";
            if (office > 0)
                ::kill(static_cast<pid_t>(office), SIGKILL);
        }
        // Waits up to 300000 ms, that is five minutes, for the whole run.
        EXPECT_TRUE(process.waitForFinished(300000));
        RunResult result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        // Every run, killed office or not, must stop its offices and remove its NV_Atrevo_batch_*
        // working folders.
        EXPECT_FALSE(OfficeLeftBehind()) << "an office process of the run is still running";
        EXPECT_EQ(QDir(temp.filePath(QStringLiteral("tmp"))).entryList({QStringLiteral("NV_Atrevo_batch_*")}, QDir::Dirs),
                  QStringList());
        return result;
    }

    bool OfficeLeftBehind() const { return OfficeOfThisTest() > 0; }

    // The id of an office started with a profile in this test's temporary folder, -1 none.
    long OfficeOfThisTest() const {
        // Reads each /proc entry's command line, where arguments are separated by NUL bytes, and
        // returns the first whose bytes contain both "soffice" and this test's temporary path.
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray cmdline = file.readAll();
            if (cmdline.contains("soffice") && cmdline.contains(temp.path().toUtf8()))
                return pid.toLong();
        }
        return -1;
    }

    // Copies a report of the test data into folder (as name, when given).
    QString Put(const QString& report, const QString& folder, const QString& name = QString()) {
        QDir().mkpath(folder);
        // Without a name the copy keeps the report's own name plus ".xml".
        const QString target = folder + QLatin1Char('/') + (name.isEmpty() ? report + QStringLiteral(".xml") : name);
        // QFile::copy does not overwrite, so each target name must be new within its folder.
        EXPECT_TRUE(QFile::copy(QStringLiteral(SHELL_TEST_DATA "/reports/") + report + QStringLiteral(".xml"), target));
        return target;
    }

    // An unreadable file reads as "<missing>", which cannot equal the contents of a real output
    // file.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Trimming drops the final newline, so the split has no empty last row; a missing log gives
    // the single row "<no log>".
    static QStringList LogLines(const QString& outputFolder) {
        QFile log(outputFolder + QStringLiteral("/batch-log.csv"));
        if (!log.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no log>")};
        return QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n'));
    }

    // "file,status" of each log row, the seconds and reasons left out.
    static QStringList FileAndStatus(const QString& outputFolder) {
        QStringList rows;
        // mid(1) skips the header row.
        for (const QString& line : LogLines(outputFolder).mid(1)) {
            const QStringList fields = line.split(QLatin1Char(','));
            // Only the file name is kept, so the rows do not depend on the temporary folder's
            // path.
            rows.append(QFileInfo(fields.value(0)).fileName() + QLatin1Char(',') + fields.value(1));
        }
        return rows;
    }

    // Removed with everything under it when the test ends.
    QTemporaryDir temp;
};

TEST_F(FolderRunTest, EachReportGetsTheBytesOfItsOwnSingleRunAndNothingOfTheOtherTaxpayer) {
    const QString in = temp.filePath(QStringLiteral("отчёты района"));
    Put(kFirst, in);
    Put(kSecond, in);
    // The subfolder is not searched without --recursive, which is checked below by the absence of
    // "подпапка" in the output.
    Put(kFirst, in + QStringLiteral("/подпапка"), QStringLiteral("NO_PRIB_nested.xml"));   // not without recursion
    // Opening for writing creates an empty file whose name lacks the NO_ prefix, so it must not be
    // collected.
    QFile(in + QStringLiteral("/notes.xml")).open(QIODevice::WriteOnly);                      // not NO_*.xml

    const QString single = temp.filePath(QStringLiteral("single"));
    // Single runs of each report into one folder give the bytes the folder run is compared
    // against.
    for (const QString& report : {kFirst, kSecond}) {
        const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"),
                                      Put(report, temp.filePath(QStringLiteral("one"))), single});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    }
    // One job: the second taxpayer's report goes through the office that just did the first one.
    const QString out = temp.filePath(QStringLiteral("вывод"));
    // "--jobs" and its value as two arguments; the list test uses the "--jobs=2" form.
    const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), in, out, QStringLiteral("--jobs"), QStringLiteral("1")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const QString& report : {kFirst, kSecond})
        for (const QString& suffix : {QStringLiteral("_1.csv"), QStringLiteral("_2.csv")}) {
            const QByteArray expected = Bytes(single + QLatin1Char('/') + report + suffix);
            // Asserting the single-run file exists keeps two "<missing>" values from comparing
            // equal.
            ASSERT_NE(expected, QByteArray("<missing>"));
            EXPECT_EQ(Bytes(out + QLatin1Char('/') + report + suffix), expected) << (report + suffix).toStdString();
        }
    // The fixture proves something only when the two taxpayers share no value line.
    const QList<QByteArray> first = Bytes(single + QLatin1Char('/') + kFirst + QStringLiteral("_1.csv")).split('\n');
    const QList<QByteArray> second = Bytes(single + QLatin1Char('/') + kSecond + QStringLiteral("_1.csv")).split('\n');
    // row + 1 < size skips the empty element after the final newline of both files.
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype row = 0; row + 1 < first.size(); ++row)
        EXPECT_NE(first[row], second[row]) << row;

    EXPECT_EQ(FileAndStatus(out), (QStringList{kFirst + QStringLiteral(".xml,done"), kSecond + QStringLiteral(".xml,done")}));
    EXPECT_EQ(LogLines(out).value(0), QStringLiteral("file,status,reason,seconds"));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/подпапка")));
    // The summary on standard error counts done, refused and failed reports, then the total.
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Готово: 2, отклонено: 0, с ошибкой: 0 (из 2)"))) << result.errors.toStdString();
}

TEST_F(FolderRunTest, ListWithRefusedReportsRunsTheRestAndSaysWhichWereRefused) {
    const QString in = temp.filePath(QStringLiteral("in"));
    Put(kFirst, in);
    Put(kSecond, in);
    // Content that is not a report under a NO_ name passes the name filter and is refused when
    // loaded.
    QFile::copy(QStringLiteral(SHELL_TEST_DATA "/reports/not a report.xml"), in + QStringLiteral("/NO_broken.xml"));
    Put(kFirst, temp.filePath(QStringLiteral("elsewhere")));   // same output name as the first
    const QString list = temp.filePath(QStringLiteral("reports.lst"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines starting with # and blank lines are skipped, a CRLF ending is accepted, and relative
    // entries resolve against the list's own folder, since the program's working folder is not the
    // temporary one.
    file.write(("# district 77\n"
                "in/" + kFirst + ".xml\n"
                "\n"
                "in/NO_missing.xml\r\n" +
                "in/NO_broken.xml\n" +
                temp.filePath(QStringLiteral("in/")) + kSecond + ".xml\n"
                "elsewhere/" + kFirst + ".xml\n").toUtf8());
    file.close();

    const QString out = temp.filePath(QStringLiteral("out"));
    const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), list, out, QStringLiteral("--jobs=2")});
    // Three refusals and no failure give exit status 3.
    EXPECT_EQ(result.exitCode, 3) << result.errors.toStdString();
    // Rows keep the list's order even with two jobs running.
    EXPECT_EQ(FileAndStatus(out), (QStringList{kFirst + QStringLiteral(".xml,done"), QStringLiteral("NO_missing.xml,refused"),
                                               QStringLiteral("NO_broken.xml,refused"), kSecond + QStringLiteral(".xml,done"),
                                               kFirst + QStringLiteral(".xml,refused")}));
    // Row 0 is the header, so rows 2, 3 and 5 belong to NO_missing, NO_broken and the second copy
    // of the first report.
    const QStringList log = LogLines(out);
    EXPECT_TRUE(log.value(2).contains(QStringLiteral("Не удалось загрузить файл"))) << log.value(2).toStdString();
    EXPECT_TRUE(log.value(3).contains(QStringLiteral("не соответствует требованиям"))) << log.value(3).toStdString();
    EXPECT_TRUE(log.value(5).contains(QStringLiteral("совпали бы по имени"))) << log.value(5).toStdString();
    // The refusals around it do not stop the second taxpayer's report.
    EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + kSecond + QStringLiteral("_2.csv")));
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Готово: 2, отклонено: 3, с ошибкой: 0 (из 5)"))) << result.errors.toStdString();
}

TEST_F(FolderRunTest, FailedAnalysesAndADeadOfficeFailOnlyTheirReport) {
    const QString in = temp.filePath(QStringLiteral("in"));
    Put(kFirst, in);
    Put(kSecond, in);
    // A template without the second sheet: the analysis of every report fails, each with its reason.
    const QString out = temp.filePath(QStringLiteral("out"));
    // This program folder makes every analysis fail, so both reports are failed and the exit
    // status is 1.
    RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), in, out, QStringLiteral("--jobs"), QStringLiteral("1")},
                           QStringLiteral(SHELL_TEST_DATA "/program-no-form2"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(FileAndStatus(out), (QStringList{kFirst + QStringLiteral(".xml,failed"), kSecond + QStringLiteral(".xml,failed")}));
    // Row 2 is the second report's, and its reason names DButton5_Click.
    EXPECT_TRUE(LogLines(out).value(2).contains(QStringLiteral("DButton5_Click"))) << LogLines(out).value(2).toStdString();

    // An office killed under the first report: that report fails, the next
    // one gets a new office and is done.
    const QString out2 = temp.filePath(QStringLiteral("out2"));
    // The office doing the first report is killed as soon as it is seen.
    result = Run({QStringLiteral("/c"), QStringLiteral("csv"), in, out2, QStringLiteral("--jobs"), QStringLiteral("1")},
                 QStringLiteral(SHELL_TEST_DATA "/program"), /*killFirstOffice=*/true);
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    EXPECT_EQ(FileAndStatus(out2), (QStringList{kFirst + QStringLiteral(".xml,failed"), kSecond + QStringLiteral(".xml,done")}))
        << result.errors.toStdString();
    // The report after the killed office still writes all its output.
    EXPECT_TRUE(QFile::exists(out2 + QLatin1Char('/') + kSecond + QStringLiteral("_2.csv")));
}

TEST_F(FolderRunTest, TheOutputKindOfTheCommandLineReachesEveryReport) {
    const QString in = temp.filePath(QStringLiteral("in"));
    Put(kFirst, in);
    Put(kSecond, in + QStringLiteral("/2020"));
    const QString out = temp.filePath(QStringLiteral("out"));
    // The whole "/c xls in out" command, quotes included, is one argument that the program must
    // split itself; --recursive comes as a separate argument.
    const RunResult result = Run({QStringLiteral("/c xls \"") + in + QStringLiteral("\" \"") + out + QStringLiteral("\""),
                                  QStringLiteral("--recursive")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The xls kind writes one .xlsm per report and no CSV files.
    EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + kFirst + QStringLiteral(".xlsm")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/2020/") + kSecond + QStringLiteral(".xlsm")));   // its subfolder kept
    EXPECT_FALSE(QFile::exists(out + QLatin1Char('/') + kFirst + QStringLiteral("_1.csv")));
}

}  // namespace
