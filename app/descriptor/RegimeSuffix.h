#pragma once
// Regime codes and descriptor file names. Code 0 is the financial analysis
// (plain descriptor), 1 the general regime, 2 the simplified one ("УСН"),
// 3 the imputed-income one ("ЕНВД").

#include <QString>
#include <cstdint>

namespace nv {

// "", "_orn", "_usn", "_envd"; any other code gives "".
QString RegimeSuffix(uint8_t regime);

// "DescLoad" + suffix + ".xml".
QString DescriptorFileName(const QString& regimeSuffix);

}  // namespace nv
