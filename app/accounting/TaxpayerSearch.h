#pragma once
// The taxpayer search text and the statement it gives.
//
// The text is trimmed; an empty text lists every taxpayer; a text of 10 or 12
// characters that are all digits is an INN; anything else (11 digits, digits
// with ".", ",", "-", "+" or a blank, letters) is a fragment of a name, looked
// for anywhere in a legal person's short name and in a natural person's
// surname, name and patronymic joined by blanks.
//
// A quote in the text is doubled inside the statement's literal: it is looked
// for as a quote and can neither end the literal nor add to the statement.

#include <QString>

namespace nv {

enum class TaxpayerSearchKind { All, Inn, NameFragment };

TaxpayerSearchKind ClassifyTaxpayerSearch(const QString& trimmedText);

// The statement for the text (trimmed here).
QString TaxpayerSearchStatement(const QString& text);

}  // namespace nv
