/*
 * Copies every user table of an Access (Jet or ACE) file into an SQLite database through libmdb.
 * The file is checked by its header, opened under a mutex after the Jet 3 code page is set, and
 * its table catalog is read. Each table becomes an SQLite table with mapped column types, and its
 * rows are inserted through one prepared statement bound from libmdb's column buffers. All tables
 * go in one transaction, which is rolled back and rethrown on any failure. Failures raise
 * InternalError with the path and a reason; a missing file raises FileNotFound.
 */
#include "app/accounting/JetImport.h"

#include "common/ErrorInfo.h"

#include <QFile>
#include <QMutex>
#include <mdbtools.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace nv {

namespace {

const QString kSource = QStringLiteral("JetImport");

// Marked [[noreturn]] because RaiseError throws, so callers need no code after it.
[[noreturn]] void Fail(const QString& mdbPath, const QString& why) {
    RaiseError(err::InternalError, QStringLiteral("Файл %1 не прочитан: %2").arg(mdbPath, why), kSource);
}

// Any other type, dates included, becomes TEXT; dates arrive as text in the format that
// ImportJetFile sets.
QString SqlType(int columnType) {
    switch (columnType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QStringLiteral("REAL");
    case MDB_OLE:
    case MDB_BINARY:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

QString QuoteName(const QString& name) {
    // Doubles inner double quotes, e.g. a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The deleters free the handle and the table on every exit, including a throw from Fail.
struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
struct Statement {
    sqlite3_stmt* s = nullptr;
    // sqlite3_finalize accepts a null statement, so a failed prepare is also covered.
    ~Statement() { sqlite3_finalize(s); }
};

void Exec(sqlite3* db, const QString& sql, const QString& mdbPath) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copies the SQLite message and frees it before Fail throws; with no message the reason is
        // "SQLite".
        const QString why = QString::fromUtf8(message ? message : "SQLite");
        sqlite3_free(message);
        Fail(mdbPath, why);
    }
}

// libmdb reads the Jet 3 code page from the environment when a file is
// opened; opening is serialised so two imports cannot mix their settings.
QMutex g_openMutex;

void ImportTable(MdbHandle* mdb, MdbCatalogEntry* entry, sqlite3* target, const QString& mdbPath,
                 JetImportSummary& summary) {
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table)
        Fail(mdbPath, QStringLiteral("таблица %1 не читается").arg(QString::fromUtf8(entry->object_name)));
    // Columns must be read and the table rewound before any row is fetched.
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());

    const QString tableName = QString::fromUtf8(entry->object_name);
    const int columnCount = static_cast<int>(table->num_cols);
    QStringList definitions, placeholders;
    std::vector<int> types(columnCount);
    for (int c = 0; c < columnCount; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        types[c] = column->col_type;
        definitions << QuoteName(QString::fromUtf8(column->name)) + u' ' + SqlType(column->col_type);
        placeholders << QStringLiteral("?");
    }
    Exec(target, QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(tableName), definitions.join(u',')), mdbPath);
    // A table without columns is created, but its rows are not read and it is not counted in
    // summary.Tables.
    if (columnCount == 0)
        return;

    // Each column gets a 1 MiB buffer plus one byte, so 20 columns use about 20 MiB while the
    // table is copied.
    const size_t bindSize = 1u << 20;
    mdb_set_bind_size(mdb, bindSize);
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(bindSize + 1));
    std::vector<int> lengths(columnCount);
    for (int c = 0; c < columnCount; ++c)
        mdb_bind_column(table.get(), c + 1, buffers[c].data(), &lengths[c]);

    Statement insert;
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteName(tableName), placeholders.join(u',')).toUtf8();
    if (sqlite3_prepare_v2(target, sql.constData(), -1, &insert.s, nullptr) != SQLITE_OK)
        Fail(mdbPath, QString::fromUtf8(sqlite3_errmsg(target)));

    while (mdb_fetch_row(table.get())) {
        // Reset before each row; every column is bound again, so no value is carried over from the
        // previous row.
        sqlite3_reset(insert.s);
        for (int c = 0; c < columnCount; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            const int index = c + 1;
            if (types[c] == MDB_BOOL) {
                // A Yes/No column has no NULL; libmdb binds "1" or "0".
                sqlite3_bind_int(insert.s, index, buffers[c][0] == '1' ? 1 : 0);
                continue;
            }
            if (types[c] == MDB_OLE) {
                size_t size = 0;
                // The OLE value is read in full only when its bound length is positive. It is
                // freed right after binding, since SQLITE_TRANSIENT makes SQLite copy it.
                void* data = lengths[c] > 0 ? mdb_ole_read_full(mdb, column, &size) : nullptr;
                if (data == nullptr)
                    sqlite3_bind_null(insert.s, index);
                else
                    sqlite3_bind_blob(insert.s, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
                std::free(data);
                continue;
            }
            // A zero length becomes NULL, so an empty text value is stored as NULL.
            if (lengths[c] <= 0) {
                sqlite3_bind_null(insert.s, index);
                continue;
            }
            const char* text = buffers[c].data();
            switch (types[c]) {
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT:
                sqlite3_bind_int64(insert.s, index, std::strtoll(text, nullptr, 10));
                break;
            case MDB_MONEY:
            case MDB_FLOAT:
            case MDB_DOUBLE:
            case MDB_NUMERIC:
                // Copies exactly lengths[c] bytes before parsing, so only the bound value is read.
                sqlite3_bind_double(insert.s, index, QByteArray(text, lengths[c]).toDouble());
                break;
            case MDB_BINARY:
                sqlite3_bind_blob(insert.s, index, text, lengths[c], SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_text(insert.s, index, text, lengths[c], SQLITE_TRANSIENT);
                break;
            }
        }
        if (sqlite3_step(insert.s) != SQLITE_DONE)
            Fail(mdbPath, QString::fromUtf8(sqlite3_errmsg(target)));
        ++summary.Rows;
    }
    ++summary.Tables;
}

}  // namespace

bool LooksLikeJetFile(const QString& path) {
    // Any file that cannot be opened, or whose first 19 bytes do not hold the Jet or ACE header,
    // is not a Jet file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(32);
    return head.size() >= 19 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

JetImportSummary ImportJetFile(const QString& mdbPath, sqlite3* target, const QString& jet3Charset) {
    // The file must exist and look like a Jet file before libmdb opens it.
    if (!QFile::exists(mdbPath))
        RaiseError(err::FileNotFound, QStringLiteral("Файл %1 не найден").arg(mdbPath), kSource);
    if (!LooksLikeJetFile(mdbPath))
        Fail(mdbPath, QStringLiteral("это не база данных Access"));

    std::unique_ptr<MdbHandle, MdbCloser> mdb;
    {
        QMutexLocker lock(&g_openMutex);
        // The variable is set inside the lock, right before the open that reads it.
        qputenv("MDB_JET3_CHARSET", jet3Charset.toLatin1());
        mdb.reset(mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS));
    }
    if (!mdb)
        Fail(mdbPath, QStringLiteral("файл повреждён или недоступен"));
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    // Booleans come as "1" or "0", which the MDB_BOOL case in ImportTable relies on.
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        Fail(mdbPath, QStringLiteral("каталог таблиц не читается"));

    JetImportSummary summary;
    summary.JetVersion = mdb->f->jet_version == MDB_VER_JET3 ? 3 : 3 + static_cast<int>(mdb->f->jet_version);
    Exec(target, QStringLiteral("BEGIN"), mdbPath);
    try {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            // Skips catalog entries that are not tables and tables that libmdb does not report as
            // user tables.
            if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                continue;
            ImportTable(mdb.get(), entry, target, mdbPath, summary);
        }
        Exec(target, QStringLiteral("COMMIT"), mdbPath);
    } catch (...) {
        // The rollback's own result is ignored, and the original exception is rethrown.
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return summary;
}

}  // namespace nv
