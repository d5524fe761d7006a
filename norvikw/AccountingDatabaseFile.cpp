/*
 * Stores tax-report files in the accounting SQLite database, the folder's norvik.db, and can
 * create that database, import it from a Jet file, or fill it with generated demo taxpayers. A
 * report is read and parsed before a write transaction starts. Inside it, helper lookups find the
 * tax office, person, account stream, document template and period rows, or add them when missing.
 * A doc_registry row and an nv_report row holding the file's bytes are then added. Demo documents
 * point at shared sample bodies in which the taxpayer is replaced by placeholders. Every failure
 * is raised through RaiseError as an internal error from the source nvaccdb.
 */
#include "norvikw/AccountingDatabaseFile.h"

#include "app/accounting/AccountingSchema.h"
#include "app/accounting/JetImport.h"
#include "common/ErrorInfo.h"
#include "common/TextCodec.h"
#include "common/XmlDom.h"
#include "norvikw/ReportHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sqlite3.h>

namespace nv::norvikw {

namespace {

const QString kSource = QStringLiteral("nvaccdb");

// Marked noreturn, so callers write no code after a failure.
[[noreturn]] void Fail(const QString& text) { RaiseError(err::InternalError, text, kSource); }

// One prepared statement: bind by position (QVariant), step, read columns.
class Sql {
public:
    // A statement that does not prepare (for instance, a table or column missing from the schema)
    // fails here, so every Sql object that exists holds a prepared statement.
    Sql(sqlite3* db, const char* text) : db_(db) {
        if (sqlite3_prepare_v2(db, text, -1, &s_, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("база данных не подходит: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
    ~Sql() { sqlite3_finalize(s_); }
    // Resets the statement first, so one prepared statement can be rebound and run again, as the
    // demo loop does. An invalid QVariant binds NULL, a QByteArray binds a blob, Int and LongLong
    // bind an integer, and anything else binds its toString() as UTF-8 text. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, which is needed because the local QByteArray dies at the end of
    // its branch.
    Sql& Bind(const QVariantList& values) {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        int i = 1;
        for (const QVariant& v : values) {
            if (!v.isValid())
                sqlite3_bind_null(s_, i);
            else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                sqlite3_bind_blob(s_, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s_, i, v.toLongLong());
            else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(s_, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            ++i;
        }
        return *this;
    }
    // Returns true while a result row is available and false once the statement is done; any other
    // step result raises the text from Why().
    bool Row() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail(Why());
        return false;
    }
    void Run() { Row(); }
    qint64 Int(int c) const { return sqlite3_column_int64(s_, c); }
    // A busy or locked database becomes a message telling the user that another program holds the
    // lock and to retry later; any other error keeps SQLite's own message.
    QString Why() const {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return QStringLiteral("база данных занята другой программой (заблокирована); повторите позже");
        return QString::fromUtf8(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

// Uses the same busy and locked mapping as Sql::Why. The SQLite message is freed before Fail,
// because Fail never returns.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const int code = sqlite3_errcode(db);
        QString why = QString::fromUtf8(message ? message : "SQLite");
        sqlite3_free(message);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            why = QStringLiteral("база данных занята другой программой (заблокирована); повторите позже");
        Fail(why);
    }
}

// Runs body inside BEGIN IMMEDIATE … COMMIT; rolls back on any failure.
template <typename Body>
auto InTransaction(sqlite3* db, Body body) {
    // BEGIN IMMEDIATE takes the write lock at the start. A lock conflict therefore fails here,
    // after the two-second busy timeout, and not halfway through the body.
    Exec(db, "BEGIN IMMEDIATE");
    try {
        auto result = body();
        Exec(db, "COMMIT");
        return result;
    } catch (...) {
        // A failing COMMIT also lands here, since Exec throws inside the try. The rollback's own
        // result is ignored so that the first error is the one rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Returns the first column of the first row that `find` yields for `key`. Otherwise it runs
// `insert` with `values` and returns the new row's rowid. Key and values are bound separately, so
// the insert can fill more columns than the lookup tests.
qint64 FindOrInsert(sqlite3* db, const char* find, const QVariantList& key, const char* insert,
                    const QVariantList& values) {
    Sql lookup(db, find);
    if (lookup.Bind(key).Row())
        return lookup.Int(0);
    Sql add(db, insert);
    add.Bind(values).Run();
    return sqlite3_last_insert_rowid(db);
}

// Legal selects which fields count: Name, Inn and Kpp for an organisation, or Surname, FirstName,
// Patronymic and Inn for a natural person.
struct Taxpayer {
    bool Legal = true;
    QString Name, Inn, Kpp, Surname, FirstName, Patronymic;
};

// The stream of the taxpayer's person at the tax office; every row is made when missing.
qint64 StreamOf(sqlite3* db, const Taxpayer& t, const QString& taxOfficeCode) {
    // The chain runs through a tax office of contoratype 1 by code, the legal or natural person by
    // INN (and KPP), its person row (type 2 legal, 1 natural), then its account stream of type 1.
    // An existing stream is matched by person alone, so the office is used only when a stream is
    // created.
    const qint64 office = FindOrInsert(db, "SELECT id FROM taxoffice WHERE code=? AND contoratype=1", {taxOfficeCode},
                                       "INSERT INTO taxoffice (code, contoratype) VALUES (?, 1)", {taxOfficeCode});
    qint64 realId, personId;
    if (t.Legal) {
        realId = FindOrInsert(db, "SELECT id FROM legalperson WHERE inn=? AND kpp=?", {t.Inn, t.Kpp},
                              "INSERT INTO legalperson (shortname, inn, kpp, lpcategory) VALUES (?, ?, ?, 1)",
                              {t.Name, t.Inn, t.Kpp});
        // The display name reads, for example, "ИНН 7701234567, КПП 770101001".
        personId = FindOrInsert(db, "SELECT id FROM person WHERE type=2 AND personrealid=?", {realId},
                                "INSERT INTO person (type, personrealid, displayname) VALUES (2, ?, ?)",
                                {realId, QStringLiteral("ИНН %1, КПП %2").arg(t.Inn, t.Kpp)});
    } else {
        realId = FindOrInsert(db, "SELECT id FROM naturalperson WHERE inn=?", {t.Inn},
                              "INSERT INTO naturalperson (surname, name, patronymic, inn) VALUES (?, ?, ?, ?)",
                              {t.Surname, t.FirstName, t.Patronymic, t.Inn});
        personId = FindOrInsert(db, "SELECT id FROM person WHERE type=1 AND personrealid=?", {realId},
                                "INSERT INTO person (type, personrealid, displayname) VALUES (1, ?, ?)",
                                {realId, QStringLiteral("ИНН %1").arg(t.Inn)});
    }
    // When a person has several type-1 streams, ORDER BY id picks the oldest.
    return FindOrInsert(db, "SELECT id FROM accstream WHERE personid=? AND accstreamtype=1 ORDER BY id", {personId},
                        "INSERT INTO accstream (personid, taxofficeid, accstreamtype) VALUES (?, ?, 1)",
                        {personId, office});
}

// The document type is found or added by knd, then the first template of that type is used. A new
// template id is one past the current maximum but never below 1000: an empty table gives 1000, a
// maximum of 1005 gives 1006, and a maximum of 12 gives 1000.
qint64 TemplateOf(sqlite3* db, const QString& knd) {
    const qint64 type = FindOrInsert(db, "SELECT doc_type_id FROM doc_type_class WHERE knd=?", {knd},
                                     "INSERT INTO doc_type_class (knd) VALUES (?)", {knd});
    Sql lookup(db, "SELECT template_id FROM doc_templates WHERE doc_type_id=? ORDER BY template_id");
    if (lookup.Bind({type}).Row())
        return lookup.Int(0);
    Sql next(db, "SELECT max(1000, coalesce(max(template_id), 0) + 1) FROM doc_templates");
    next.Row();
    const qint64 id = next.Int(0);
    Sql add(db, "INSERT INTO doc_templates (template_id, doc_type_id, name) VALUES (?, ?, ?)");
    add.Bind({id, type, QStringLiteral("КНД ") + knd}).Run();
    return id;
}

// time_id packs the year and the report id: year 2021 with report id 3 gives 2021003. INSERT OR
// IGNORE leaves an existing row for that id as it is. A period code with no report id (0) fails
// instead.
qint64 TimeIdOf(sqlite3* db, const ReportHeader& h) {
    const int reportId = accounting_schema::ReportIdOfPeriodCode(h.PeriodCode);
    if (reportId == 0)
        Fail(QStringLiteral("неизвестный код периода \"%1\"").arg(h.PeriodCode));
    const qint64 timeId = static_cast<qint64>(h.Year) * 1000 + reportId;
    Sql add(db, "INSERT OR IGNORE INTO time_by_month (time_id, report_id, the_year) VALUES (?, ?, ?)");
    add.Bind({timeId, reportId, h.Year}).Run();
    return timeId;
}

// Fails with the path plus the parser's line and reason when the bytes are not XML, or with
// ReadReportHeader's reason when the XML is not a recognised tax report.
ReportHeader ParseReport(const QByteArray& bytes, const QString& path) {
    XmlParseError error;
    const XmlDocumentRef doc = XmlDocument::LoadBytes(bytes, &error);
    if (!doc)
        Fail(QStringLiteral("%1: не XML (строка %2: %3)").arg(path).arg(error.Line).arg(error.Reason));
    QString why;
    const std::optional<ReportHeader> header = ReadReportHeader(doc, why);
    if (!header)
        Fail(QStringLiteral("%1: не налоговая отчетность: %2").arg(path, why));
    return *header;
}

// A failed open can still hand back a handle, which must be closed. A null handle means SQLite
// could not allocate one. The busy timeout keeps retrying a locked database for up to 2000 ms
// before reporting it busy.
sqlite3* OpenFile(const QString& file, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        Fail(QStringLiteral("%1: %2").arg(file, why));
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

QString DatabaseFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("norvik.db")); }

// ----- the demo -----

const char16_t* kOrgKinds[] = {u"ООО", u"АО", u"ПАО", u"ООО", u"ЗАО"};
const char16_t* kWords1[] = {u"Северный", u"Волжский", u"Уральский", u"Балтийский", u"Сибирский", u"Южный",
                             u"Приокский", u"Донской", u"Камский", u"Невский", u"Алтайский", u"Енисейский"};
const char16_t* kWords2[] = {u"завод", u"комбинат", u"торговый дом", u"терминал", u"холдинг", u"механический цех",
                             u"хлебозавод", u"стройтрест", u"порт", u"элеватор", u"лесхоз", u"агрокомплекс"};
const char16_t* kSurnames[] = {u"Васильев", u"Кузнецов", u"Морозов", u"Соколов", u"Лебедев", u"Козлов",
                               u"Новиков", u"Орлов", u"Зайцев", u"Павлов"};
const char16_t* kNames[] = {u"Андрей", u"Борис", u"Виктор", u"Глеб", u"Денис", u"Егор", u"Илья", u"Кирилл"};
const char16_t* kPatronymics[] = {u"Андреевич", u"Борисович", u"Викторович", u"Олегович", u"Петрович",
                                  u"Сергеевич"};

// Indexes by n modulo the list's size: with five kinds, n = 7 picks index 2. ООО appears twice in
// kOrgKinds, so it comes up about twice as often.
template <size_t N>
QString Pick(const char16_t* (&words)[N], quint32 n) {
    return QString::fromUtf16(words[n % N]);
}

// The sample with its taxpayer replaced by placeholders.
QByteArray SampleBody(const QByteArray& bytes, const ReportHeader& h) {
    // The sample must decode and re-encode as windows-1251. The values of the НаимОрг, ИННЮЛ and
    // КПП attributes become placeholders.
    QString text;
    if (!DecodeText(bytes, "windows-1251", text))
        Fail(QStringLiteral("образец не в кодировке windows-1251"));
    const auto replaceAttribute = [&text](const QString& name, const QString& placeholder) {
        text.replace(QRegularExpression(name + QStringLiteral("=\"[^\"]*\"")), name + QStringLiteral("=\"") + placeholder + u'"');
    };
    replaceAttribute(QStringLiteral("НаимОрг"), QStringLiteral("%%NAME%%"));
    replaceAttribute(QStringLiteral("ИННЮЛ"), QStringLiteral("%%INN%%"));
    replaceAttribute(QStringLiteral("КПП"), QStringLiteral("%%KPP%%"));
    // The INN and KPP written together, as they appear in a report's file name, get one
    // placeholder of their own.
    text.replace(h.Inn + h.Kpp, QStringLiteral("%%INNKPP%%"));
    QByteArray out;
    if (!EncodeText(text, "windows-1251", out))
        Fail(QStringLiteral("образец не в кодировке windows-1251"));
    return out;
}

}  // namespace

// A 9-digit stem gets one check digit, giving a 10-digit INN; a 10-digit stem gets two, giving 12
// digits, and the second digit is computed over the first eleven. Each check digit is the weighted
// sum mod 11 mod 10. For stem 770123456 the sum is 176, 176 mod 11 is 0, and the INN is
// 7701234560. The stem must consist of digits.
QString InnWithCheckDigits(const QString& stem) {
    const auto check = [&](const std::initializer_list<int>& weights, const QString& digits) {
        int sum = 0, i = 0;
        for (int w : weights)
            sum += w * digits.at(i++).digitValue();
        return QString::number(sum % 11 % 10);
    };
    if (stem.size() == 9)
        return stem + check({2, 4, 10, 3, 5, 9, 4, 6, 8}, stem);
    QString inn = stem + check({7, 2, 4, 10, 3, 5, 9, 4, 6, 8}, stem);
    return inn + check({3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}, inn);
}

// Only all-digit texts of length 10 or 12 pass, and only if recomputing the check digits from
// their stem reproduces them; empty text and every other length give false.
bool InnCheckDigitsValid(const QString& inn) {
    for (const QChar c : inn)
        if (!c.isDigit())
            return false;
    if (inn.size() == 10)
        return InnWithCheckDigits(inn.left(9)) == inn;
    if (inn.size() == 12)
        return InnWithCheckDigits(inn.left(10)) == inn;
    return false;
}

// If the schema fails, the half-made file is closed and deleted, so a later Create does not stop
// on "already exists".
void AccountingDatabaseFile::Create(const QString& folder) {
    const QString file = DatabaseFile(folder);
    if (QFileInfo::exists(file))
        Fail(QStringLiteral("%1 уже существует").arg(file));
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("папка %1 не создана").arg(folder));
    sqlite3* db = OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        accounting_schema::CreateDatabase(db);
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(file);
        throw;
    }
    sqlite3_close(db);
}

// The import writes into a .part file and renames it only after success, so norvik.db appears only
// complete. A stale .part from an earlier attempt is removed first, and the .part is removed again
// if the rename fails.
void AccountingDatabaseFile::ImportJet(const QString& mdbPath, const QString& folder, const QString& jet3Charset) {
    const QString file = DatabaseFile(folder);
    if (QFileInfo::exists(file))
        Fail(QStringLiteral("%1 уже существует").arg(file));
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("папка %1 не создана").arg(folder));
    const QString scratch = file + QStringLiteral(".part");
    QFile::remove(scratch);
    sqlite3* db = OpenFile(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        ImportJetFile(mdbPath, db, jet3Charset);
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(scratch);
        throw;
    }
    sqlite3_close(db);
    if (!QFile::rename(scratch, file)) {
        QFile::remove(scratch);
        Fail(QStringLiteral("%1 не создан").arg(file));
    }
}

// The probe prepares a zero-row select of nv_report's two columns, so a file that lacks them, or
// is not a database, is refused. A throwing constructor runs no destructor, so the handle is
// closed and nulled here before each Fail.
AccountingDatabaseFile::AccountingDatabaseFile(const QString& folder) : folder_(folder) {
    const QString file = DatabaseFile(folder);
    if (!QFileInfo(file).isFile())
        Fail(QStringLiteral("%1 не найден (создайте базу командой nvaccdb create)").arg(file));
    db_ = OpenFile(file, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* probe = nullptr;
    const int rc = sqlite3_prepare_v2(db_, "SELECT document_id, sample_id FROM nv_report LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            sqlite3_close(db_);
            db_ = nullptr;
            Fail(QStringLiteral("%1: база данных занята другой программой (заблокирована); повторите позже").arg(file));
        }
        const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        Fail(QStringLiteral("%1 не база данных учета (%2)").arg(file, why));
    }
}

AccountingDatabaseFile::~AccountingDatabaseFile() { sqlite3_close(db_); }

// One report goes through the batch path, and its single id is returned.
qint64 AccountingDatabaseFile::AddReport(const QString& reportPath) { return AddReports({reportPath}).front(); }

QList<qint64> AccountingDatabaseFile::AddReports(const QStringList& reportPaths) {
    // Every file is read and checked before the database is touched.
    QList<QPair<QByteArray, ReportHeader>> reports;
    for (const QString& path : reportPaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("%1: файл не читается").arg(path));
        const QByteArray bytes = file.readAll();
        reports.append({bytes, ParseReport(bytes, path)});
    }
    // All reports share one transaction. A failure at any report, such as an unknown period code,
    // rolls back the ones before it as well. Ids come back in the order of reportPaths.
    return InTransaction(db_, [&] {
        QList<qint64> ids;
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const QByteArray& bytes = reports[i].first;
            const ReportHeader& h = reports[i].second;
            Taxpayer t;
            t.Legal = h.Legal;
            t.Name = h.OrgName;
            t.Inn = h.Inn;
            t.Kpp = h.Kpp;
            t.Surname = h.Surname;
            t.FirstName = h.Name;
            t.Patronymic = h.Patronymic;
            const qint64 stream = StreamOf(db_, t, h.TaxOffice);
            const qint64 templ = TemplateOf(db_, h.Knd);
            const qint64 timeId = TimeIdOf(db_, h);
            // The registry row's rowid becomes the document id. nv_report stores the file name
            // without its folder and the raw bytes as a blob.
            Sql doc(db_, "INSERT INTO doc_registry (template_id, top_doc_id, taxpayer_id, time_id) VALUES (?, 0, ?, ?)");
            doc.Bind({templ, stream, timeId}).Run();
            const qint64 id = sqlite3_last_insert_rowid(db_);
            Sql body(db_, "INSERT INTO nv_report (document_id, file_name, body) VALUES (?, ?, ?)");
            body.Bind({id, QFileInfo(reportPaths[i]).fileName(), bytes}).Run();
            ids.append(id);
        }
        return ids;
    });
}

// The whole demo, samples included, is written in one transaction, so a failure leaves the
// database as it was.
void AccountingDatabaseFile::AddDemoTaxpayers(int taxpayers, const QStringList& sampleFiles,
                                              const std::function<void(int)>& progress) {
    struct Sample {
        qint64 Id;
        QString FileName;
        QString Knd;
        ReportHeader Header;
    };
    InTransaction(db_, [&] {
        std::vector<Sample> samples;
        for (const QString& path : sampleFiles) {
            // At most ten samples are kept. Natural-person samples are skipped and do not count
            // toward the ten.
            if (samples.size() >= 10)
                break;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                Fail(QStringLiteral("%1: файл не читается").arg(path));
            const QByteArray bytes = file.readAll();
            const ReportHeader h = ParseReport(bytes, path);
            if (!h.Legal)
                continue;
            // Each sample body is stored once; the demo documents refer to it through sample_id
            // and carry no body of their own.
            Sql add(db_, "INSERT INTO nv_report_sample (body) VALUES (?)");
            add.Bind({SampleBody(bytes, h)}).Run();
            QString name = QFileInfo(path).fileName();
            name.replace(h.Inn + h.Kpp, QStringLiteral("%%INNKPP%%"));
            samples.push_back({sqlite3_last_insert_rowid(db_), name, h.Knd, h});
        }
        // Failing here also rolls back the sample rows already inserted.
        if (samples.empty())
            Fail(QStringLiteral("нет ни одного образца отчетности организации"));
        // Templates and time ids are resolved once per sample and reused for every taxpayer.
        std::vector<qint64> templates, timeIds;
        for (const Sample& s : samples) {
            templates.push_back(TemplateOf(db_, s.Knd));
            timeIds.push_back(TimeIdOf(db_, s.Header));
        }
        // Numbering starts after the current count of person rows, so a second demo run continues
        // with fresh numbers.
        Sql maxInn(db_, "SELECT count(*) FROM person");
        maxInn.Row();
        const qint64 firstNumber = maxInn.Int(0) + 1;

        // Both statements are prepared once and rebound on each pass.
        Sql doc(db_, "INSERT INTO doc_registry (template_id, top_doc_id, taxpayer_id, time_id) VALUES (?, 0, ?, ?)");
        Sql report(db_, "INSERT INTO nv_report (document_id, file_name, sample_id) VALUES (?, ?, ?)");
        // The fixed seed makes every run generate the same regions and names.
        QRandomGenerator random(20211231);
        for (int i = 0; i < taxpayers; ++i) {
            const qint64 number = firstNumber + i;
            Taxpayer t;
            // Every tenth taxpayer (i = 9, 19, …) is a natural person and gets a stream but no
            // documents.
            t.Legal = i % 10 != 9;
            const quint32 r = random.generate();
            // The region is two digits from 50 to 89.
            const QString region = QStringLiteral("%1").arg(50 + static_cast<int>(r % 40), 2, 10, QLatin1Char('0'));
            if (t.Legal) {
                // The region plus the number mod 10,000,000 in seven digits makes a 9-digit stem.
                // Region 77 and number 42 give stem 770000042. Past ten million the numbers wrap,
                // and a repeated INN and KPP resolve to the existing person. The KPP is the INN's
                // first four digits followed by 01001.
                t.Inn = InnWithCheckDigits(region + QStringLiteral("%1").arg(number % 10000000, 7, 10, QLatin1Char('0')));
                t.Kpp = t.Inn.left(4) + QStringLiteral("01001");
                // Different bits of r (shifted by 0, 4 and 8) choose the kind and the two words,
                // giving a name such as "ООО «Северный завод № 42»".
                t.Name = QStringLiteral("%1 «%2 %3 № %4»")
                             .arg(Pick(kOrgKinds, r), Pick(kWords1, r >> 4), Pick(kWords2, r >> 8))
                             .arg(number);
            } else {
                // Eight digits after the region make the 10-digit stem of a 12-digit personal INN.
                t.Inn = InnWithCheckDigits(region + QStringLiteral("%1").arg(number % 100000000, 8, 10, QLatin1Char('0')));
                t.Surname = Pick(kSurnames, r);
                t.FirstName = Pick(kNames, r >> 4);
                t.Patronymic = Pick(kPatronymics, r >> 8);
            }
            // The tax office code is the INN's first four digits.
            const qint64 stream = StreamOf(db_, t, t.Inn.left(4));
            if (t.Legal) {
                for (size_t s = 0; s < samples.size(); ++s) {
                    doc.Bind({templates[s], stream, timeIds[s]}).Run();
                    const qint64 id = sqlite3_last_insert_rowid(db_);
                    report.Bind({id, samples[s].FileName, samples[s].Id}).Run();
                }
            }
            // Progress is reported every thousand taxpayers, and not at the end unless the count
            // is a multiple of 1000.
            if (progress && (i + 1) % 1000 == 0)
                progress(i + 1);
        }
        // InTransaction returns the body's result, so the body needs a value to return.
        return 0;
    });
}

}  // namespace nv::norvikw
