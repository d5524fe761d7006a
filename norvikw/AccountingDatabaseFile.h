#pragma once
// The accounting database as the accounting stand-in writes it: creating an
// empty database, filing report files as documents of their taxpayers, a
// generated demo database, converting a Jet file. nvaccdb is its command line.
//
// Every change runs in one transaction: a refused report, a damaged or locked
// database leaves the file as it was. Failures raise (source "nvaccdb") with a
// text meant for the person at the command line.
//
// Filing a report finds or creates, in this order: the tax office of its
// КодНО (contoratype 1); the legal person (by INN and KPP) or natural person
// (by INN), with its person row (type 2 or 1, displayname "ИНН …, КПП …" or
// "ИНН …"); the person's accounting stream of type 1; the document type of its
// КНД and a template for it (ids from 1000 on; 321 and 773 stay free for the
// product's own); then the document (top_doc_id 0, the period's time_id =
// year * 1000 + report_id) and its stored file.

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace nv::norvikw {

class AccountingDatabaseFile {
public:
    // Creates folder (with parents) and an empty database "norvik.db" in it;
    // raises when one is there already.
    static void Create(const QString& folder);
    // Converts the Jet file into a new "norvik.db" of folder.
    static void ImportJet(const QString& mdbPath, const QString& folder, const QString& jet3Charset);

    // Opens folder/norvik.db for writing; raises when it is missing, damaged
    // or not an accounting database.
    explicit AccountingDatabaseFile(const QString& folder);
    ~AccountingDatabaseFile();
    AccountingDatabaseFile(const AccountingDatabaseFile&) = delete;
    AccountingDatabaseFile& operator=(const AccountingDatabaseFile&) = delete;

    // Files one report; returns the new document_id.
    qint64 AddReport(const QString& reportPath);
    // Files every report or, when one is refused, none; the new document_ids.
    QList<qint64> AddReports(const QStringList& reportPaths);

    // Adds `taxpayers` fictional taxpayers: nine in ten organisations with
    // one document of each sample report (up to ten samples, taken from
    // sampleFiles in order), one in ten natural persons without documents.
    // Names are invented, INNs carry valid check digits. progress(done) is
    // called now and then.
    void AddDemoTaxpayers(int taxpayers, const QStringList& sampleFiles,
                          const std::function<void(int)>& progress = {});

    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString folder_;
};

// An INN with valid check digits: 10 digits (organisation) from a nine-digit
// stem, 12 digits (person) from a ten-digit stem.
QString InnWithCheckDigits(const QString& stem);
bool InnCheckDigitsValid(const QString& inn);

}  // namespace nv::norvikw
