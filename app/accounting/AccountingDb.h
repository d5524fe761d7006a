#pragma once
// AccountingDb: the program's one connection to the accounting database.
//
// The database is the SQLite file "norvik.db" in the database folder (the
// product setting read by GetDataBasePath). When that folder holds no
// norvik.db but a Jet file "norvik.mdb", the Jet file is converted once into a
// cache file (ImportJetFile) kept under the user's cache folder, and that copy
// is opened; the copy is made again when the Jet file's size or time changes.
// (A copy in memory at each opening was the other choice: converting a 3 MB
// Jet file takes some 50-80 ms against 0.1-0.2 ms for opening its converted
// copy, and the connection is opened for every operation; bench/accounting
// measures both.)
// The program only reads: the connection opens read-only.
//
// ConnectionString is the text the accounting product's installation names
// the database by ("Driver={Microsoft Access Driver (*.mdb)};Dbq=<folder>
// norvik.mdb"); it is kept as the description shown in errors and its Dbq part
// gives the folder.
//
// Open() / Close() bracket each operation (State() 0 closed, 1 open); Open on
// an open connection raises, as the original connection object did. Execute
// takes a statement in Access SQL, rewrites it with TranslateAccessSql and
// returns every row at once, each read by column position. Values: INTEGER as
// qint64, REAL as double, TEXT as QString, BLOB as QByteArray, NULL as an
// invalid QVariant (Text() gives "" for it).
//
// LIKE compares without regard to letter case for every alphabet (Cyrillic
// included), with % and _ as wildcards, as the accounting product's engine
// does; SQLite's own LIKE folds only Latin letters.
//
// Failures raise (source "AccountingDb") with the engine's message, the
// connection string or the statement.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;

namespace nv {

class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::vector<QVariantList> rows) : rows_(std::move(rows)) {}

    bool IsEOF() const { return position_ >= rows_.size(); }
    void MoveNext() { ++position_; }
    void MoveFirst() { position_ = 0; }
    void MoveLast() { position_ = rows_.empty() ? 0 : rows_.size() - 1; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }

    // Column i of the current row; raises error 3021 when there is no current row.
    QVariant Fields(int i) const;
    // The same as text ("" for NULL; a whole number without ".0").
    QString Text(int i) const;

    const std::vector<QVariantList>& Rows() const { return rows_; }

private:
    std::vector<QVariantList> rows_;
    size_t position_ = 0;
};

class AccountingDb {
public:
    AccountingDb() = default;
    ~AccountingDb();
    AccountingDb(const AccountingDb&) = delete;
    AccountingDb& operator=(const AccountingDb&) = delete;

    // "Driver={Microsoft Access Driver (*.mdb)};Dbq=" + folder + "norvik.mdb".
    static QString ConnectionStringFor(const QString& databaseFolder);

    void SetConnectionString(const QString& text) { connectionString_ = text; }
    const QString& ConnectionString() const { return connectionString_; }
    // The folder named by the connection string (with its separator).
    QString DatabaseFolder() const;

    void Open();
    void Close() noexcept;
    int State() const { return db_ != nullptr ? 1 : 0; }

    Recordset Execute(const QString& accessSql);

    // The same statement read row by row without keeping the rows: row(r) is
    // called for each, r.Text(i) giving column i as text ("" for NULL). For
    // long results (the taxpayer list) that need only some columns as text.
    class RowReader {
    public:
        explicit RowReader(void* statement) : statement_(statement) {}
        QString Text(int column) const;

    private:
        void* statement_;
    };
    void ExecuteEach(const QString& accessSql, const std::function<void(const RowReader&)>& row);

    // The SQLite file the connection uses (after Open): norvik.db or the Jet cache.
    const QString& DatabaseFile() const { return file_; }

    // Where converted Jet files are kept: $XDG_CACHE_HOME/nv_atrevo or ~/.cache/nv_atrevo.
    static QString JetCacheFolder();
    // The cache file of a Jet file, converted now when missing or out of date.
    static QString JetCacheFileFor(const QString& mdbPath);

private:
    QString connectionString_;
    QString file_;
    sqlite3* db_ = nullptr;
};

// Adds the Unicode-aware LIKE described above to a connection (nvaccdb and
// the accounting stand-in use it too).
void InstallAccessLike(sqlite3* db);

}  // namespace nv
