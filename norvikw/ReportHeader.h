#pragma once
// What the accounting stand-in reads from a tax report to file it: the form,
// the period, the taxpayer and the tax office. A file that is not a tax report
// of the exchange format (root "Файл" with a "Документ" carrying "КНД") is
// refused with the reason.

#include "common/XmlDom.h"

#include <QString>
#include <optional>

namespace nv::norvikw {

struct ReportHeader {
    QString FileId;         // Файл/@ИдФайл
    QString Knd;            // Документ/@КНД
    QString PeriodCode;     // Документ/@Период
    int Year = 0;           // Документ/@ОтчетГод
    QString Correction;     // Документ/@НомКорр
    QString TaxOffice;      // Документ/@КодНО
    bool Legal = true;      // НПЮЛ (organisation) or НПФЛ (natural person)
    QString OrgName;        // НПЮЛ/@НаимОрг
    QString Inn;            // ИННЮЛ or ИННФЛ
    QString Kpp;            // КПП ("" for a person)
    QString Surname, Name, Patronymic;   // НПФЛ/ФИО
};

// The header, or nothing with why filled in.
std::optional<ReportHeader> ReadReportHeader(const XmlDocumentRef& report, QString& why);

}  // namespace nv::norvikw
