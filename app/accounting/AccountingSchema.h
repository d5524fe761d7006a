#pragma once
// The accounting database's tables, as the program's statements read them,
// and the accounting stand-in's own table of stored reports. nvaccdb creates
// a database from this; tests build their fixtures on it.
//
//   legalperson    (id, shortname, inn, kpp, lpcategory)
//   naturalperson  (id, surname, name, patronymic, inn)
//   person         (id, type 1 natural / 2 legal, personrealid → legalperson.id
//                   or naturalperson.id, displayname)
//   taxoffice      (id, code, contoratype 1 = a tax office)
//   accstream      (id, personid, taxofficeid, accstreamtype)
//   branches       (parentpersonid, childpersonid)   person ids
//   report_time    (report_id, name)    1–12 months, 13–16 quarters, 101 year
//   time_by_month  (time_id, report_id, the_year)
//   doc_type_class (doc_type_id, knd)
//   doc_templates  (template_id, doc_type_id, name)
//   doc_registry   (document_id, template_id, top_doc_id 0 or the master's
//                   document_id, taxpayer_id → accstream.id, time_id)
//   nv_report      (document_id, file_name, body, sample_id)   the stand-in's
//                   own: the report file as it was filed, bytes unchanged; a
//                   document whose body is NULL is its sample's body with the
//                   taxpayer filled in (demo databases share a few samples)
//   nv_report_sample (sample_id, body)   a report with %%NAME%%, %%INN%%,
//                   %%KPP%% and %%INNKPP%% in place of its taxpayer
//
// time_id of a period is the_year * 1000 + report_id, so the newest period
// has the largest id.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace nv::accounting_schema {

// CREATE TABLE and CREATE INDEX statements, in order.
QStringList CreateStatements();

// Rows of report_time and time_by_month for the years first..last.
QStringList PeriodRowStatements(int firstYear, int lastYear);

// The report_id of a tax-report period code ("21" first quarter, "31" half
// year, "34" or "0" year ...); 0 when the code names no known period.
int ReportIdOfPeriodCode(const QString& periodCode);

// Runs CreateStatements and PeriodRowStatements(2018, 2023) on db, in one
// transaction; raises (source "AccountingSchema") on failure.
void CreateDatabase(sqlite3* db);

}  // namespace nv::accounting_schema
