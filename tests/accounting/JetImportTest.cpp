// Access (Jet 3 and Jet 4) files read through libmdb into SQLite: tables,
// column types, text in the file's code page, dates, NULLs; and the program's
// connection opening a folder that holds only a Jet file.

#include "AccountingFixture.h"
#include "app/accounting/JetImport.h"

#include <QFile>

namespace nv::test {
namespace {

// Path of a Jet sample file under JET_TEST_DATA; the name is read as Latin-1, so plain ASCII file
// names pass through unchanged.
QString JetFile(const char* name) { return QStringLiteral(JET_TEST_DATA "/") + QString::fromLatin1(name); }

// Each test gets its own empty in-memory SQLite database for ImportJetFile to fill, so no test
// sees another's tables.
class JetImportTest : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        // The tests are skipped, not failed, when the samples are absent; nwind.mdb is the only
        // file whose presence is checked.
        if (!QFile::exists(JetFile("nwind.mdb")))
            GTEST_SKIP() << "no Jet test files at " JET_TEST_DATA;
        // ":memory:" opens a private database that goes away at sqlite3_close in TearDown.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    }
    void TearDown() override {
        sqlite3_close(db_);
        AccountingFixture::TearDown();
    }
    // Runs one statement and returns each row as its columns joined by "|", with NULL written as
    // "<NULL>" so it differs from empty text; a row (1, NULL, 'a') becomes "1|<NULL>|a".
    QStringList Query(const char* sql) {
        QStringList rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        // When prepare fails, the failure is recorded and s stays null, so no row is read and an
        // empty list comes back.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row << (sqlite3_column_type(s, c) == SQLITE_NULL
                            ? QStringLiteral("<NULL>")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
            rows << row.join(u'|');
        }
        sqlite3_finalize(s);
        return rows;
    }
    sqlite3* db_ = nullptr;
};

TEST_F(JetImportTest, Jet3FileKeepsTablesTypesDatesAndNulls) {
    // CP1252 is the code page in which the file's texts are decoded.
    const JetImportSummary summary = ImportJetFile(JetFile("nwind.mdb"), db_, QStringLiteral("CP1252"));
    EXPECT_EQ(summary.JetVersion, 3);
    EXPECT_EQ(summary.Tables, 9);
    // The LIKE pattern finds the table without spelling its non-ASCII name, so the check rests on
    // how the name was decoded.
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE name LIKE 'Ums%'"), QStringList{QStringLiteral("Umsätze")});
    // Dates come out as "yyyy-MM-dd HH:mm:ss" text with a zero time, and the picture column is
    // kept as a blob.
    EXPECT_EQ(Query("SELECT EmployeeID, LastName, FirstName, BirthDate, HireDate, typeof(Photo) FROM Employees WHERE EmployeeID=1"),
              QStringList{QStringLiteral("1|Davolio|Nancy|1948-12-08 00:00:00|1992-05-01 00:00:00|blob")});
    // Region is empty (NULL) for the London employees.
    EXPECT_EQ(Query("SELECT count(*) FROM Employees WHERE Region IS NULL AND City='London'"), QStringList{QStringLiteral("4")});
    // typeof shows the SQLite storage class each Jet column was given: the price real, the flag
    // and the key integer.
    EXPECT_EQ(Query("SELECT typeof(UnitPrice), typeof(Discontinued), typeof(ProductID) FROM Products WHERE ProductID=1"),
              QStringList{QStringLiteral("real|integer|integer")});
    EXPECT_EQ(Query("SELECT UnitPrice, Discontinued FROM Products WHERE ProductID=5"), QStringList{QStringLiteral("21.35|1")});
    // The table name holds a blank, so it is quoted with double quotes.
    EXPECT_EQ(Query("SELECT count(*) FROM \"Order Details\""), QStringList{QStringLiteral("2155")});
}

TEST_F(JetImportTest, Jet3TextIsReadInTheNamedCodePage) {
    // Byte 0xE4 of the table name: "ä" in windows-1252, "д" in windows-1251,
    // the code page the accounting product writes.
    ImportJetFile(JetFile("nwind.mdb"), db_, QStringLiteral("CP1251"));
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE name LIKE 'Ums%'"), QStringList{QStringLiteral("Umsдtze")});
}

TEST_F(JetImportTest, Jet4DatesAndTexts) {
    // No code page is passed, so the function's default is used.
    const JetImportSummary summary = ImportJetFile(JetFile("DateTestDatabase.mdb"), db_);
    EXPECT_EQ(summary.JetVersion, 4);
    // Row 6 shows that a line break inside a field is kept as CR LF.
    EXPECT_EQ(Query("SELECT IDCol, DateTimeCol, LongTextCol, ShortTextCol FROM DateTest WHERE IDCol IN (1,6) ORDER BY IDCol"),
              (QStringList{QStringLiteral("1|2021-12-02 00:00:00|Hello|Hello"),
                           QStringLiteral("6|2021-12-02 00:00:00|New line\r\nin field|No new line")}));
}

// A file of 8192 zero bytes is not a Jet file: the import must throw VbError and leave
// sqlite_master empty, with no half-created table.
TEST_F(JetImportTest, NotAJetFileIsRefusedAndNothingIsKept) {
    QFile fake(temp_.filePath(QStringLiteral("fake.mdb")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QByteArray(8192, '\0'));
    fake.close();
    EXPECT_THROW(ImportJetFile(fake.fileName(), db_), VbError);
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master"), QStringList{QStringLiteral("0")});
}

// The folder holds only norvik.mdb, so opening it has to go through a converted copy.
TEST_F(JetImportTest, ConnectionOpensAFolderWithOnlyAJetFileThroughItsConvertedCopy) {
    ASSERT_TRUE(QFile::copy(JetFile("nwind.mdb"), QDir(folder_).filePath(QStringLiteral("norvik.mdb"))));
    AccountingDb db;
    db.SetConnectionString(AccountingDb::ConnectionStringFor(folder_));
    db.Open();
    const QString cache = db.DatabaseFile();
    // DatabaseFile names the converted copy under JetCacheFolder, not the .mdb in the folder.
    EXPECT_TRUE(cache.startsWith(AccountingDb::JetCacheFolder()));
    // Jet syntax, & to join strings and [ ] to quote a name, still works against the converted
    // copy.
    Recordset r = db.Execute(QStringLiteral("select LastName & ', ' & FirstName from Employees where [EmployeeID]=2"));
    EXPECT_EQ(r.Text(0), QStringLiteral("Fuller, Andrew"));
    db.Close();
    // The second opening uses the same copy.
    db.Open();
    EXPECT_EQ(db.DatabaseFile(), cache);
}

}  // namespace
}  // namespace nv::test
