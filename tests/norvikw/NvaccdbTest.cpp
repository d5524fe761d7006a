// nvaccdb as its users run it: create, add, demo, import, and bad input that
// gets a clear message and changes nothing.

#include "norvikw/AccountingDatabaseFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nv::norvikw {
namespace {

// Exit status and standard error of one nvaccdb run.
struct ToolRun {
    int Status;
    QString Errors;
};

// Runs the built tool and waits for it. A run that does not finish within 240000 ms (four minutes)
// fails the current test, but its exit code and error text are still returned.
ToolRun Nvaccdb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(NVACCDB_PATH), args);
    EXPECT_TRUE(p.waitForFinished(240000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Returns the first plant sample, in directory order, matching prefix*_date_*.xml, or an empty
// string if none matches. For example, NO_NDS and 20210723 give the pattern
// NO_NDS*_20210723_*.xml.
QString Sample(const char* prefix, const char* date) {
    QDirIterator it(QStringLiteral(SAMPLES_DIR "/plant"),
                    {QStringLiteral("%1*_%2_*.xml").arg(QLatin1String(prefix), QLatin1String(date))}, QDir::Files);
    return it.hasNext() ? it.next() : QString();
}

class NvaccdbTest : public ::testing::Test {
protected:
    // The database file that create makes inside the test folder.
    QString Db() const { return QDir(dir_.path()).filePath(QStringLiteral("norvik.db")); }
    // Runs one read-only query and flattens the result, joining columns with '|' and rows with
    // ';'. Two rows (2021016, 0710099) and (2021014, 1151001) become
    // "2021016|0710099;2021014|1151001". NULL columns come out empty, and a query that fails to
    // prepare yields an empty string.
    QString Query(const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(Db().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        QStringList rows;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList row;
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                rows << row.join(u'|');
            }
        }
        // Finalize and close run even after a failed prepare; SQLite accepts null handles in both.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows.join(u';');
    }
    QTemporaryDir dir_;
};

// Two reports of one taxpayer filed into one database must yield a single legalperson, person and
// accstream row. They must also yield two registry rows and the VAT report's body stored at its
// full length.
TEST_F(NvaccdbTest, AddFilesReportsAndASecondReportOfTheTaxpayerReusesItsRows) {
    ASSERT_EQ(Nvaccdb({QStringLiteral("create"), dir_.path()}).Status, 0);
    EXPECT_EQ(Nvaccdb({QStringLiteral("create"), dir_.path()}).Status, 1);   // never over an existing one
    const QString statements = Sample("NO_BUHOTCH", "20220325");
    const QString vat = Sample("NO_NDS", "20210723");
    ASSERT_EQ(Nvaccdb({QStringLiteral("add"), dir_.path(), statements}).Status, 0);
    ASSERT_EQ(Nvaccdb({QStringLiteral("add"), dir_.path(), vat}).Status, 0);
    EXPECT_EQ(Query("SELECT id, shortname, inn, kpp, lpcategory FROM legalperson"),
              QStringLiteral("1|ООО \"Вымышленный станкостроительный завод\"|7799904177|779901001|1"));
    EXPECT_EQ(Query("SELECT count(*) FROM person"), QStringLiteral("1"));
    EXPECT_EQ(Query("SELECT personid, accstreamtype FROM accstream"), QStringLiteral("1|1"));
    // Registry rows come back in filing order: the statements first, then the VAT report, each
    // with its time_id and form code.
    EXPECT_EQ(Query("SELECT d.time_id, c.knd FROM doc_registry d JOIN doc_templates t USING (template_id) "
                    "JOIN doc_type_class c USING (doc_type_id) ORDER BY document_id"),
              QStringLiteral("2021016|0710099;2021014|1151001"));
    QFile original(vat);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The stored body length must equal the file size, showing the report is kept whole; document
    // 2 is the second file added.
    EXPECT_EQ(Query("SELECT length(body) FROM nv_report WHERE document_id=2"), QString::number(original.size()));
}

// Every refusal must exit with status 1, print a specific message and leave the database as it
// was.
TEST_F(NvaccdbTest, BadInputIsRefusedWithAMessageAndChangesNothing) {
    ASSERT_EQ(Nvaccdb({QStringLiteral("create"), dir_.path()}).Status, 0);
    QFile notReport(dir_.filePath(QStringLiteral("note.xml")));
    ASSERT_TRUE(notReport.open(QIODevice::WriteOnly));
    notReport.write("<?xml version=\"1.0\"?><note>nothing</note>");
    notReport.close();
    // A good report and a bad one: neither is filed.
    const ToolRun refused = Nvaccdb({QStringLiteral("add"), dir_.path(), Sample("NO_NDS", "20210723"), notReport.fileName()});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_TRUE(refused.Errors.contains(QStringLiteral("не налоговая отчетность"))) << refused.Errors.toStdString();
    // Empty registry and legalperson tables show that nothing from the refused call was kept.
    EXPECT_EQ(Query("SELECT count(*) FROM doc_registry"), QStringLiteral("0"));
    EXPECT_EQ(Query("SELECT count(*) FROM legalperson"), QStringLiteral("0"));

    // A database another program holds locked.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Db().toUtf8().constData(), &holder), SQLITE_OK);
    // Another connection holds an exclusive transaction for the whole run, so the tool's add
    // cannot write. The transaction is rolled back only after the run returns.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ToolRun locked = Nvaccdb({QStringLiteral("add"), dir_.path(), Sample("NO_NDS", "20210723")});
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(locked.Status, 1);
    EXPECT_TRUE(locked.Errors.contains(QStringLiteral("заблокирована"))) << locked.Errors.toStdString();
    EXPECT_EQ(Query("SELECT count(*) FROM doc_registry"), QStringLiteral("0"));

    // A damaged database and a missing one.
    QTemporaryDir other;
    QFile damaged(QDir(other.path()).filePath(QStringLiteral("norvik.db")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 5000 bytes of 'z' are not an SQLite file, so the tool must reject this folder's database.
    damaged.write(QByteArray(5000, 'z'));
    damaged.close();
    const ToolRun broken = Nvaccdb({QStringLiteral("add"), other.path(), Sample("NO_NDS", "20210723")});
    EXPECT_EQ(broken.Status, 1);
    EXPECT_TRUE(broken.Errors.contains(QStringLiteral("не база данных учета"))) << broken.Errors.toStdString();
    // A folder with no database is refused with status 1, while an unknown command exits with 2.
    EXPECT_EQ(Nvaccdb({QStringLiteral("add"), dir_.filePath(QStringLiteral("none")), Sample("NO_NDS", "20210723")}).Status, 1);
    EXPECT_EQ(Nvaccdb({QStringLiteral("frobnicate"), dir_.path()}).Status, 2);
}

// Forty demo taxpayers come out as 36 organisations and 4 individuals, each with ten documents
// (360 in all). Every document has no stored body, only a sample reference, and every INN passes
// its check digits.
TEST_F(NvaccdbTest, DemoMakesTaxpayersWithValidInnsAndTenDocumentsEach) {
    const ToolRun demo = Nvaccdb({QStringLiteral("demo"), dir_.path(), QStringLiteral("--taxpayers"), QStringLiteral("40"),
                              QStringLiteral("--samples"), QStringLiteral(SAMPLES_DIR "/plant")});
    ASSERT_EQ(demo.Status, 0) << demo.Errors.toStdString();
    EXPECT_EQ(Query("SELECT count(*) FROM legalperson"), QStringLiteral("36"));
    EXPECT_EQ(Query("SELECT count(*) FROM naturalperson"), QStringLiteral("4"));
    EXPECT_EQ(Query("SELECT count(*) FROM doc_registry"), QStringLiteral("360"));
    EXPECT_EQ(Query("SELECT count(DISTINCT inn) FROM legalperson"), QStringLiteral("36"));
    for (const QString& inn : (Query("SELECT inn FROM legalperson") + u';' + Query("SELECT inn FROM naturalperson")).split(u';'))
        EXPECT_TRUE(InnCheckDigitsValid(inn)) << inn.toStdString();
    EXPECT_EQ(Query("SELECT count(*) FROM nv_report WHERE body IS NULL AND sample_id IS NOT NULL"), QStringLiteral("360"));
}

// Ten- and twelve-digit INNs with correct check digits pass. The same numbers with the last digit
// changed fail, and an eight-digit number fails on its length.
TEST(InnCheckDigits, KnownValidAndInvalidNumbers) {
    EXPECT_TRUE(InnCheckDigitsValid(QStringLiteral("7707083893")));     // check digits worked out by hand
    EXPECT_FALSE(InnCheckDigitsValid(QStringLiteral("7707083894")));
    EXPECT_TRUE(InnCheckDigitsValid(QStringLiteral("500100732259")));
    EXPECT_FALSE(InnCheckDigitsValid(QStringLiteral("500100732250")));
    EXPECT_FALSE(InnCheckDigitsValid(QStringLiteral("77070838")));
}

// Skipped when the Jet test file is absent. The import must create a database whose Customers
// table has 91 rows and refuse a second import into the same folder. It must also refuse a folder
// of XML samples as input without leaving a database behind.
TEST_F(NvaccdbTest, ImportConvertsAJetFile) {
    const QString jet = QStringLiteral(JET_TEST_DATA "/nwind.mdb");
    if (!QFile::exists(jet))
        GTEST_SKIP() << "no Jet test files";
    // --jet3-charset gives CP1252 as the encoding of the Jet file's text.
    const ToolRun run = Nvaccdb({QStringLiteral("import"), jet, dir_.path(), QStringLiteral("--jet3-charset"), QStringLiteral("CP1252")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_EQ(Query("SELECT count(*) FROM Customers"), QStringLiteral("91"));
    EXPECT_EQ(Nvaccdb({QStringLiteral("import"), jet, dir_.path()}).Status, 1);   // not over an existing database
    QTemporaryDir other;
    const ToolRun bad = Nvaccdb({QStringLiteral("import"), QStringLiteral(SAMPLES_DIR "/plant"), other.path()});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_FALSE(QFile::exists(QDir(other.path()).filePath(QStringLiteral("norvik.db"))));
}

}  // namespace
}  // namespace nv::norvikw
