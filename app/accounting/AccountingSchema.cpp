/*
 * Builds an empty accounting database in SQLite. CreateStatements supplies the tables and indexes,
 * and PeriodRowStatements the rows of the report-period tables for a span of years. CreateDatabase
 * runs both lists inside one transaction. ReportIdOfPeriodCode maps a period code to one of the
 * quarter report ids those rows use.
 */
#include "app/accounting/AccountingSchema.h"

#include "common/ErrorInfo.h"

#include <sqlite3.h>

namespace nv::accounting_schema {

// Tables come before indexes, since each CREATE INDEX needs its table to exist.
QStringList CreateStatements() {
    return {
        QStringLiteral("CREATE TABLE legalperson (id INTEGER PRIMARY KEY, shortname TEXT NOT NULL DEFAULT '', "
                       "inn TEXT NOT NULL DEFAULT '', kpp TEXT NOT NULL DEFAULT '', lpcategory INTEGER NOT NULL DEFAULT 1)"),
        QStringLiteral("CREATE TABLE naturalperson (id INTEGER PRIMARY KEY, surname TEXT NOT NULL DEFAULT '', "
                       "name TEXT NOT NULL DEFAULT '', patronymic TEXT NOT NULL DEFAULT '', inn TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE person (id INTEGER PRIMARY KEY, type INTEGER NOT NULL, "
                       "personrealid INTEGER NOT NULL, displayname TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE taxoffice (id INTEGER PRIMARY KEY, code TEXT NOT NULL DEFAULT '', "
                       "contoratype INTEGER NOT NULL DEFAULT 1)"),
        QStringLiteral("CREATE TABLE accstream (id INTEGER PRIMARY KEY, personid INTEGER NOT NULL, "
                       "taxofficeid INTEGER NOT NULL, accstreamtype INTEGER NOT NULL DEFAULT 1)"),
        QStringLiteral("CREATE TABLE branches (parentpersonid INTEGER NOT NULL, childpersonid INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE report_time (report_id INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE time_by_month (time_id INTEGER PRIMARY KEY, report_id INTEGER NOT NULL, "
                       "the_year INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE doc_type_class (doc_type_id INTEGER PRIMARY KEY, knd TEXT NOT NULL UNIQUE)"),
        QStringLiteral("CREATE TABLE doc_templates (template_id INTEGER PRIMARY KEY, doc_type_id INTEGER NOT NULL, "
                       "name TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TABLE doc_registry (document_id INTEGER PRIMARY KEY, template_id INTEGER NOT NULL, "
                       "top_doc_id INTEGER NOT NULL DEFAULT 0, taxpayer_id INTEGER NOT NULL, time_id INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE nv_report (document_id INTEGER PRIMARY KEY, file_name TEXT NOT NULL, "
                       "body BLOB, sample_id INTEGER)"),
        QStringLiteral("CREATE TABLE nv_report_sample (sample_id INTEGER PRIMARY KEY, body BLOB NOT NULL)"),
        QStringLiteral("CREATE INDEX legalperson_inn ON legalperson (inn)"),
        QStringLiteral("CREATE INDEX naturalperson_inn ON naturalperson (inn)"),
        QStringLiteral("CREATE INDEX person_real ON person (personrealid, type)"),
        QStringLiteral("CREATE INDEX accstream_person ON accstream (personid)"),
        QStringLiteral("CREATE INDEX branches_child ON branches (childpersonid)"),
        QStringLiteral("CREATE INDEX doc_registry_taxpayer ON doc_registry (taxpayer_id, time_id)"),
        QStringLiteral("CREATE INDEX doc_registry_top ON doc_registry (top_doc_id)"),
    };
}

// Report ids run 1 to 12 for months, 13 to 16 for quarters and 101 for the year. Each time_id is
// year * 1000 + report id: quarter II of 2020 is 2020014 and the year 2020 is 2020101.
QStringList PeriodRowStatements(int firstYear, int lastYear) {
    static const char16_t* months[] = {u"январь", u"февраль", u"март", u"апрель", u"май", u"июнь",
                                       u"июль", u"август", u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
    static const char16_t* quarters[] = {u"I квартал", u"II квартал", u"III квартал", u"IV квартал"};
    QStringList rows;
    QList<QPair<int, QString>> reports;
    for (int m = 0; m < 12; ++m)
        reports.append({m + 1, QString::fromUtf16(months[m])});
    for (int q = 0; q < 4; ++q)
        reports.append({13 + q, QString::fromUtf16(quarters[q])});
    reports.append({101, QStringLiteral("год")});
    for (const auto& [id, name] : reports)
        rows << QStringLiteral("INSERT OR IGNORE INTO report_time VALUES (%1, '%2')").arg(id).arg(name);
    for (int year = firstYear; year <= lastYear; ++year)
        for (const auto& report : reports)
            rows << QStringLiteral("INSERT OR IGNORE INTO time_by_month VALUES (%1, %2, %3)")
                        .arg(year * 1000 + report.first)
                        .arg(report.first)
                        .arg(year);
    return rows;
}

int ReportIdOfPeriodCode(const QString& periodCode) {
    // toInt gives 0 for empty or non-numeric text, which falls into the case 0 group.
    const int code = periodCode.trimmed().toInt();
    switch (code) {
    // Each group of codes names one quarter, giving report ids 13 to 16: "22" gives 14. Any other
    // code gives 0, which no report_time row uses.
    case 21: case 51: case 1:
        return 13;
    case 22: case 31: case 52: case 2:
        return 14;
    case 23: case 33: case 53: case 3:
        return 15;
    case 24: case 34: case 54: case 4: case 0:
        return 16;
    default:
        return 0;
    }
}

void CreateDatabase(sqlite3* db) {
    // Years 2018 to 2023 give 6 × 17 = 102 time_by_month rows and 17 report_time rows.
    QStringList statements = CreateStatements() + PeriodRowStatements(2018, 2023);
    const auto run = [db](const QString& sql) {
        char* message = nullptr;
        // sqlite3_exec runs every statement in the string; its message is allocated by SQLite and
        // released with sqlite3_free.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString why = QString::fromUtf8(message ? message : "SQLite");
            sqlite3_free(message);
            // A failing statement rolls back what the transaction has done so far before the error
            // is raised.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            RaiseError(err::InternalError, why, QStringLiteral("AccountingSchema"));
        }
    };
    // One transaction means the file gets either the whole schema and period rows or none of them.
    run(QStringLiteral("BEGIN"));
    for (const QString& sql : statements)
        run(sql);
    run(QStringLiteral("COMMIT"));
}

}  // namespace nv::accounting_schema
