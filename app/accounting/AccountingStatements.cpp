/*
 * Builds the Access-SQL statement texts sent to the accounting database, mostly by joining fixed
 * pieces with caller-supplied values. The taxpayer searches share one layout: kLegalHead, a
 * legal-person condition ending in "and ", kLegalTail, a natural-person condition ending in "and
 * ", then kNaturalTail. The legal and natural halves are joined by Union All and give eight
 * columns: name, person-kind id, '1' or '2', displayname, person id, stream id, INN and KPP (empty
 * for natural persons). Only text the user can type is quoted through QuoteLiteralText; the id and
 * list arguments are inserted as they are.
 */
#include "app/accounting/AccountingStatements.h"

namespace nv::accounting_sql {

namespace {

// The legal-person half and the natural-person half of the taxpayer search
// share their tails; the pieces are those of the accounting product's search.
const QString kLegalHead = QStringLiteral(
    "select lp.shortname as t,lp.id,'2',displayname,ps.id,am.id,lp.inn,lp.Kpp from legalperson lp,person ps,accstream am Where ps.id not in (select childpersonid from branches) and ");
// Starts with the join conditions that finish the legal half and ends with "Where ", so the
// natural-person condition, or none at all, comes next.
const QString kLegalTail = QStringLiteral(
    "lp.id = ps.personrealid and type=2 and lp.lpcategory in (1,6) and am.personid = ps.id and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype in (1) order by lp.shortname Union All select (Surname+' '+[Name]+' '+Patronymic) as t,np.id,'1',displayname,ps.id,am.id,np.inn,'' from naturalperson np,person ps,accstream am Where ");
const QString kNaturalTail = QStringLiteral(
    "np.id = ps.personrealid and am.personid = ps.id and type=1 and am.taxofficeid in (select id from taxoffice where contoratype=1) and am.accstreamtype = 1 order by t");

}  // namespace

// Doubles each single quote so the text can sit between quotes as one literal, e.g. O'Neil becomes
// O''Neil.
QString QuoteLiteralText(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return quoted;
}

QString PeriodList() {
    // Leaves out report_ids 1–12 (months), 17–24 and 101 (year), so quarters 13–16 remain among
    // the rows returned.
    return QStringLiteral(
        "SELECT the_year & ' год ' & name, time_id FROM time_by_month, report_time WHERE time_by_month.REPORT_ID = report_time.report_id and the_year>=2019 and the_year<=2021 and report_time.report_id not in (1,2,3,4,5,6,7,8,9,10,11,12,17,18,19,20,21,22,23,24,101) ORDER BY time_by_month.TIME_ID DESC");
}

QString AllTaxpayers() {
    // Adds no natural-person condition, so kNaturalTail's conditions directly follow the "Where "
    // that ends kLegalTail.
    return kLegalHead + QStringLiteral("lp.kpp<>'' and ") + kLegalTail + kNaturalTail;
}

QString TaxpayersByInn(const QString& inn) {
    // Pieces A, T, B, T, C.
    const QString t = QuoteLiteralText(inn);
    return kLegalHead + QStringLiteral("lp.kpp<>'' and lp.inn='") + t + QStringLiteral("' and ") + kLegalTail +
           QStringLiteral("np.inn='") + t + QStringLiteral("' and ") + kNaturalTail;
}

QString TaxpayersByName(const QString& fragment) {
    // Pieces D, T, E, T, F.
    const QString t = QuoteLiteralText(fragment);
    return kLegalHead + QStringLiteral("lp.shortname like '%") + t + QStringLiteral("%' and lp.kpp<>'' and ") +
           kLegalTail + QStringLiteral("(Surname+' '+[Name]+' '+Patronymic) like '%") + t +
           QStringLiteral("%' and ") + kNaturalTail;
}

QString RiskPeriodIds() {
    // Gives twelve ids, four quarters in each of the years 2019, 2020 and 2021.
    return QStringLiteral("select time_id from time_by_month where report_id in (13,14,15,16) and the_year>=") +
           QStringLiteral("2019") + QStringLiteral(" and the_year<=") + QStringLiteral("2021");
}

QString StreamPersonAndOffice(const QString& streamId) {
    return QStringLiteral("select personid,taxofficeid from accstream where id=") + streamId;
}

QString PersonType(const QString& personId) {
    return QStringLiteral("select type from person where id=") + personId;
}

QString StreamsOfLegalPerson(const QString& inn) {
    return QStringLiteral(
               "select id from accstream where accstreamtype in (1,2) and personid in (select id from person where type=2 and PersonRealId in (select id from legalperson where inn='") +
           QuoteLiteralText(inn) + QStringLiteral("'))");
}

QString BranchPersons() { return QStringLiteral("select childpersonid from branches"); }

QString Documents(const QString& branchList, const QString& formCodeList, const QString& periodIdList,
                  const QString& taxpayerIdList) {
    // Takes only rows with top_doc_id 0. A template 773 document counts only when the person of
    // its stream is not in branchList. formCodeList goes straight after "knd in ", so it must
    // carry its own parentheses. The three other arguments are comma lists placed inside "(...)".
    return QStringLiteral(
               "select document_id,template_id from doc_registry where top_doc_id=0 and (template_id<>773 or (template_id=773 and ((select personid from accstream where id=taxpayer_id) not in (") +
           branchList +
           QStringLiteral(")))) and (template_id=321 or template_id in (select template_id from doc_templates where doc_type_id in (select doc_type_id from doc_type_class where knd in ") +
           formCodeList + QStringLiteral("))) and time_id in (") + periodIdList + QStringLiteral(") and taxpayer_id in (") +
           taxpayerIdList + QStringLiteral(")");
}

}  // namespace nv::accounting_sql
