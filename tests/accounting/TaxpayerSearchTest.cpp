// The taxpayer search: the statements as the accounting product's database
// expects them, which taxpayers each class of search text finds, and a quote
// in the text that can neither break nor change the statement.

#include "AccountingFixture.h"
#include "app/accounting/AccountingStatements.h"
#include "app/accounting/TaxpayerSearch.h"

namespace nv::test {
namespace {

// The statements as the accounting product's database is queried, written
// out in full (T marks where the search text goes).
const QString kAll = QStringLiteral(
    "select lp.shortname as t,lp.id,'2',displayname,ps.id,am.id,lp.inn,lp.Kpp from legalperson lp,person ps,accstream am Where ps.id not in (select childpersonid from branches) and lp.kpp<>'' and lp.id = ps.personrealid and type=2 and lp.lpcategory in (1,6) and am.personid = ps.id and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype in (1) order by lp.shortname Union All select (Surname+' '+[Name]+' '+Patronymic) as t,np.id,'1',displayname,ps.id,am.id,np.inn,'' from naturalperson np,person ps,accstream am Where np.id = ps.personrealid and am.personid = ps.id and type=1 and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype = 1 order by t");
const QString kInnA = QStringLiteral(
    "select lp.shortname as t,lp.id,'2',displayname,ps.id,am.id,lp.inn,lp.Kpp from legalperson lp,person ps,accstream am Where ps.id not in (select childpersonid from branches) and lp.kpp<>'' and lp.inn='");
const QString kInnB = QStringLiteral(
    "' and lp.id = ps.personrealid and type=2 and lp.lpcategory in (1,6) and am.personid = ps.id and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype in (1) order by lp.shortname Union All select (Surname+' '+[Name]+' '+Patronymic) as t,np.id,'1',displayname,ps.id,am.id,np.inn,'' from naturalperson np,person ps,accstream am Where np.inn='");
const QString kInnC = QStringLiteral(
    "' and np.id = ps.personrealid and am.personid = ps.id and type=1 and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype = 1 order by t");
// kNameD, kNameE and kNameF cut the fragment statement likewise; the fragment sits inside '%…%'
// patterns for the legal short name and for the natural person's full name.
const QString kNameD = QStringLiteral(
    "select lp.shortname as t,lp.id,'2',displayname,ps.id,am.id,lp.inn,lp.Kpp from legalperson lp,person ps,accstream am Where ps.id not in (select childpersonid from branches) and lp.shortname like '%");
const QString kNameE = QStringLiteral(
    "%' and lp.kpp<>'' and lp.id = ps.personrealid and type=2 and lp.lpcategory in (1,6) and am.personid = ps.id and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype in (1) order by lp.shortname Union All select (Surname+' '+[Name]+' '+Patronymic) as t,np.id,'1',displayname,ps.id,am.id,np.inn,'' from naturalperson np,person ps,accstream am Where (Surname+' '+[Name]+' '+Patronymic) like '%");
const QString kNameF = QStringLiteral(
    "%' and np.id = ps.personrealid and am.personid = ps.id and type=1 and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype = 1 order by t");

// Texts without quotes must give exactly these statements: empty and blank text give kAll, an INN
// is trimmed first (" 7701000011 " puts in the bare digits), and a fragment keeps its inner blank.
TEST(TaxpayerStatements, AreTheAccountingProductsStatementsForTextsWithoutQuotes) {
    EXPECT_EQ(TaxpayerSearchStatement(QString()), kAll);
    EXPECT_EQ(TaxpayerSearchStatement(QStringLiteral("   ")), kAll);
    const QString inn = QStringLiteral("7701000011");
    EXPECT_EQ(TaxpayerSearchStatement(QStringLiteral(" 7701000011 ")), kInnA + inn + kInnB + inn + kInnC);
    const QString fragment = QStringLiteral("Альфа 1");
    EXPECT_EQ(TaxpayerSearchStatement(fragment), kNameD + fragment + kNameE + fragment + kNameF);
}

// One classification case: name becomes the instance's suffix, and text is char16_t so that
// Cyrillic texts can be written as u literals.
struct ClassCase {
    const char* name;
    const char16_t* text;
    TaxpayerSearchKind kind;
};
class SearchClasses : public ::testing::TestWithParam<ClassCase> {};
TEST_P(SearchClasses, TextIsClassified) {
    // The text is trimmed here before classification, so BlanksOnly reaches ClassifyTaxpayerSearch
    // as the empty string.
    EXPECT_EQ(ClassifyTaxpayerSearch(QString::fromUtf16(GetParam().text).trimmed()), GetParam().kind);
}
// Only a text of exactly 10 or 12 digits counts as an INN; 11 digits, a hyphen, point, comma, plus
// or inner blank, and letters of any count all make it a name fragment.
INSTANTIATE_TEST_SUITE_P(
    Texts, SearchClasses,
    ::testing::Values(ClassCase{"Empty", u"", TaxpayerSearchKind::All},
                      ClassCase{"BlanksOnly", u"    ", TaxpayerSearchKind::All},
                      ClassCase{"TenDigits", u"7701000011", TaxpayerSearchKind::Inn},
                      ClassCase{"TwelveDigits", u"500100000012", TaxpayerSearchKind::Inn},
                      ClassCase{"ElevenDigits", u"77010000111", TaxpayerSearchKind::NameFragment},
                      ClassCase{"DigitsWithHyphen", u"770100-011", TaxpayerSearchKind::NameFragment},
                      ClassCase{"DigitsWithPoint", u"770100.011", TaxpayerSearchKind::NameFragment},
                      ClassCase{"DigitsWithComma", u"770100,011", TaxpayerSearchKind::NameFragment},
                      ClassCase{"DigitsWithPlus", u"+770100011", TaxpayerSearchKind::NameFragment},
                      ClassCase{"DigitsWithBlank", u"7701 00011", TaxpayerSearchKind::NameFragment},
                      ClassCase{"TenCyrillicLetters", u"АльфаАльфа", TaxpayerSearchKind::NameFragment}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

// CreateTaxpayers fills the folder with taxpayer rows and the product's connection is opened on
// it; TearDown closes that connection before the base fixture cleans up.
class TaxpayerQueries : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        CreateTaxpayers();
        db_.SetConnectionString(AccountingDb::ConnectionStringFor(folder_));
        db_.Open();
    }
    void TearDown() override {
        db_.Close();
        AccountingFixture::TearDown();
    }
    // Each row as "t|ps.id|am.id|inn|kpp|kind".
    QStringList Rows(const QString& text) {
        QStringList rows;
        // The columns are read out of select order: 0, 4, 5, 6, 7, then 2, the kind, which is '2'
        // in the legal half of the union and '1' in the natural half.
        for (Recordset r = db_.Execute(TaxpayerSearchStatement(text)); !r.IsEOF(); r.MoveNext())
            rows << QStringList{r.Text(0), r.Text(4), r.Text(5), r.Text(6), r.Text(7), r.Text(2)}.join(u'|');
        return rows;
    }
    AccountingDb db_;
};

// The natural half selects '' for the KPP, which is why the rows of kind 1 end in "||1".
TEST_F(TaxpayerQueries, AllListsEveryTaxpayerTheProductCountsAndNoOther) {
    // Not the branch, not without KPP, not another office kind, not category 3,
    // not a person with a stream of type 2 only; ordered by the display name.
    EXPECT_EQ(Rows(QString()), (QStringList{
                                   QStringLiteral("Альфа Плюс|11|101|7701000011|770101001|2"),
                                   QStringLiteral("Бета О'Нил|21|201|7702000022|770201001|2"),
                                   QStringLiteral("Иванов Пётр Сергеевич|41|401|500100000012||1"),
                                   QStringLiteral("Сидоров Альфа Ильич|43|403|500300000036||1"),
                               }));
}

TEST_F(TaxpayerQueries, InnFindsTheLegalOrTheNaturalPerson) {
    // The same text goes into both halves of the union, so a 10-digit INN finds the legal person
    // and a 12-digit one the natural person.
    EXPECT_EQ(Rows(QStringLiteral("7702000022")), QStringList{QStringLiteral("Бета О'Нил|21|201|7702000022|770201001|2")});
    EXPECT_EQ(Rows(QStringLiteral("500100000012")),
              QStringList{QStringLiteral("Иванов Пётр Сергеевич|41|401|500100000012||1")});
    EXPECT_TRUE(Rows(QStringLiteral("7703000033")).isEmpty());   // no KPP
}

TEST_F(TaxpayerQueries, FragmentMatchesAnywhereInEitherNameWithoutRegardToCase) {
    // The lowercase fragment matches the capitalized "Альфа" in a legal name and in the middle of
    // a natural person's name. "ПЁТР СЕР" matches across the blank because the name is matched as
    // Surname, Name and Patronymic joined by blanks.
    EXPECT_EQ(Rows(QStringLiteral("альфа")), (QStringList{QStringLiteral("Альфа Плюс|11|101|7701000011|770101001|2"),
                                                          QStringLiteral("Сидоров Альфа Ильич|43|403|500300000036||1")}));
    EXPECT_EQ(Rows(QStringLiteral("ПЁТР СЕР")), QStringList{QStringLiteral("Иванов Пётр Сергеевич|41|401|500100000012||1")});
    EXPECT_TRUE(Rows(QStringLiteral("77010000111")).isEmpty());   // 11 digits: a name fragment
}

TEST_F(TaxpayerQueries, QuoteInTheTextIsLookedForAndCannotChangeTheStatement) {
    // The apostrophe is searched for as a letter of the name, not taken as the end of the literal.
    EXPECT_EQ(Rows(QStringLiteral("О'Нил")), QStringList{QStringLiteral("Бета О'Нил|21|201|7702000022|770201001|2")});
    // An attempt to end the literal and list everything, or to drop a table.
    EXPECT_TRUE(Rows(QStringLiteral("x' or '1'='1")).isEmpty());
    // The full list still has its 4 rows afterwards, so the drop attempt did not remove person.
    EXPECT_TRUE(Rows(QStringLiteral("'; drop table person; --")).isEmpty());
    EXPECT_EQ(Rows(QString()).size(), 4);
}

}  // namespace
}  // namespace nv::test
