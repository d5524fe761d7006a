// The Access statements run on SQLite: each rewrite checked by what a real
// database returns, not only by the rewritten text.

#include "AccountingFixture.h"
#include "app/accounting/AccessDialect.h"

namespace nv::test {
namespace {

class DialectTest : public AccountingFixture {
protected:
    // Table t has a NULL in column a of row 2 and a NULL in column b of row 3, which is what the
    // null cases rely on. db_ opens the norvik.db that CreateDatabase put in folder_.
    void SetUp() override {
        AccountingFixture::SetUp();
        CreateDatabase();
        Sql(QStringLiteral("CREATE TABLE t (id INTEGER, a TEXT, b TEXT, n INTEGER, m INTEGER, Name TEXT);"
                           "INSERT INTO t VALUES (1,'Ив','Пётр',7,30,'Имя1'),(2,NULL,'Анна',8,40,'Имя2'),(3,'Ли',NULL,9,50,'Имя3');"));
        db_.SetConnectionString(AccountingDb::ConnectionStringFor(folder_));
        db_.Open();
    }
    void TearDown() override {
        // db_ is closed before the base TearDown clears the registry and the environment.
        db_.Close();
        AccountingFixture::TearDown();
    }
    // The statement goes through db_ in Access syntax. Column 0 of every row is collected, and a
    // NULL becomes "<NULL>" so that it stays distinct from empty text.
    QStringList Column(const QString& accessSql) {
        QStringList values;
        for (Recordset r = db_.Execute(accessSql); !r.IsEOF(); r.MoveNext())
            values << (r.Fields(0).isValid() ? r.Text(0) : QStringLiteral("<NULL>"));
        return values;
    }
    AccountingDb db_;
};

struct DialectCase {
    const char* name;
    const char16_t* access;
    const char16_t* expected;   // the rows of column 0 joined by "|"
};

class DialectCases : public DialectTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectCases, ReturnsWhatTheAccountingEngineReturns) {
    const DialectCase& c = GetParam();
    // On a mismatch the translated SQL is printed, showing what actually ran.
    EXPECT_EQ(Column(QString::fromUtf16(c.access)).join(u'|'), QString::fromUtf16(c.expected))
        << TranslateAccessSql(QString::fromUtf16(c.access)).toStdString();
}

// Worked values: & takes a NULL as empty, so row 2 gives "8 год ". Joining text with + keeps a
// NULL, so rows 2 and 3 give "<NULL>". In the nested case only row 2 has b like 'Ан%'; its a is
// NULL, so the result is "-" followed by 8+40, giving "-48".
INSTANTIATE_TEST_SUITE_P(
    Rewrites, DialectCases,
    ::testing::Values(
        DialectCase{"AmpersandJoinsNumbersAndTextAndTakesNullAsEmpty",
                    u"select n & ' год ' & a from t order by id", u"7 год Ив|8 год |9 год Ли"},
        DialectCase{"PlusWithALiteralJoinsTextAndKeepsNull",
                    u"select (a+' '+b) as x from t order by id", u"Ив Пётр|<NULL>|<NULL>"},
        DialectCase{"PlusOfNumbersStaysAnAddition", u"select n+m from t order by id", u"37|48|59"},
        DialectCase{"BracketedNameIsAQuotedName", u"select [Name] from t where [id]=2", u"Имя2"},
        DialectCase{"OrderByBeforeUnionAllOrdersTheWholeResult",
                    u"select b as k from t where id<3 order by b Union All select a from t where id=3 order by k",
                    u"Анна|Ли|Пётр"},
        DialectCase{"LiteralTextIsNeverRewritten", u"select 'a & b + [c] order by x union' from t where id=1",
                    u"a & b + [c] order by x union"},
        DialectCase{"DoubledQuoteStaysInTheLiteral", u"select 'О''Нил' & '+' from t where id=1", u"О'Нил+"},
        DialectCase{"LikeFoldsCyrillicCase", u"select b from t where b like '%АН%' or b like 'пё_р'", u"Пётр|Анна"},
        DialectCase{"NestedGroupsAreRewrittenInside",
                    u"select ((a & '-') & (n+m)) from t where id in (select id from t where (b+'x') like 'Ан%')",
                    u"-48"}),
    [](const ::testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.name); });

TEST_F(DialectTest, FailingStatementRaisesWithTheStatementAndLeavesTheConnectionUsable) {
    try {
        db_.Execute(QStringLiteral("select nothing from nowhere"));
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("select nothing from nowhere")));
        EXPECT_EQ(e.Source(), QStringLiteral("AccountingDb"));
    }
    // The same connection still answers after the failed statement.
    EXPECT_EQ(Column(QStringLiteral("select count(*) from t")), QStringList{QStringLiteral("3")});
}

TEST_F(DialectTest, OpenTwiceRaisesAndClosedConnectionRefusesStatements) {
    // db_ is already open from SetUp, so a second Open raises. After Close, State is 0 and
    // statements raise.
    EXPECT_THROW(db_.Open(), VbError);
    db_.Close();
    EXPECT_EQ(db_.State(), 0);
    EXPECT_THROW(db_.Execute(QStringLiteral("select 1")), VbError);
}

TEST_F(DialectTest, DamagedOrMissingDatabaseDoesNotOpen) {
    // db_ is closed first so that its file can be overwritten below.
    db_.Close();
    AccountingDb missing;
    missing.SetConnectionString(AccountingDb::ConnectionStringFor(temp_.filePath(QStringLiteral("nowhere/"))));
    EXPECT_THROW(missing.Open(), VbError);

    QFile damaged(QDir(folder_).filePath(QStringLiteral("norvik.db")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' are not an SQLite file, so Open must fail on them.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    try {
        db_.Open();
        FAIL() << "a damaged file opened";
    } catch (const VbError& e) {
        // The error text contains the driver part of the connection string.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Driver={Microsoft Access Driver (*.mdb)}")));
    }
    // A failed Open leaves the connection closed.
    EXPECT_EQ(db_.State(), 0);
}

}  // namespace
}  // namespace nv::test
