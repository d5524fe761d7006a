/*
 * Sorts the search text into one of three kinds and turns it into the matching accounting_sql
 * statement, passing the text on trimmed.
 */
#include "app/accounting/TaxpayerSearch.h"

#include "app/accounting/AccountingStatements.h"

namespace nv {

TaxpayerSearchKind ClassifyTaxpayerSearch(const QString& trimmedText) {
    if (trimmedText.isEmpty())
        return TaxpayerSearchKind::All;
    // Length is checked first: an 11-digit text such as "12345678901" is a name fragment without
    // its characters being looked at.
    if (trimmedText.size() != 10 && trimmedText.size() != 12)
        return TaxpayerSearchKind::NameFragment;
    // Only ASCII '0' to '9' count, so any other character makes it a name fragment.
    for (const QChar c : trimmedText)
        if (c < u'0' || c > u'9')
            return TaxpayerSearchKind::NameFragment;
    return TaxpayerSearchKind::Inn;
}

QString TaxpayerSearchStatement(const QString& text) {
    const QString trimmed = text.trimmed();
    switch (ClassifyTaxpayerSearch(trimmed)) {
    case TaxpayerSearchKind::All:
        return accounting_sql::AllTaxpayers();
    case TaxpayerSearchKind::Inn:
        return accounting_sql::TaxpayersByInn(trimmed);
    case TaxpayerSearchKind::NameFragment:
        break;
    }
    return accounting_sql::TaxpayersByName(trimmed);
}

}  // namespace nv
