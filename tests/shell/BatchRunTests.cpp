// The built program in batch mode against a real office: "/c csv" and
// "/c xls" on a report file, with the test descriptor and template of
// data/program (formulas, a second sheet "Форма2", a Basic macro).
#include "common/TextCodec.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

using namespace nv;

namespace {

// Base name of the test report; its KPP begins with a zero that the CSV output must keep.
const QString kReportName = QStringLiteral("NO_PRIB_7701_7701_7701234567054101001_20210325_T1");

// exitCode stays -1 when the program does not exit normally.
struct RunResult {
    int exitCode = -1;
    QString errors;   // what the program printed
};

// Runs the built program against a private temporary folder and, after each run, checks that no
// office process referring to that folder is still alive.
class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Runs the program with its own temporary folder, registry and program folder.
    RunResult Run(const QStringList& arguments, const QString& programFolder = QStringLiteral(SHELL_TEST_DATA "/program"),
                  const QString& locale = QString()) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A given locale replaces LANG and LC_CTYPE through LC_ALL, so the program sees only that
        // locale.
        if (!locale.isEmpty()) {
            env.remove(QStringLiteral("LANG"));
            env.remove(QStringLiteral("LC_CTYPE"));
            env.insert(QStringLiteral("LC_ALL"), locale);
        }
        // TMPDIR, the registry and the program folder all point inside the test folder; the
        // working copies the tests inspect land under TMPDIR.
        env.insert(QStringLiteral("TMPDIR"), temp.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("NV_REGISTRY_DIR"), temp.filePath(QStringLiteral("registry")));
        env.insert(QStringLiteral("ATREVO_PROGRAM_DIR"), programFolder);
        // Without DISPLAY every run is headless.
        env.remove(QStringLiteral("DISPLAY"));
        // extraEnvironment is applied last, so it can override any value set above.
        for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
        // The tmp folder is created before the start so that TMPDIR exists.
        QDir().mkpath(temp.filePath(QStringLiteral("tmp")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ATREVO_PROGRAM), arguments);
        // The program is given up to 180000 ms (three minutes) to finish.
        EXPECT_TRUE(process.waitForFinished(180000));
        RunResult result;
        // A crash or kill yields -1, so it never matches an expected status.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        // Checked after every run, whatever its status.
        EXPECT_FALSE(OfficeLeftBehind()) << "an office process of the run is still running";
        return result;
    }

    // A report copied to a path with blanks.
    QString ReportIn(const QString& folder) {
        // QFile::copy does not overwrite, so a second call for the same folder keeps the first
        // copy.
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + kReportName + QStringLiteral(".xml");
        QFile::copy(QStringLiteral(SHELL_TEST_DATA "/reports/") + kReportName + QStringLiteral(".xml"), path);
        return path;
    }

    // Any office started with a profile in this test's temporary folder.
    bool OfficeLeftBehind() const {
        // Scans every /proc entry's command line for this test's temporary path; entries without a
        // readable cmdline are skipped.
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(temp.path().toUtf8()))
                return true;
        }
        return false;
    }

    // Reads a CSV as ANSI text, trims it and splits it into lines. A missing file yields one
    // marker line naming the path, which makes any comparison fail.
    static QStringList CsvLines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing ") + path + QLatin1Char('>')};
        return FromAnsi(file.readAll()).trimmed().split(QLatin1Char('\n'));
    }

    QTemporaryDir temp;
    QMap<QString, QString> extraEnvironment;   // set for the program on top of the rest
};

// A csv run writes one file per sheet: _1 for the active sheet and _2 for Форма2. Formulas must be
// computed and the macro run, and exactly one working copy must be left.
TEST_F(BatchRunTest, CsvWritesTheComputedActiveSheetAndForm2) {
    const QString out = temp.filePath(QStringLiteral("out"));   // no trailing "/", not existing yet
    const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), ReportIn(temp.filePath(QStringLiteral("in"))), out});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QStringList first = CsvLines(out + QLatin1Char('/') + kReportName + QStringLiteral("_1.csv"));
    EXPECT_EQ(first, (QStringList{
                         QStringLiteral("Показатель,2020г. год,,"),
                         QStringLiteral("Выручка,1200000,,макрос выполнен"),   // the macro's mark
                         QStringLiteral("Расходы,900000,,"),
                         QStringLiteral("КПП,054101001,,"),                    // text cell keeps its zero
                         QStringLiteral("Налог,300.5,,"),                       // 100.50 + 200
                         QStringLiteral("Прибыль,300000,300,"),                 // formula, and the macro's formula
                     }));
    EXPECT_EQ(CsvLines(out + QLatin1Char('/') + kReportName + QStringLiteral("_2.csv")),
              (QStringList{QStringLiteral("Форма 2,2020г. год"), QStringLiteral("Налог 20%,60000")}));
    // Batch mode needs no accounting database and says nothing about it.
    EXPECT_FALSE(result.errors.contains(QStringLiteral("NorvikW")));
    // The working copy is named after the taxpayer and the moment, with the template's extension.
    const QStringList copies = QDir(temp.filePath(QStringLiteral("tmp/NV_Analyze_temp_excel-%1").arg(::geteuid()))).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The copy's name must match INN-KPP-DD.MM.YYYY-HH_MM_SS.fods.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^7701234567-054101001-\\d\\d\\.\\d\\d\\.\\d{4}-\\d\\d_\\d\\d_\\d\\d\\.fods$"))
                    .match(copies.front()).hasMatch())
        << copies.front().toStdString();
}

// Quoted Cyrillic paths with blanks inside one argument must be split at the quotes. The first
// sheet of the .xlsm must keep the formula B2-B3 with its value 300000 and the 300.5 sum.
TEST_F(BatchRunTest, XlsWithQuotedPathsWithBlanksWritesTheMacroEnabledWorkbook) {
    const QString report = ReportIn(temp.filePath(QStringLiteral("входные отчёты")));
    const QString out = temp.filePath(QStringLiteral("папка вывода"));
    // As one command-line text, the way a shell script hands it over.
    const RunResult result = Run({QStringLiteral("/c xls \"") + report + QStringLiteral("\" \"") + out + QStringLiteral("\"")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString workbook = out + QLatin1Char('/') + kReportName + QStringLiteral(".xlsm");
    ASSERT_TRUE(QFile::exists(workbook));
    QProcess unzip;
    // unzip -p prints the sheet's XML from the workbook without extracting it.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QByteArray sheet = unzip.readAllStandardOutput();
    EXPECT_TRUE(sheet.contains("<f aca=\"false\">B2-B3</f><v>300000</v>") && sheet.contains("<v>300.5</v>")) << sheet.left(3000).toStdString();
}

// Under the C locale and a Russian one alike, output goes into a Cyrillic folder and the decimal
// sum is written with a point.
TEST_F(BatchRunTest, PlainCLocaleOrARussianOneStillWritesIntoCyrillicFolders) {
    for (const QString& locale : {QStringLiteral("C"), QStringLiteral("ru_RU.UTF-8")}) {
        const QString out = temp.filePath(QStringLiteral("вывод ") + locale);
        const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"),
                                      ReportIn(temp.filePath(QStringLiteral("отчёты"))), out},
                                     QStringLiteral(SHELL_TEST_DATA "/program"), locale);
        ASSERT_EQ(result.exitCode, 0) << locale.toStdString() << result.errors.toStdString();
        const QStringList first = CsvLines(out + QLatin1Char('/') + kReportName + QStringLiteral("_1.csv"));
        // At least five lines are needed so that index 4, the Налог row, exists.
        ASSERT_GE(first.size(), 5);
        EXPECT_EQ(first[4], QStringLiteral("Налог,300.5,,")) << locale.toStdString();   // 100.50 + 200 in either locale
    }
}

// A template without the Форма2 sheet makes a csv run exit 1 with the handler's tag in the errors,
// and no _2.csv is written.
TEST_F(BatchRunTest, TemplateWithoutForm2FailsTheCsvRunWithNonZeroStatus) {
    const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), ReportIn(temp.filePath(QStringLiteral("in"))),
                                  temp.filePath(QStringLiteral("out"))},
                                 QStringLiteral(SHELL_TEST_DATA "/program-no-form2"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("[AtrevoXML:frmMain.DButton5_Click]"))) << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("out/")) + kReportName + QStringLiteral("_2.csv")));
}

// /f with no display exits 0 and keeps one computed working copy. The copy holds the formula's
// value and the macro's mark, and no trace of the run guard.
TEST_F(BatchRunTest, ShowResultWithoutADisplayKeepsTheComputedWorkingCopy) {
    const RunResult result = Run({QStringLiteral("/f"), ReportIn(temp.filePath(QStringLiteral("in")))});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QDir work(temp.filePath(QStringLiteral("tmp/NV_Analyze_temp_excel-%1").arg(::geteuid())));
    const QStringList copies = work.entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(work.filePath(copies.front()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(copy.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("office:value=\"300000\"")));   // the formula's result
    EXPECT_TRUE(content.contains(QStringLiteral("макрос выполнен")));
    EXPECT_FALSE(content.contains(QStringLiteral("NV_Atrevo_RunGuard")));   // nothing of ours stays in the workbook
}

// Argument errors exit 2, and unreadable or missing input files exit 3; none of these runs creates
// the output folder.
TEST_F(BatchRunTest, CommandLineFailuresExitWithTheirStatus) {
    const QString report = ReportIn(temp.filePath(QStringLiteral("in")));
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("/c"), QStringLiteral("csv"), report}, 2, "имя входного файла задано неверно"},          // C1
        {{QStringLiteral("/c"), QStringLiteral("doc"), report, QStringLiteral("/tmp")}, 2, "тип выходных данных"},  // C2
        {{QStringLiteral("/c"), QStringLiteral("csv"), QStringLiteral(SHELL_TEST_DATA "/reports/not a report.xml"),
          temp.filePath(QStringLiteral("out"))}, 3, "не соответствует требованиям"},                                 // C3
        {{QStringLiteral("/c"), QStringLiteral("csv"), temp.filePath(QStringLiteral("нет.xml")),
          temp.filePath(QStringLiteral("out"))}, 3, "Не удалось загрузить файл"},                                    // C4
    };
    // Each case is a separate run; its message only has to appear somewhere in standard error.
    for (const Case& c : cases) {
        const RunResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.errors.contains(QString::fromUtf8(c.message))) << result.errors.toStdString();
    }
    EXPECT_FALSE(QDir(temp.filePath(QStringLiteral("out"))).exists());
}

// Without an office the message stays as it was, and an unattended run also
// says why none started.
TEST_F(BatchRunTest, AMissingOfficeIsReportedWithItsReason) {
    // ATREVO_SOFFICE points at a path that does not exist, so the run exits 1. The errors keep the
    // usual missing-office message and add the absent program's path.
    extraEnvironment.insert(QStringLiteral("ATREVO_SOFFICE"), temp.filePath(QStringLiteral("no-office/soffice.bin")));
    const RunResult result = Run({QStringLiteral("/c"), QStringLiteral("csv"), ReportIn(temp.filePath(QStringLiteral("in"))),
                                  temp.filePath(QStringLiteral("out"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Не найден Microsoft Excel!"))) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(QStringLiteral("нет программы ") + temp.filePath(QStringLiteral("no-office/soffice.bin"))))
        << result.errors.toStdString();
}

// A launcher hands the whole command line over as one argument.
TEST_F(BatchRunTest, AWholeCommandLineInOneArgumentRuns) {
    const QString out = temp.filePath(QStringLiteral("out"));
    // These paths have no blanks, so the single argument splits on spaces into command, type,
    // input and output.
    const RunResult result =
        Run({QStringLiteral("/c csv ") + ReportIn(temp.filePath(QStringLiteral("in"))) + QLatin1Char(' ') + out});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + kReportName + QStringLiteral("_1.csv")));
}

}  // namespace
