/*
 * Finds the office lock file beside a document and judges whether it is still live. A lock counts
 * as held unless its profile URL names a local folder that no longer exists.
 */
#include "app/spreadsheet/libreoffice/OfficeDocumentLock.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace nv {

QString OfficeLockFilePath(const QString& path) {
    const QFileInfo info(path);
    // For /docs/a.xlsx this gives /docs/.~lock.a.xlsx#.
    return info.path() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

bool OfficeHoldsDocument(const QString& path) {
    QFile lock(OfficeLockFilePath(path));
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    // ",<user>,<host>,<time>,file:///<profile>;" with "," and ";" inside a
    // field escaped by a backslash.
    const QString content = QString::fromUtf8(lock.read(64 * 1024)).trimmed();
    const qsizetype start = content.indexOf(QStringLiteral(",file://"));
    if (start < 0)
        return true;
    QString url;
    // Starts just after the comma and copies up to the next unescaped ';' or ','. A backslash
    // makes the next character literal.
    for (qsizetype i = start + 1; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == QLatin1Char('\\') && i + 1 < content.size()) {
            url += content[++i];
            continue;
        }
        if (c == QLatin1Char(';') || c == QLatin1Char(','))
            break;
        url += c;
    }
    const QString profile = QUrl(url).toLocalFile();
    // A URL that is not a local file gives an empty path, which counts as held.
    return profile.isEmpty() || QFileInfo(profile).isDir();
}

}  // namespace nv
