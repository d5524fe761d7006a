#pragma once
// The statements the program sends to the accounting database, in the
// accounting product's Access SQL, exactly as the product's database expects
// them (AccountingDb translates them for the engine). One function each.

#include <QString>

namespace nv::accounting_sql {

// Start-up: the reporting periods of 2019–2021, newest first; column 0 the
// text "<year> год <period name>", column 1 time_id.
QString PeriodList();

// The taxpayer search (see TaxpayerSearch.h for the classes of search text).
QString AllTaxpayers();
QString TaxpayersByInn(const QString& inn);
// fragment is inserted with each ' doubled, so that it stays one literal.
QString TaxpayersByName(const QString& fragment);

// The fill from the database.
QString RiskPeriodIds();                                     // time_id of reports 13–16 of 2019–2021
QString StreamPersonAndOffice(const QString& streamId);      // personid, taxofficeid
QString PersonType(const QString& personId);                 // type
QString StreamsOfLegalPerson(const QString& inn);            // every stream of types 1, 2 of the INN
QString BranchPersons();                                     // childpersonid
QString Documents(const QString& branchList, const QString& formCodeList, const QString& periodIdList,
                  const QString& taxpayerIdList);

// ' doubled: the text as the inside of an SQL string literal.
QString QuoteLiteralText(const QString& text);

}  // namespace nv::accounting_sql
