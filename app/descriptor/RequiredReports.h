#pragma once
// The reports the tax-risk assessment cannot do without.
//
// inform_make(regime, kppLabel, RequiredReports) reads the descriptor of the
// regime afresh (ProgramFolder() + "descload" + suffix + ".xml") and appends,
// for every format element and every year index whose priority is 2, the
// entry knd + year + note (e.g. "11510062021Декларация по налогу на прибыль"):
// forms other than "1151020" when the taxpayer has a KPP (kppLabel not empty),
// only "1151020" when it has none. A descriptor that does not load, and an
// unexpected error (such as a priority list shorter than years), are shown
// through CurrentUi(); entries appended before an error stay.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

void inform_make(uint8_t regime, const QString& kppLabel, QStringList& RequiredReports);

}  // namespace nv
