// Start-up and command-line handling of the shell, on the in-memory spreadsheet.
#include "app/shell/AtrevoShell.h"
#include "app/shell/StartupMessages.h"
#include "app/spreadsheet/memory/MemorySpreadsheet.h"
#include "common/ErrorInfo.h"
#include "tests/support/ScriptedUi.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace nv;

namespace {

// A report in the test data that the shell accepts; the file saved from it is named after its base
// name.
const QString kReport = QStringLiteral(SHELL_TEST_DATA "/reports/NO_PRIB_7701_7701_7701234567054101001_20210325_T1.xml");
// A test file that is expected to be refused with FileNotSuitable rather than FileNotLoaded; its
// name holds a blank, so the command line quotes it.
const QString kNotAReport = QStringLiteral(SHELL_TEST_DATA "/reports/not a report.xml");

class ShellStartupTest : public ::testing::Test {
protected:
    // TMPDIR is pointed at the test's temporary folder and NV_REGISTRY_DIR at a folder inside it,
    // so the shell's work folder lands there and is removed with QTemporaryDir; the old TMPDIR is
    // kept for TearDown.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        qputenv("NV_REGISTRY_DIR", temp.filePath(QStringLiteral("registry")).toUtf8());
        UseProgramFolder(QStringLiteral(SHELL_TEST_DATA "/program"));
        // By default the accounting database reports D3_NotOpened. Each spreadsheet the shell asks
        // for is an in-memory one with two sheets and a "Main" macro that does nothing, and it is
        // kept in app so tests can inspect its saves.
        shell.StartAccounting = [](AtrevoShell&) { return AccountingStart::D3_NotOpened; };
        shell.Analysis.CreateSpreadsheetApplication = [this](const AnalysisState&) -> SpreadsheetApplicationRef {
            app = std::make_shared<MemorySpreadsheetApplication>();
            app->RegisterDefaultWorkbook(MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")}));
            app->RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook&) {});
            return app;
        };
    }
    // Restores TMPDIR and clears the other two variables, so each later test starts only from its
    // own SetUp.
    void TearDown() override {
        qputenv("TMPDIR", previousTmp);
        qunsetenv("NV_REGISTRY_DIR");
        qunsetenv("ATREVO_PROGRAM_DIR");
    }

    void UseProgramFolder(const QString& folder) { qputenv("ATREVO_PROGRAM_DIR", folder.toUtf8()); }

    // Texts of every message the scripted UI was shown, in order, for contains checks and failure
    // output.
    QStringList Texts() const {
        QStringList texts;
        for (const ShownMessage& m : ui.Messages)
            texts.append(m.Text);
        return texts;
    }

    QTemporaryDir temp;
    QByteArray previousTmp;
    ScriptedUi ui;
    // Members are built in declaration order, so ui exists before scope takes it, and shell is
    // built after both and destroyed before them.
    ScopedUi scope{ui};
    AtrevoShell shell;
    std::shared_ptr<MemorySpreadsheetApplication> app;
};

TEST_F(ShellStartupTest, BatchRunsToTheEndWithoutTheAccountingDatabase) {
    const QString out = temp.filePath(QStringLiteral("out"));
    // An unattended run does not open the accounting database and says nothing about it.
    bool accountingStarted = false;
    shell.StartAccounting = [&accountingStarted](AtrevoShell&) {
        accountingStarted = true;
        return AccountingStart::D3_NotOpened;
    };
    // An unattended save line: csv output of kReport into a folder that does not exist yet.
    shell.Startup(QStringLiteral("/c csv ") + kReport + QLatin1Char(' ') + out);
    EXPECT_FALSE(accountingStarted);
    EXPECT_FALSE(Texts().contains(startup_msg::DatabaseNotOpened()));
    EXPECT_FALSE(shell.AccountingAvailable);
    EXPECT_EQ(shell.Status(), ExitStatus::Ok) << Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shell.quit_);
    ASSERT_TRUE(app);
    // Two saves reach the in-memory office; the second is the result, placed in the output folder
    // under the report's name with "_2.csv".
    ASSERT_EQ(app->Saves.size(), 2);
    EXPECT_EQ(app->Saves[1].FileName, out + QStringLiteral("/NO_PRIB_7701_7701_7701234567054101001_20210325_T1_2.csv"));
    // The batch template of the descriptor was the one copied.
    EXPECT_TRUE(shell.Intake.Descriptor.BatchTemplate.isEmpty());
    EXPECT_TRUE(shell.Analysis.WorkingCopyPath.endsWith(QStringLiteral(".fods")));
}

TEST_F(ShellStartupTest, BatchWithoutAnyOfficeSaysSoAndExitsWithFailure) {
    // The factory raises error 462 instead of returning an office; both the batch line and the
    // show line must then report Excel as missing and end with RunFailed.
    shell.Analysis.CreateSpreadsheetApplication = [](const AnalysisState&) -> SpreadsheetApplicationRef {
        RaiseError(462, QStringLiteral("no office"));
    };
    for (const QString& line : {QStringLiteral("/c xls ") + kReport + QLatin1Char(' ') + temp.filePath(QStringLiteral("out")),
                                QStringLiteral("/f ") + kReport}) {
        // Each line gets a fresh shell with the same two hooks, so nothing left by the first
        // Startup reaches the second.
        AtrevoShell fresh;
        fresh.StartAccounting = shell.StartAccounting;
        fresh.Analysis.CreateSpreadsheetApplication = shell.Analysis.CreateSpreadsheetApplication;
        fresh.Startup(line);
        EXPECT_EQ(ui.Messages.back().Text, QStringLiteral("Не найден Microsoft Excel!"));
        EXPECT_TRUE(fresh.quit_);
        EXPECT_EQ(fresh.Status(), ExitStatus::RunFailed) << line.toStdString();
    }
}

// Bad input names and output kinds end with BadCommandLine, while a file that is refused or cannot
// be loaded ends with InputRefused; each case shows a critical message under the default title.
TEST_F(ShellStartupTest, CommandLineFailuresEndStartUpWithTheirMessageAndStatus) {
    const QString out = temp.filePath(QStringLiteral("out"));
    struct Case {
        QString line;
        QString message;
        ExitStatus status;
    } cases[] = {
        {QStringLiteral("/c csv ") + QStringLiteral("/tmp/x.xml"), startup_msg::BadInputFileName(), ExitStatus::BadCommandLine},
        {QStringLiteral("/c txt /tmp/x.xml ") + out, startup_msg::BadOutputKind(), ExitStatus::BadCommandLine},
        {QStringLiteral("/c csv \"") + kNotAReport + QStringLiteral("\" ") + out, startup_msg::FileNotSuitable(kNotAReport),
         ExitStatus::InputRefused},
        {QStringLiteral("/c xls /нет/NO_X.xml ") + out, startup_msg::FileNotLoaded(QStringLiteral("/нет/NO_X.xml")),
         ExitStatus::InputRefused},
        {QStringLiteral("/f \"/нет/NO X.xml\""), startup_msg::FileNotLoaded(QStringLiteral("/нет/NO X.xml")), ExitStatus::InputRefused},
        {QStringLiteral("/f"), startup_msg::FileNotLoaded(QStringLiteral("/f")), ExitStatus::InputRefused},
    };
    for (const Case& c : cases) {
        // Cleared per case, so back() is this case's message.
        ui.Messages.clear();
        AtrevoShell fresh;
        fresh.StartAccounting = shell.StartAccounting;
        fresh.Analysis.CreateSpreadsheetApplication = shell.Analysis.CreateSpreadsheetApplication;
        fresh.Startup(c.line);
        EXPECT_TRUE(fresh.quit_) << c.line.toStdString();
        EXPECT_EQ(fresh.Status(), c.status) << c.line.toStdString();
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_EQ(ui.Messages.back().Text, c.message) << c.line.toStdString();
        EXPECT_EQ(ui.Messages.back().Icon(), mb::Critical);
        EXPECT_EQ(ui.Messages.back().Title, DefaultMessageTitle());
    }
    // app is set only inside the fixture's factory, which every fresh shell shares, so it stays
    // null only if no case reached the spreadsheet.
    EXPECT_FALSE(app) << "no spreadsheet was started";
    EXPECT_FALSE(QDir(out).exists());
}

TEST_F(ShellStartupTest, MissingOrBrokenDescriptorClosesTheProgram) {
    // An empty program folder holds no descriptor: the shell reports NoSchemaFile with an empty
    // title and ends with NoDescriptor.
    QTemporaryDir program;
    UseProgramFolder(program.path());
    shell.Startup(QStringLiteral("/c csv ") + kReport + QStringLiteral(" /tmp/out"));
    EXPECT_EQ(ui.Messages.back().Text, startup_msg::NoSchemaFile());
    EXPECT_TRUE(ui.Messages.back().Title.isEmpty());
    EXPECT_EQ(shell.Status(), ExitStatus::NoDescriptor);

    // A truncated descriptor is written next; even an empty command line reads it and ends with
    // SchemaNotLoaded.
    QFile broken(program.filePath(QStringLiteral("descload.XML")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<desc_load file_xls=");
    broken.close();
    AtrevoShell again;
    again.StartAccounting = shell.StartAccounting;
    again.Startup(QString());
    EXPECT_EQ(ui.Messages.back().Text, startup_msg::SchemaNotLoaded());
    EXPECT_TRUE(again.quit_);
    EXPECT_EQ(again.Status(), ExitStatus::NoDescriptor);
}

TEST_F(ShellStartupTest, InteractiveStartKeepsTheWindowAndAPlainPathAddsTheReport) {
    // With no arguments the window stays open, the status text shows the hint, and a work folder
    // named with the effective user id is created.
    shell.Startup(QString());
    EXPECT_FALSE(shell.quit_);
    EXPECT_EQ(shell.StatusText, startup_msg::StatusHint());
    EXPECT_TRUE(shell.Analysis.WorkFolder.endsWith(QStringLiteral("/NV_Analyze_temp_excel-%1").arg(::geteuid())));
    EXPECT_TRUE(QDir(shell.Analysis.WorkFolder).exists());

    AtrevoShell withFile;
    withFile.StartAccounting = shell.StartAccounting;
    // A quoted plain path lists the report at start, which is enough to enable Run.
    withFile.Startup(QLatin1Char('"') + kReport + QLatin1Char('"'));
    EXPECT_FALSE(withFile.quit_);
    EXPECT_EQ(withFile.Intake.Documents->Count(), 1);
    EXPECT_TRUE(withFile.Intake.RunEnabled());
    EXPECT_TRUE(withFile.Intake.Descriptor.BatchTemplate.isEmpty());
}

}  // namespace
