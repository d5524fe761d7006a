/*
 * Opens the accounting data as a read-only SQLite connection and runs Access-dialect statements on
 * it. Open takes the folder from the connection string's Dbq part. It prefers a SQLite file there
 * and otherwise uses a cached SQLite copy of the Jet file made by JetCacheFileFor, then installs a
 * case-folding LIKE. Execute and ExecuteEach pass each statement through TranslateAccessSql.
 * Execute collects all rows into a Recordset of QVariants, while ExecuteEach hands each row to a
 * callback through a RowReader bound to the live statement. Open must come before either of them,
 * and every failure is raised with source "AccountingDb".
 */
#include "app/accounting/AccountingDb.h"

#include "app/accounting/AccessDialect.h"
#include "app/accounting/JetImport.h"
#include "common/ErrorInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

namespace nv {

namespace {

const QString kSource = QStringLiteral("AccountingDb");
// Raised by Recordset::Fields when the position is past the last row.
constexpr int32_t kNoCurrentRecord = 3021;
constexpr int32_t kDatabaseError = 3146;   // the "ODBC call failed" number of the original driver

// ----- LIKE without regard to case in every alphabet -----

struct LikePattern {
    // The whole pattern after toCaseFolded, compared with the folded text.
    QString folded;
    bool plainContains = false;   // "%text%" with no other wildcard
    // The text between the two % marks, used only when plainContains is set.
    QString inner;
};

// Recursive match of folded characters: a run of % is collapsed and then tried against every
// remaining suffix, the empty one included; _ takes exactly one character; any other character
// must be equal. Example: "a%c" against "abc" matches 'a', then tries "bc", "c" and "", and "c"
// ends both strings together.
bool MatchFolded(const QChar* p, const QChar* pe, const QChar* s, const QChar* se) {
    while (p < pe) {
        if (*p == u'%') {
            while (p < pe && *p == u'%')
                ++p;
            if (p == pe)
                return true;
            for (const QChar* t = s; t <= se; ++t)
                if (MatchFolded(p, pe, t, se))
                    return true;
            return false;
        }
        if (s == se)
            return false;
        if (*p != u'_' && *p != *s)
            return false;
        ++p;
        ++s;
    }
    // Once the pattern is used up, it matches only if the text is used up too.
    return s == se;
}

// SQLite calls like(pattern, text) for "text LIKE pattern", so argv[0] is the pattern and argv[1]
// the text.
void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // NULL on either side gives NULL, as SQL comparisons do.
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The parsed pattern is kept as aux data on argument 0, so a constant pattern is folded once
    // per statement and not once per row.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (pattern == nullptr) {
        pattern = new LikePattern;
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        pattern->folded = QString::fromUtf8(raw, sqlite3_value_bytes(argv[0])).toCaseFolded();
        const QString& f = pattern->folded;
        // A pattern "%x%" with no other wildcard is tested with a case-insensitive contains
        // instead of the recursive matcher: "%ab%" gives inner "ab".
        if (f.size() >= 2 && f.startsWith(u'%') && f.endsWith(u'%')) {
            const QString inner = f.mid(1, f.size() - 2);
            if (!inner.contains(u'%') && !inner.contains(u'_')) {
                pattern->plainContains = true;
                pattern->inner = inner;
            }
        }
        // From here SQLite owns the pattern and frees it through this deleter, so the local
        // pointer may already be invalid; hence the fresh read below.
        sqlite3_set_auxdata(context, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
        if (pattern == nullptr) {   // SQLite may drop the aux data at once
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const QString text = QString::fromUtf8(raw, sqlite3_value_bytes(argv[1]));
    bool match;
    if (pattern->plainContains) {
        match = text.contains(pattern->inner, Qt::CaseInsensitive);
    } else {
        const QString folded = text.toCaseFolded();
        const QString& p = pattern->folded;
        match = MatchFolded(p.constData(), p.constData() + p.size(), folded.constData(), folded.constData() + folded.size());
    }
    sqlite3_result_int(context, match ? 1 : 0);
}

// Maps each storage class to the QVariant type listed in the header; NULL gives an invalid
// QVariant.
QVariant ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return {};
    }
}

}  // namespace

// Replaces the built-in like for both the 2- and 3-argument forms on this connection;
// SQLITE_DETERMINISTIC lets SQLite treat equal arguments as giving equal results.
void InstallAccessLike(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr);
}

// ----- Recordset -----

QVariant Recordset::Fields(int i) const {
    // Raising on EOF first keeps rows_[position_] in range.
    if (IsEOF())
        RaiseError(kNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."), kSource);
    const QVariantList& row = rows_[position_];
    if (i < 0 || i >= row.size())
        RaiseError(err::SubscriptOutOfRange, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."), kSource);
    return row.at(i);
}

QString Recordset::Text(int i) const {
    const QVariant value = Fields(i);
    if (!value.isValid())
        return {};
    // A REAL holding a whole number prints without a fraction: 5.0 gives "5", 2.5 stays "2.5".
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
    }
    return value.toString();
}

// ----- AccountingDb -----

AccountingDb::~AccountingDb() { Close(); }

QString AccountingDb::ConnectionStringFor(const QString& databaseFolder) {
    // The folder must end with a separator, since the file name is appended directly.
    return QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + databaseFolder + QStringLiteral("norvik.mdb");
}

QString AccountingDb::DatabaseFolder() const {
    const QString key = QStringLiteral("Dbq=");
    // The key is found without regard to case and the value ends at the next ';'. The folder is
    // the text up to and including the last / or \: "Dbq=/srv/db/x.mdb;" gives "/srv/db/". With no
    // separator, lastIndexOf gives -1 and the result is "".
    const qsizetype at = connectionString_.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString path = connectionString_.mid(at + key.size());
    const qsizetype semicolon = path.indexOf(u';');
    if (semicolon >= 0)
        path.truncate(semicolon);
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(slash + 1);
}

QString AccountingDb::JetCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/nv_atrevo");
}

QString AccountingDb::JetCacheFileFor(const QString& mdbPath) {
    const QFileInfo source(mdbPath);
    const QString absolute = source.absoluteFilePath();
    // The cache name is derived from the absolute path, size and modification time, so a Jet file
    // whose size or time changes gets a new name and is converted again.
    const QString stamp = QStringLiteral("%1|%2|%3")
                              .arg(absolute)
                              .arg(source.size())
                              .arg(source.lastModified().toMSecsSinceEpoch());
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(stamp.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
    const QString folder = JetCacheFolder();
    const QString cache = folder + u'/' + name + QStringLiteral(".db");
    // An existing cache file is used as it is, without converting again.
    if (QFileInfo(cache).isFile())
        return cache;

    if (!QDir().mkpath(folder))
        RaiseError(err::PathNotFound, QStringLiteral("Папка %1 не создана").arg(folder), kSource);
    // Converted under a scratch name and moved into place: a half-made copy is
    // never opened, and two programs converting at once do not meet.
    const QString scratch = cache + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // Clears a scratch file left by an earlier run that had the same process id.
    QFile::remove(scratch);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(scratch).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(db);
        RaiseError(kDatabaseError, QStringLiteral("Файл %1 не создан").arg(scratch), kSource);
    }
    try {
        // Journal and sync are off because the file is a scratch copy: an interrupted conversion
        // leaves only the .part file, which is never opened.
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        ImportJetFile(absolute, db);
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(scratch);
        throw;
    }
    sqlite3_close(db);
    // QFile::rename does not overwrite an existing file, so a cache that another process finished
    // meanwhile is removed first.
    QFile::remove(cache);
    if (!QFile::rename(scratch, cache)) {
        QFile::remove(scratch);
        RaiseError(kDatabaseError, QStringLiteral("Файл %1 не создан").arg(cache), kSource);
    }
    return cache;
}

void AccountingDb::Open() {
    if (db_ != nullptr)
        RaiseError(kDatabaseError, QStringLiteral("Operation is not allowed when the object is open."), kSource);
    const QString folder = DatabaseFolder();
    const QString sqliteFile = folder + QStringLiteral("norvik.db");
    const QString jetFile = folder + QStringLiteral("norvik.mdb");
    QString file;
    try {
        // A SQLite file in the folder takes priority over the Jet file.
        if (QFileInfo(sqliteFile).isFile())
            file = sqliteFile;
        else if (QFileInfo(jetFile).isFile())
            file = JetCacheFileFor(jetFile);
        else
            RaiseError(kDatabaseError, QStringLiteral("База данных не найдена: %1").arg(connectionString_), kSource);
    } catch (const VbError& e) {
        // A VbError from the lookup or the conversion is raised again with the connection string
        // appended.
        RaiseError(kDatabaseError, e.Description() + QStringLiteral(" (") + connectionString_ + u')', kSource);
    }

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A damaged file or something that is no database opens lazily: ask it.
    const char* probe = "SELECT count(*) FROM sqlite_master";
    // The probe query forces SQLite to read the file, so a damaged file fails here and not at the
    // first Execute.
    const int check = rc == SQLITE_OK ? sqlite3_exec(db, probe, nullptr, nullptr, nullptr) : rc;
    if (check != SQLITE_OK) {
        // A null handle means the open failed before a connection was allocated, so there is no
        // message to read from it.
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        RaiseError(kDatabaseError, QStringLiteral("%1 (%2)").arg(why, connectionString_), kSource);
    }
    // Waits up to 5 seconds on a locked file before a step fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    InstallAccessLike(db);
    // db_ and file_ are set only after every check has passed, so a failed Open leaves the object
    // closed.
    db_ = db;
    file_ = file;
}

void AccountingDb::Close() noexcept {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

Recordset AccountingDb::Execute(const QString& accessSql) {
    if (db_ == nullptr)
        RaiseError(kDatabaseError, QStringLiteral("Operation is not allowed when the object is closed."), kSource);
    const QByteArray sql = TranslateAccessSql(accessSql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in the text is prepared; any text after it is not run.
    if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        RaiseError(kDatabaseError, QStringLiteral("%1: %2").arg(why, accessSql), kSource);
    }
    std::vector<QVariantList> rows;
    const int columns = sqlite3_column_count(statement);
    int rc;
    // All rows are read before returning; an error from a step discards the rows gathered so far
    // and raises.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(ColumnValue(statement, c));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        RaiseError(kDatabaseError, QStringLiteral("%1: %2").arg(why, accessSql), kSource);
    }
    sqlite3_finalize(statement);
    return Recordset(std::move(rows));
}

// Reads the row the statement currently stands on, so it is valid only inside the ExecuteEach
// callback.
QString AccountingDb::RowReader::Text(int column) const {
    auto* statement = static_cast<sqlite3_stmt*>(statement_);
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(statement, column);
        // Whole REAL values print without a fraction as in Recordset::Text; others use
        // QString::number's default of 6 significant digits.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    default:
        // INTEGER, TEXT and BLOB all go through sqlite3_column_text, which gives an integer as
        // decimal text.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

void AccountingDb::ExecuteEach(const QString& accessSql, const std::function<void(const RowReader&)>& row) {
    if (db_ == nullptr)
        RaiseError(kDatabaseError, QStringLiteral("Operation is not allowed when the object is closed."), kSource);
    const QByteArray sql = TranslateAccessSql(accessSql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        RaiseError(kDatabaseError, QStringLiteral("%1: %2").arg(why, accessSql), kSource);
    }
    // The guard finalizes the statement on every exit, including an exception from the callback or
    // from RaiseError below.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    const RowReader reader(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row(reader);
    // A step error raises after earlier rows have already been passed to the callback.
    if (rc != SQLITE_DONE)
        RaiseError(kDatabaseError, QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_errmsg(db_)), accessSql), kSource);
}

}  // namespace nv
