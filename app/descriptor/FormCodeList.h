#pragma once
// The form codes of a regime's descriptor as an SQL list for the database
// query: "('1151006','1151006.1','1151020')". "1151006" and "1151001" bring
// their alternative codes along ("1151006.1", "1151001/1"). A descriptor that
// does not load shows the load report and gives "(0)"; one without any form
// code gives "(0)" as well, a list that matches no document.

#include <QString>
#include <cstdint>

namespace nv {

QString FormCodeList(uint8_t regime);

}  // namespace nv
