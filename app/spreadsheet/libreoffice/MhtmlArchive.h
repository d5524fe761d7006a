#pragma once
// A single-file web page (MHTML, RFC 2557): one multipart/related MIME message
// whose first part is the HTML page and whose further parts are the files it
// refers to, each under the URL the page refers to it by. Browsers open it as
// the page itself.

#include <QByteArray>
#include <QList>
#include <QString>

namespace nv {

struct MhtmlPart {
    QString contentType;   // "text/html; charset=utf-8", "image/png", ...
    QString location;      // absolute URL of the part (Content-Location)
    QByteArray body;
};

// The MIME message; the first part is the root page. Bodies are base64.
QByteArray BuildMhtml(const QList<MhtmlPart>& parts);

// The archive of an HTML export: htmlFile as the page and every other file of
// its folder (images the export wrote beside it) as parts. Raises a VbError
// when the page cannot be read.
QByteArray MhtmlFromHtmlExport(const QString& htmlFile);

// The content type for a file name by its extension.
QString ContentTypeForFile(const QString& fileName);

}  // namespace nv
