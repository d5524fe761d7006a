/*
 * Folder part of a path: "a\b/c.txt" gives "a/b/", and "c.txt" gives "./".
 */
#include "common/PublicLib.h"

namespace nv::mPublicLib {

QString GetFolderPart(const QString& path) {
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = slashed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("./") : slashed.left(slash + 1);
}

}  // namespace nv::mPublicLib
