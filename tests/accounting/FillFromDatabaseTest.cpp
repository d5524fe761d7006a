// The fill of the document list from the database: the documents chosen by
// the statements, exported by the accounting stand-in's real components and
// taken in by the quiet intake.

#include "AccountingFixture.h"
#include "app/accounting/AccountingMessages.h"
#include "app/accounting/DatabaseSource.h"
#include "app/intake/ReportIntake.h"
#include "norvikw/AccountingDatabaseFile.h"

#include <QDirIterator>

namespace nv::test {
namespace {

// The document of the plant's sample filed on `date` of form `form`.
QString DocumentOf(const char* form, const char* date) {
    return QStringLiteral("(SELECT document_id FROM nv_report WHERE file_name LIKE 'NO_%1_%_%2_%')")
        .arg(QLatin1String(form), QLatin1String(date));
}

class FillFromDatabaseTest : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        RegisterProduct();
        norvikw::AccountingDatabaseFile::Create(folder_);
        QStringList samples;
        QDirIterator it(QStringLiteral(SAMPLES_DIR "/plant"), {QStringLiteral("*.xml")}, QDir::Files);
        while (it.hasNext())
            samples << it.next();
        samples.sort();
        norvikw::AccountingDatabaseFile(folder_).AddReports(samples);
        // The plant has a second stream (type 2) and a second person record
        // with its INN, which is a branch with a stream of its own; the
        // template 773 stands for the VAT return.
        Sql(QStringLiteral(
                "INSERT INTO accstream VALUES (50, 1, 1, 2);"
                "INSERT INTO legalperson VALUES (2, 'Завод, обособленное подразделение', '7799904177', '779902002', 1);"
                "INSERT INTO person VALUES (2, 2, 2, 'Филиал');"
                "INSERT INTO accstream VALUES (51, 2, 1, 1);"
                "INSERT INTO branches VALUES (1, 2);"
                "INSERT INTO doc_templates SELECT 773, doc_type_id, 'НДС (773)' FROM doc_type_class WHERE knd='1151001';"
                "UPDATE doc_registry SET taxpayer_id=50 WHERE document_id=%1;"
                "UPDATE doc_registry SET taxpayer_id=51, template_id=773 WHERE document_id=%2;"
                "UPDATE doc_registry SET template_id=773 WHERE document_id=%3;")
                .arg(DocumentOf("NDS", "20210424"), DocumentOf("NDS", "20210723"), DocumentOf("NDS", "20211025")));
        // The window loads the plain descriptor at start-up; intake needs it.
        ASSERT_TRUE(ReportIntake(host_.State).LoadDescriptor(QString()));
        ASSERT_EQ(source_.Start(host_), AccountingStart::Ready);
        ASSERT_EQ(source_.SelectedTaxpayer(), 0);   // the one taxpayer is chosen at once
    }
    void TickYear(int year) {
        for (int r = 0; r < source_.PeriodRows().Count(); ++r)
            if (source_.PeriodRows().At(r).TimeId / 1000 == year)
                source_.TickPeriod(r, true);
    }
    QStringList Listed() const {
        QStringList keys;
        for (int r = 0; r < host_.State.ListView1.Count(); ++r)
            keys << host_.State.ListView1.Row(r).Key;
        return keys;
    }
    QStringList Exported() const {
        return QDir(source_.ExportFolderName()).entryList(QDir::Files, QDir::Name);
    }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const ShownMessage& m : ui_.Messages)
            texts << m.Text;
        return texts;
    }

    ScriptedUi ui_;
    ScopedUi scoped_{ui_};
    FakeHost host_;
    DatabaseSource source_;
};

TEST_F(FillFromDatabaseTest, LegalPersonGathersEveryStreamAndLeavesOutTemplate773OfABranch) {
    TickYear(2021);
    source_.FillFromDatabase();
    EXPECT_TRUE(ui_.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
    // VAT: the first quarter from the type 2 stream, the third under template
    // 773 of the plant itself, the fourth; the second (773 of the branch) not.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("1151001#2021#21"), QStringLiteral("1151006#2021#21"),
                                     QStringLiteral("1151006#2021#31"), QStringLiteral("1151001#2021#23"),
                                     QStringLiteral("1151006#2021#33"), QStringLiteral("0710099#2021#34"),
                                     QStringLiteral("1151001#2021#24"), QStringLiteral("1151006#2021#34")}));
    EXPECT_EQ(Exported().size(), 8);
    EXPECT_EQ(host_.Status, accounting_msg::StatusRunOrEdit());
    EXPECT_FALSE(host_.BusyShown);
    EXPECT_EQ(host_.BusyMaximum, 8);
    EXPECT_EQ(host_.BusyValue, 7);
    EXPECT_EQ(host_.State.inn_lbl(), QStringLiteral("7799904177"));
    EXPECT_TRUE(host_.State.RunEnabled());
    EXPECT_EQ(source_.Connection().State(), 0);
}

TEST_F(FillFromDatabaseTest, WithoutBranchesTemplate773KeepsEveryDocument) {
    Sql(QStringLiteral("DELETE FROM branches"));
    TickYear(2021);
    source_.FillFromDatabase();
    EXPECT_TRUE(Listed().contains(QStringLiteral("1151001#2021#22")));
    EXPECT_EQ(Listed().size(), 9);
}

TEST_F(FillFromDatabaseTest, MasterIsExportedWithItsFamilyAndSimplifiedStatementsAreNotListed) {
    // The 2021 income-tax return of the first quarter is filed under the
    // annual statements; a simplified statement lies beside them.
    Sql(QStringLiteral("UPDATE doc_registry SET top_doc_id=%1 WHERE document_id=%2;"
                       "INSERT INTO doc_registry (template_id, top_doc_id, taxpayer_id, time_id) "
                       "  SELECT template_id, 0, taxpayer_id, time_id FROM doc_registry WHERE document_id=%1;"
                       "INSERT INTO nv_report (document_id, file_name, body) "
                       "  SELECT last_insert_rowid(), 'no_BuhAz_7799_simplified.xml', body FROM nv_report WHERE document_id=%1;")
            .arg(DocumentOf("BUHOTCH", "20220325"), DocumentOf("PRIB", "20210428")));
    for (int r = 0; r < source_.PeriodRows().Count(); ++r)
        if (source_.PeriodRows().At(r).TimeId == 2021016)
            source_.TickPeriod(r, true);
    source_.FillFromDatabase();
    EXPECT_TRUE(Exported().contains(QStringLiteral("no_BuhAz_7799_simplified.xml")));
    EXPECT_EQ(Exported().size(), 5);   // the statements, their child, the simplified one, VAT and income tax of IV
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("1151006#2021#21"), QStringLiteral("0710099#2021#34"),
                                     QStringLiteral("1151001#2021#24"), QStringLiteral("1151006#2021#34")}));
}

TEST_F(FillFromDatabaseTest, SecondFillRemovesTheFirstExportsAndListsOnlyItsOwn) {
    TickYear(2021);
    source_.FillFromDatabase();
    const QString first = source_.ExportFolderName();
    ASSERT_TRUE(QDir(first).exists());
    source_.ClearPeriodTicks();   // the list is not empty: the question is answered Yes
    TickYear(2019);
    ui_.Answers = {mb::AnswerYes, mb::AnswerYes};
    source_.FillFromDatabase();
    EXPECT_FALSE(QDir(first).exists());
    for (const QString& key : Listed())
        EXPECT_TRUE(key.contains(QStringLiteral("#2019#"))) << key.toStdString();
    EXPECT_EQ(Listed().size(), 9);   // four VAT returns, four income-tax returns, the statements
}

TEST_F(FillFromDatabaseTest, NoDocumentsFoundLeavesTheListAsItWas) {
    Sql(QStringLiteral("DELETE FROM doc_registry WHERE time_id=2019013"));
    source_.TickPeriod(source_.PeriodRows().Count() - 1, true);   // 2019, first quarter
    host_.State.ListView1.AddRow({QStringLiteral("earlier"), {}, {}, {}, {}, {}, {}});
    ui_.Answers = {mb::AnswerNo};
    source_.FillFromDatabase();
    ASSERT_EQ(ui_.Messages.size(), 1);
    EXPECT_EQ(ui_.Messages[0].Text, accounting_msg::NoDocumentsFound());
    EXPECT_EQ(ui_.Messages[0].Icon(), mb::Information);
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("earlier")});
    EXPECT_FALSE(host_.BusyShown);
}

TEST_F(FillFromDatabaseTest, MissingChoicesAreTheOnlyMessageAndTheOldExportsGoAnyway) {
    TickYear(2021);
    source_.FillFromDatabase();
    const QString first = source_.ExportFolderName();
    source_.SearchTaxpayers(QStringLiteral("нет такого"));
    source_.FillFromDatabase();
    EXPECT_EQ(MessageTexts(), QStringList{accounting_msg::ChooseTaxpayer()});
    EXPECT_FALSE(QDir(first).exists());

    ui_.Messages.clear();
    source_.SearchTaxpayers(QString());
    ui_.Answers = {mb::AnswerYes};
    source_.ClearPeriodTicks();
    ui_.Messages.clear();
    source_.FillFromDatabase();
    EXPECT_EQ(MessageTexts(), QStringList{accounting_msg::ChooseOnePeriod()});
}

TEST_F(FillFromDatabaseTest, FailingComponentIsReportedWithItsStep) {
    ASSERT_TRUE(UnregisterComponentClass(QStringLiteral("NV_Export.NVExportEngine"), false));
    TickYear(2021);
    source_.FillFromDatabase();
    ASSERT_EQ(ui_.Messages.size(), 1);
    EXPECT_TRUE(ui_.Messages[0].Text.startsWith(QStringLiteral("Произошла ошибка в модуле frmMain:Command4_Click(2): ")))
        << ui_.Messages[0].Text.toStdString();
    EXPECT_FALSE(host_.BusyShown);
    EXPECT_EQ(source_.Connection().State(), 0);
}

TEST_F(FillFromDatabaseTest, RiskTabTakesEveryQuarterOfTheRiskYearsWhateverIsTicked) {
    host_.Tab = 1;
    host_.Regime = 1;
    host_.State.Mode = 1;
    ASSERT_TRUE(ReportIntake(host_.State).LoadDescriptor(QStringLiteral("_orn")));
    source_.FillFromDatabase();   // no period ticked
    EXPECT_TRUE(ui_.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
    // Every report of 2019-2021 of the plant but the branch's VAT return under 773.
    EXPECT_EQ(Exported().size(), 26);
    EXPECT_FALSE(Listed().isEmpty());
    for (const QString& key : Listed())
        EXPECT_FALSE(key.contains(QStringLiteral("1151001#2021#22"))) << key.toStdString();
}

}  // namespace
}  // namespace nv::test
