/*
 * Maps regime codes to descriptor suffixes and builds the descriptor file names from them.
 */
#include "app/descriptor/RegimeSuffix.h"

namespace nv {

QString RegimeSuffix(uint8_t regime) {
    switch (regime) {
    case 1: return QStringLiteral("_orn");
    case 2: return QStringLiteral("_usn");
    case 3: return QStringLiteral("_envd");
    // Code 0 and any unknown code both give the plain descriptor's empty suffix.
    default: return {};
    }
}

QString DescriptorFileName(const QString& regimeSuffix) {
    return QStringLiteral("DescLoad") + regimeSuffix + QStringLiteral(".xml");
}

}  // namespace nv
