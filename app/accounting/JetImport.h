#pragma once
// Copies every user table of an Access (Jet 3 or Jet 4) file into an SQLite
// database, read-only on the Access side, through mdbtools' libmdb.
//
// Tables keep their names and columns their names and order. Column types:
// Yes/No, byte, integer, long integer → INTEGER (0/1 for Yes/No); single,
// double, currency, decimal → REAL; date/time → TEXT "YYYY-MM-DD HH:MM:SS";
// text, memo, replication id → TEXT; OLE object, binary → BLOB. A NULL value
// stays NULL; libmdb cannot tell an empty text from a NULL one, so an empty
// text arrives as NULL too.
//
// Text of a Jet 4 file is Unicode. A Jet 3 file carries text in one code page,
// jet3Charset (the accounting product writes windows-1251).
//
// The copy runs in one transaction of target: on failure nothing is kept and
// an error is raised (source "JetImport") naming the file and the cause.

#include <QString>

struct sqlite3;

namespace nv {

struct JetImportSummary {
    int Tables = 0;
    qint64 Rows = 0;
    int JetVersion = 0;   // 3 or 4 (an Access 2007+ file gives 5 and up)
};

JetImportSummary ImportJetFile(const QString& mdbPath, sqlite3* target,
                               const QString& jet3Charset = QStringLiteral("CP1251"));

// True when path begins like a Jet database file.
bool LooksLikeJetFile(const QString& path);

}  // namespace nv
