// The window logic without a window: when a change of tab counts as losing
// data, the keys of the window per tab, a shown result that could not come
// up in a window, and the single-instance hand-over inside one process.
#include "app/shell/AtrevoShell.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StartupMessages.h"
#include "app/spreadsheet/memory/MemorySpreadsheet.h"
#include "tests/support/ScriptedUi.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>

using namespace nv;

namespace {

const QString kReport = QStringLiteral(SHELL_TEST_DATA "/reports/NO_PRIB_7701_7701_7701234567054101001_20210325_T1.xml");

// Stands in for the window: it counts mode-change questions and close requests, and answers every
// question with Proceed.
class ScriptedView : public WindowView {
public:
    bool AskModeChange() override {
        ++Asked;
        return Proceed;
    }
    void CloseWindow() override { ++CloseRequests; }
    bool Proceed = true;
    int Asked = 0;
    int CloseRequests = 0;
};

// The database side reduced to its choice: a chosen taxpayer, ticked periods.
class ChoiceSource : public AccountingSource {
public:
    // One unticked period and one taxpayer, so that row 0 exists for ChooseTaxpayer and
    // TickPeriod.
    ChoiceSource() {
        auto* item = new QStandardItem(QStringLiteral("2021 IV кв, год"));
        item->setCheckState(Qt::Unchecked);
        periods.appendRow(item);
        taxpayers.setStringList({QStringLiteral("ООО \"Гамма\": Гамма")});
    }
    AccountingStart Start(AccountingHost&) override { return AccountingStart::Ready; }
    QAbstractItemModel* Taxpayers() override { return &taxpayers; }
    int SelectedTaxpayer() const override { return selected; }
    QAbstractItemModel* Periods() override { return &periods; }
    void SearchTaxpayers(const QString&) override {}
    void ChooseTaxpayer(int row) override { selected = row; }
    // Records every id it is asked for and reports each one as found.
    bool ChooseTaxpayerByAccountId(const QString& id) override {
        chosenIds.append(id);
        return true;
    }
    void TickPeriod(int row, bool ticked) override { periods.item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked); }
    void TickAllPeriods() override {}
    void ClearPeriodTicks() override {}
    void TickYearPeriods() override {}
    // Undoes both choices the tests make, so the single source shared by several shells starts
    // each case empty.
    void ResetChoice() override {
        selected = -1;
        TickPeriod(0, false);
    }
    void FillFromDatabase() override { ++fills; }
    void PreviewPrintedForm(const QString&) override {}

    QStringListModel taxpayers;
    QStandardItemModel periods;
    int selected = -1;
    int fills = 0;
    QStringList chosenIds;
};

// An office that never gets a window, as on a machine without a display.
class WindowlessSpreadsheet : public MemorySpreadsheetApplication {
public:
    // Ignoring setVisible leaves the workbook without a window, which the shell must report by
    // naming the working copy.
    void setVisible(bool) override {}
};

class WindowLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        qputenv("TMPDIR", temp.path().toUtf8());
        qputenv("NV_REGISTRY_DIR", temp.filePath(QStringLiteral("registry")).toUtf8());
        // The shell's test program, with a descriptor for each regime of the risk tab.
        const QString program = temp.filePath(QStringLiteral("program"));
        // The test program is copied into the temporary folder so the regime descriptors can be
        // added without touching the test data.
        QDir().mkpath(program);
        for (const QString& name : QDir(QStringLiteral(SHELL_TEST_DATA "/program")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(SHELL_TEST_DATA "/program/") + name, program + QLatin1Char('/') + name);
        // descload_orn.xml, descload_usn.xml and descload_envd.xml are plain copies of
        // DescLoad.xml.
        for (const char* regime : {"orn", "usn", "envd"})
            QFile::copy(program + QStringLiteral("/DescLoad.xml"),
                        program + QStringLiteral("/descload_") + QLatin1String(regime) + QStringLiteral(".xml"));
        qputenv("ATREVO_PROGRAM_DIR", program.toUtf8());
        // The view and the accounting source are fixture members; because the source's Start
        // returns Ready, AccountingAvailable is expected to hold after Startup.
        shell.View = &view;
        shell.Accounting = &source;
        shell.CreateSpreadsheet = [](const AnalysisState&) -> SpreadsheetApplicationRef {
            auto app = std::make_shared<WindowlessSpreadsheet>();
            app->RegisterDefaultWorkbook(MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")}));
            app->RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook&) {});
            return app;
        };
    }
    void TearDown() override {
        qunsetenv("NV_REGISTRY_DIR");
        qunsetenv("ATREVO_PROGRAM_DIR");
    }

    QTemporaryDir temp;
    ScriptedUi ui;
    ScopedUi scope{ui};
    ScriptedView view;
    ChoiceSource source;
    AtrevoShell shell;
};

// A tab change asks only when the current mode holds something: a chosen taxpayer, a ticked
// period, a regime other than 1, or a listed report. Whether it asks or not, a change that goes
// through clears the list and the taxpayer, sets the regime back to Option1 and drops the
// in-progress flag.
TEST_F(WindowLogicTest, ChangingTheTabAsksOnlyWhenTheModeHoldsData) {
    struct Case {
        const char* name;
        bool taxpayerChosen;
        bool periodTicked;
        int regime;          // chosen on tab 1 before going back to tab 0
        bool reportListed;
        bool asks;
    } cases[] = {
        {"nothing", false, false, 1, false, false},
        {"a taxpayer chosen", true, false, 1, false, true},
        {"a period ticked", false, true, 1, false, true},
        {"УСН chosen, going to tab 0", false, false, 2, false, true},
        {"a report listed", false, false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtrevoShell fresh;
        fresh.View = &view;
        fresh.Accounting = &source;
        // The source outlives each fresh shell, so its choice is reset at the start of every case.
        source.ResetChoice();
        view.Asked = 0;
        // With kReport the case starts on tab 0 with one report and then leaves for tab 1;
        // otherwise it moves to tab 1, picks the regime and returns to tab 0.
        fresh.Startup(c.reportListed ? kReport : QString());
        ASSERT_TRUE(fresh.AccountingAvailable);
        ASSERT_EQ(fresh.Intake.Documents->Count(), c.reportListed ? 1 : 0);
        if (!c.reportListed) {
            fresh.SetTab(1);   // nothing held yet: no question
            ASSERT_EQ(view.Asked, 0);
            fresh.SelectRegime(c.regime);
        }
        if (c.taxpayerChosen)
            fresh.ChooseTaxpayer(0);
        if (c.periodTicked)
            fresh.TickPeriod(0, true);
        view.Asked = 0;
        view.Proceed = true;
        // Proceed is set, so any question is answered yes and the change goes through.
        fresh.SetTab(c.reportListed ? 1 : 0);
        EXPECT_EQ(view.Asked, c.asks ? 1 : 0);
        EXPECT_EQ(fresh.SSTab1, c.reportListed ? 1 : 0);
        EXPECT_EQ(fresh.Intake.ListView1.Count(), 0);
        EXPECT_EQ(fresh.Intake.Documents->Count(), 0);
        EXPECT_EQ(source.SelectedTaxpayer(), -1);
        EXPECT_TRUE(fresh.Analysis.Regime.Option1);
        EXPECT_FALSE(fresh.TabChangeInProgress);
    }
}

// Refusing keeps tab 0, the listed report, the chosen taxpayer and the taxpayer id read from the
// report, and still clears the in-progress flag.
TEST_F(WindowLogicTest, RefusingTheTabChangeKeepsTabListAndChoice) {
    shell.Startup(kReport);
    shell.ChooseTaxpayer(0);
    view.Proceed = false;
    shell.SetTab(1);
    EXPECT_EQ(view.Asked, 1);
    EXPECT_EQ(shell.SSTab1, 0);
    EXPECT_EQ(shell.Intake.Documents->Count(), 1);
    EXPECT_EQ(source.SelectedTaxpayer(), 0);
    EXPECT_FALSE(shell.TabChangeInProgress);
    EXPECT_EQ(shell.Intake.inn_lbl(), QStringLiteral("7701234567"));
}

TEST_F(WindowLogicTest, KeysDependOnTheTab) {
    shell.Startup(kReport);
    ui.Messages.clear();
    // On tab 0, Insert opens no file dialog, Delete removes nothing, F8 fills from the database
    // although its button is disabled, and Escape asks the view to close.
    shell.KeyDown(key::Insert);   // tab 0: nothing
    EXPECT_TRUE(ui.FileRequests.isEmpty());
    shell.KeyDown(key::Delete);
    EXPECT_EQ(shell.Intake.Documents->Count(), 1);
    shell.KeyDown(key::F8);   // tab 0: the fill, though its button is disabled
    EXPECT_FALSE(shell.dbutton4Enabled);
    EXPECT_EQ(source.fills, 1);
    shell.KeyDown(key::Escape);
    EXPECT_EQ(view.CloseRequests, 1);

    shell.SetTab(1);   // confirmed: the list is empty now
    // An empty file choice is queued to answer the file dialog that Insert opens on tab 1.
    ui.FileChoices.push_back({});
    shell.KeyDown(key::Insert);
    EXPECT_EQ(ui.FileRequests.size(), 1);
    shell.KeyDown(key::F8);   // tab 1: "Выполнить" only while it is enabled
    EXPECT_EQ(source.fills, 1);
    EXPECT_FALSE(shell.Analysis.LastRunSucceeded);
}

TEST_F(WindowLogicTest, AResultThatCannotBeShownIsNamedToTheUser) {
    // With the windowless office a show line still ends Ok, but it leaves an information message
    // whose last line is the working copy path.
    shell.Startup(QStringLiteral("/f ") + kReport);
    EXPECT_EQ(shell.Status(), ExitStatus::Ok);
    ASSERT_FALSE(ui.Messages.isEmpty());
    const ShownMessage& last = ui.Messages.back();
    EXPECT_EQ(last.Icon(), mb::Information);
    EXPECT_TRUE(last.Text.endsWith(QLatin1Char('\n') + shell.Analysis.WorkingCopyPath)) << last.Text.toStdString();
    EXPECT_FALSE(shell.Analysis.WorkingCopyPath.isEmpty());

    // An office that shows the workbook: nothing to say.
    AtrevoShell shown;
    // This shell has no View or Accounting set and a stubbed database; its office is the plain
    // in-memory one, whose workbook can be shown.
    shown.StartAccounting = [](AtrevoShell&) { return AccountingStart::D3_NotOpened; };
    shown.CreateSpreadsheet = [](const AnalysisState&) -> SpreadsheetApplicationRef {
        auto app = std::make_shared<MemorySpreadsheetApplication>();
        app->RegisterDefaultWorkbook(MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")}));
        app->RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook&) {});
        return app;
    };
    ui.Messages.clear();
    shown.Startup(QStringLiteral("/f ") + kReport);
    EXPECT_EQ(shown.Status(), ExitStatus::Ok);
    EXPECT_TRUE(ui.Messages.isEmpty());   // nor is the accounting database of any concern to an unattended run
}

TEST_F(WindowLogicTest, AnAccountIdOnTheCommandLineGoesToTheDatabaseSide) {
    // The account id goes to ChooseTaxpayerByAccountId, the window stays open, the search box
    // shows its grey hint and DButton9 is enabled.
    shell.Startup(QStringLiteral("/a 4711"));
    EXPECT_FALSE(shell.quit_);
    EXPECT_EQ(source.chosenIds, QStringList{QStringLiteral("4711")});
    EXPECT_TRUE(shell.Text1.Grey);
    EXPECT_EQ(shell.Text1.Text, SearchBox::HintText());
    EXPECT_TRUE(shell.DButton9Enabled);
}

TEST(SingleInstance, ALaterStartHandsOverToTheRunningOne) {
    QTemporaryDir folder;
    // The first claim in a folder wins; a later claim in the same folder hands over, and the
    // running instance gets BringToFrontRequested.
    SingleInstance running(folder.path());
    ASSERT_EQ(running.Claim(false), SingleInstance::Outcome::First);
    EXPECT_FALSE(running.EarlierWasRunning());
    int raised = 0;
    QObject::connect(&running, &SingleInstance::BringToFrontRequested, [&] { ++raised; });

    SingleInstance later(folder.path());
    EXPECT_EQ(later.Claim(false), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(later.EarlierWasRunning());
    // The request arrives through the event loop, so events are processed up to 100 times for 20
    // ms each, about two seconds, until it is seen.
    for (int i = 0; i < 100 && raised == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, TheLockGoesWithItsHolder) {
    QTemporaryDir folder;
    {
        // Once the holder is destroyed its claim ends, so a new instance in the same folder is
        // first again.
        SingleInstance first(folder.path());
        ASSERT_EQ(first.Claim(false), SingleInstance::Outcome::First);
    }
    SingleInstance next(folder.path());
    EXPECT_EQ(next.Claim(true), SingleInstance::Outcome::First);
}

}  // namespace

int main(int argc, char** argv) {
    // A QCoreApplication must exist for the Qt objects and for the event processing in the
    // single-instance tests.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
