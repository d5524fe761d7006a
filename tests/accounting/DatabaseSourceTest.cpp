// Start-up of the database source (D2–D4), the taxpayer search as the window
// sees it, choosing a taxpayer and ticking periods with the reset question.

#include "AccountingFixture.h"
#include "app/accounting/AccountingMessages.h"
#include "app/accounting/DatabaseSource.h"
#include "app/intake/ReportIntake.h"

namespace nv::test {
namespace {

// SetUp registers the product components and fills the fixture's taxpayers but does not start
// source_, so each test calls Start itself.
class DatabaseSourceTest : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        RegisterProduct();
        CreateTaxpayers();
    }
    QStringList PeriodTexts() const {
        QStringList texts;
        for (int r = 0; r < source_.PeriodRows().Count(); ++r)
            texts << source_.PeriodRows().At(r).Text;
        return texts;
    }
    // Puts one (fake) row into the document list, as an accepted report would.
    void ListOneDocument() {
        // The row has seven columns and only the first two are filled.
        host_.State.ListView1.AddRow({QStringLiteral("k"), QStringLiteral("2021"), {}, {}, {}, {}, {}});
    }
    // Only reset questions are counted, so other messages shown in the same test do not change the
    // count.
    int Questions() const {
        int n = 0;
        for (const ShownMessage& m : ui_.Messages)
            n += m.Text == accounting_msg::ConfirmResetQuestion() ? 1 : 0;
        return n;
    }

    ScriptedUi ui_;
    // scoped_ is declared after ui_, so it is built from an already constructed ui_ and destroyed
    // before it.
    ScopedUi scoped_{ui_};
    FakeHost host_;
    DatabaseSource source_;
};

// Twelve periods are three years, 2019 to 2021, with four quarters each, newest first. As the
// other tests index them, the four listed rows are Альфа Плюс (0), Бета О'Нил (1), Иванов (2) and
// Сидоров (3); the branch, the taxpayer without KPP, the other office, category 3 and the
// type-2-only person are not listed.
TEST_F(DatabaseSourceTest, StartReadsThePeriodsNewestFirstAndListsEveryTaxpayer) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    const QStringList periods = PeriodTexts();
    ASSERT_EQ(periods.size(), 12);
    EXPECT_EQ(periods.first(), QStringLiteral("2021 год IV квартал, год"));
    EXPECT_EQ(periods[1], QStringLiteral("2021 год III квартал, 9 месяцев"));
    EXPECT_EQ(periods[2], QStringLiteral("2021 год II квартал, полугодие"));
    EXPECT_EQ(periods[3], QStringLiteral("2021 год I квартал"));
    EXPECT_EQ(periods.last(), QStringLiteral("2019 год I квартал"));
    EXPECT_EQ(source_.PeriodRows().At(0).TimeId, 2021016);
    EXPECT_EQ(source_.TaxpayerRows().Count(), 4);
    EXPECT_EQ(source_.TaxpayerRows().Row(0).Text, QStringLiteral("Альфа Плюс: ИНН 7701000011, КПП 770101001"));
    EXPECT_EQ(host_.State.TaxpayerListCount, 4);
    EXPECT_EQ(source_.SelectedTaxpayer(), -1);
    EXPECT_FALSE(host_.PeriodControls);
    // The connection is not left open once Start has read the lists.
    EXPECT_EQ(source_.Connection().State(), 0);
    EXPECT_TRUE(ui_.Messages.isEmpty());
}

// Each block uses a fresh source, and the blocks depend on their order: the product check comes
// first, then the missing file, then a file without the schema.
TEST_F(DatabaseSourceTest, FailuresNameTheirRow) {
    {
        DatabaseSource source;
        ASSERT_TRUE(UnregisterComponentClass(QStringLiteral("NV_Cooperation.NVCoopKeeper"), false));
        EXPECT_EQ(source.Start(host_), AccountingStart::D2_NoProduct);
        // The component is registered again before the block ends, so the later starts get past
        // the product check.
        RegisterProduct();
    }
    {
        QFile::remove(QDir(folder_).filePath(QStringLiteral("norvik.db")));
        DatabaseSource source;
        EXPECT_EQ(source.Start(host_), AccountingStart::D3_NotOpened);
    }
    {
        // A database without the period tables.
        Sql(QStringLiteral("CREATE TABLE other (x INTEGER)"));
        DatabaseSource source;
        EXPECT_EQ(source.Start(host_), AccountingStart::D4_ReadFailed);
        // A failed read also leaves the connection closed.
        EXPECT_EQ(source.Connection().State(), 0);
    }
}

TEST_F(DatabaseSourceTest, SearchFindingOneTaxpayerChoosesItAndSeveralOrNoneUnchoose) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    // The search text is trimmed and matched without regard to case. A single hit is chosen on its
    // own as row 0 of the filtered list.
    source_.SearchTaxpayers(QStringLiteral("  бета "));
    EXPECT_EQ(source_.SelectedTaxpayer(), 0);
    EXPECT_EQ(host_.State.name_lbl(), QStringLiteral("Бета О'Нил: ИНН 7702000022"));
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("7702000022"));
    EXPECT_EQ(host_.State.kpp_lbl(), QStringLiteral("770201001"));
    EXPECT_TRUE(host_.PeriodControls);
    EXPECT_EQ(host_.Status, accounting_msg::StatusChoosePeriods());
    EXPECT_FALSE(host_.Fill);   // the financial tab waits for a period

    // With a document listed, a search that unchooses the taxpayer asks no reset question and
    // keeps the document list.
    ListOneDocument();
    source_.SearchTaxpayers(QStringLiteral("альфа"));
    // "альфа" matches Альфа Плюс by the organisation name and Сидоров Альфа Ильич by the first
    // name.
    EXPECT_EQ(source_.TaxpayerRows().Count(), 2);
    EXPECT_EQ(source_.SelectedTaxpayer(), -1);
    EXPECT_TRUE(host_.State.inn_lbl().isEmpty());
    EXPECT_FALSE(host_.PeriodControls);
    EXPECT_EQ(host_.State.ListView1.Count(), 1);   // the document list is not touched
    EXPECT_EQ(Questions(), 0);

    source_.SearchTaxpayers(QStringLiteral("нет такого"));
    EXPECT_EQ(source_.TaxpayerRows().Count(), 0);
}

TEST_F(DatabaseSourceTest, OnTheRiskTabChoosingATaxpayerEnablesTheFill) {
    // The tab is set before Start. On tab 1 a taxpayer alone enables the fill, whereas on tab 0 it
    // waits for a period.
    host_.Tab = 1;
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    source_.ChooseTaxpayer(2);
    EXPECT_TRUE(host_.Fill);
    EXPECT_EQ(host_.Status, accounting_msg::StatusFillOrEdit());
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("500100000012"));
    // A person has no KPP, so that label is empty.
    EXPECT_EQ(host_.State.kpp_lbl(), QString());
}

// The first choice, made with an empty document list, asks nothing; only the second choice, made
// with a document listed, asks the question.
TEST_F(DatabaseSourceTest, NoToTheResetQuestionKeepsTheTaxpayerAndTheList) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    source_.ChooseTaxpayer(1);
    ListOneDocument();
    // The scripted answers are used by the questions in the order they are asked.
    ui_.Answers = {mb::AnswerNo};
    source_.ChooseTaxpayer(3);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(source_.SelectedTaxpayer(), 1);
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("7702000022"));
    EXPECT_EQ(host_.State.ListView1.Count(), 1);
    const ShownMessage& question = ui_.Messages.last();
    EXPECT_EQ(question.Title, QStringLiteral("Norvik: Финансовый анализ"));
    EXPECT_EQ(question.Icon(), mb::Exclamation);
    EXPECT_EQ(question.Buttons(), mb::YesNo);

    // Yes changes the taxpayer, empties the document list and marks the taxpayer to be taken from
    // the next document.
    ui_.Answers = {mb::AnswerYes};
    source_.ChooseTaxpayer(3);
    EXPECT_EQ(source_.SelectedTaxpayer(), 3);
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("500300000036"));
    EXPECT_EQ(host_.State.ListView1.Count(), 0);
    EXPECT_TRUE(host_.State.TaxpayerFromNextDocument);
}

TEST_F(DatabaseSourceTest, AccountIdOfTheCommandLineChoosesItsRow) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    // The argument is a stream id. Stream 102 belongs to Альфа's person 11 but has type 2; stream
    // 401 is Иванов's, which is row 2.
    EXPECT_FALSE(source_.ChooseTaxpayerByAccountId(QStringLiteral("102")));   // a stream of type 2 is not listed
    EXPECT_EQ(source_.SelectedTaxpayer(), -1);
    EXPECT_TRUE(source_.ChooseTaxpayerByAccountId(QStringLiteral("401")));
    EXPECT_EQ(source_.SelectedTaxpayer(), 2);
}

TEST_F(DatabaseSourceTest, PeriodTicksAndButtons) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    source_.ChooseTaxpayer(0);
    // Once a taxpayer is chosen on tab 0, the fill follows whether any period is ticked, both when
    // ticking and when unticking.
    source_.TickPeriod(5, true);
    EXPECT_TRUE(source_.PeriodRows().At(5).Ticked);
    EXPECT_TRUE(host_.Fill);
    EXPECT_EQ(host_.Status, accounting_msg::StatusFillOrEdit());
    source_.TickPeriod(5, false);
    EXPECT_FALSE(host_.Fill);
    EXPECT_EQ(host_.Status, accounting_msg::StatusChoosePeriods());

    // Row 5 was unticked above, so only the year periods are ticked afterwards: one per year.
    source_.TickYearPeriods();
    QStringList ticked;
    for (int r = 0; r < source_.PeriodRows().Count(); ++r)
        if (source_.PeriodRows().At(r).Ticked)
            ticked << source_.PeriodRows().At(r).Text;
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("2021 год IV квартал, год"), QStringLiteral("2020 год IV квартал, год"),
                                   QStringLiteral("2019 год IV квартал, год")}));
    EXPECT_TRUE(host_.Fill);

    source_.TickAllPeriods();
    for (int r = 0; r < source_.PeriodRows().Count(); ++r)
        EXPECT_TRUE(source_.PeriodRows().At(r).Ticked);

    // With documents listed, No leaves every tick as it was and asks once.
    ListOneDocument();
    ui_.Answers = {mb::AnswerNo};
    // Clearing all ticks asks one question; unticking a single period asks another.
    source_.ClearPeriodTicks();
    EXPECT_TRUE(source_.PeriodRows().At(0).Ticked);
    ui_.Answers = {mb::AnswerNo};
    source_.TickPeriod(0, false);
    EXPECT_TRUE(source_.PeriodRows().At(0).Ticked);
    EXPECT_EQ(Questions(), 2);
    EXPECT_EQ(host_.State.ListView1.Count(), 1);

    // Yes clears every tick, disables the fill and empties the document list.
    ui_.Answers = {mb::AnswerYes};
    source_.ClearPeriodTicks();
    EXPECT_FALSE(source_.PeriodRows().AnyTicked());
    EXPECT_FALSE(host_.Fill);
    EXPECT_EQ(host_.State.ListView1.Count(), 0);
}

// ResetChoice asks nothing even with a document listed, and it leaves both the document list and
// the labels as they were.
TEST_F(DatabaseSourceTest, ResetChoiceUnchoosesTaxpayerAndPeriodsWithoutAsking) {
    ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
    source_.ChooseTaxpayer(1);
    source_.TickAllPeriods();
    ListOneDocument();
    source_.ResetChoice();
    EXPECT_EQ(source_.SelectedTaxpayer(), -1);
    EXPECT_FALSE(source_.PeriodRows().AnyTicked());
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(host_.State.ListView1.Count(), 1);
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("7702000022"));   // the labels are the window's to clear
}

// name becomes the suffix of the test name; refusedAsNdfl2 selects which message the test expects.
struct PreviewCase {
    const char* name;
    const char16_t* file;
    bool refusedAsNdfl2;
};
class PreviewNames : public DatabaseSourceTest, public ::testing::WithParamInterface<PreviewCase> {};

// The cases show the refusal depends on how the file name begins, regardless of case: the same
// text further into the name, or a shorter name, goes on to the component.
TEST_P(PreviewNames, OnlyANameStartingWithNdfl2IsRefused) {
    // The files do not exist: a file that is previewed fails in the component
    // and its error text is shown; a 2-НДФЛ name never reaches it.
    source_.PreviewPrintedForm(temp_.filePath(QString::fromUtf16(GetParam().file)));
    ASSERT_EQ(ui_.Messages.size(), 1);
    if (GetParam().refusedAsNdfl2) {
        EXPECT_EQ(ui_.Messages[0].Text, accounting_msg::Ndfl2PreviewMissing());
        EXPECT_EQ(ui_.Messages[0].Icon(), mb::Information);
        EXPECT_EQ(ui_.Messages[0].Title, QStringLiteral("Norvik: Финансовый анализ"));
    } else {
        EXPECT_TRUE(ui_.Messages[0].Text.startsWith(QStringLiteral("Ошибка при попытке просмотра: "))) << ui_.Messages[0].Text.toStdString();
        // An error from the component is shown with no icon and an empty title, unlike the
        // refusal.
        EXPECT_EQ(ui_.Messages[0].Icon(), 0);
        EXPECT_EQ(ui_.Messages[0].Title, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewNames,
    ::testing::Values(PreviewCase{"UpperCase", u"NO_NDFL2_7701_1.xml", true},
                      PreviewCase{"LowerCase", u"no_ndfl2_7701_1.xml", true},
                      PreviewCase{"NameFurtherIn", u"NO_NDS_NO_NDFL2_1.xml", false},
                      PreviewCase{"ShorterThanNine", u"NO_NDFL.xml", false}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

TEST_F(DatabaseSourceTest, PreviewWithoutTheProductSaysSoAndEmptyPathDoesNothing) {
    // An empty path returns without showing anything, even while the printing component is
    // registered.
    source_.PreviewPrintedForm(QString());
    EXPECT_TRUE(ui_.Messages.isEmpty());
    ASSERT_TRUE(UnregisterComponentClass(QStringLiteral("NV_Cooperation.NVPrinting"), false));
    source_.PreviewPrintedForm(temp_.filePath(QStringLiteral("NO_NDS_1.xml")));
    ASSERT_EQ(ui_.Messages.size(), 1);
    // Once NVPrinting is unregistered, a preview ends in a single critical message.
    EXPECT_EQ(ui_.Messages[0].Icon(), mb::Critical);
}

}  // namespace
}  // namespace nv::test
