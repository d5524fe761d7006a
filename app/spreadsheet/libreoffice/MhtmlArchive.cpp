/*
 * Packs an HTML export into one MHTML message. MhtmlFromHtmlExport reads the page and labels it
 * with the charset its meta element declares. It then adds every readable file in the page's
 * folder, in name order, each typed by its extension. BuildMhtml writes the message headers and
 * one base64 part per entry, keeping list order, so the page is the first part and becomes the
 * root. Each part's Content-Location is the file URL of its absolute path.
 */
#include "app/spreadsheet/libreoffice/MhtmlArchive.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "common/ErrorInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace nv {

namespace {

// Splits the base64 text into lines of 76 characters, the MIME line limit, each ending in CRLF,
// the last one too. A 100-byte body gives 136 characters: a line of 76 and a line of 60. The
// reserve of 136 + 2 + 2 matches those 140 bytes exactly.
QByteArray WrappedBase64(const QByteArray& body) {
    const QByteArray encoded = body.toBase64();
    QByteArray wrapped;
    wrapped.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        wrapped += encoded.mid(i, 76);
        wrapped += "\r\n";
    }
    return wrapped;
}

// The charset the page declares in its meta element, utf-8 when it declares none.
QString DeclaredCharset(const QByteArray& html) {
    static const QRegularExpression meta(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched, read as Latin-1 so that each byte maps to one
    // character whatever the page's real encoding.
    const auto match = meta.match(QString::fromLatin1(html.left(4096)));
    return match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("utf-8");
}

}  // namespace

QString ContentTypeForFile(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("png")) return QStringLiteral("image/png");
    if (ext == QLatin1String("gif")) return QStringLiteral("image/gif");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("svg")) return QStringLiteral("image/svg+xml");
    if (ext == QLatin1String("bmp")) return QStringLiteral("image/bmp");
    if (ext == QLatin1String("css")) return QStringLiteral("text/css");
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return QStringLiteral("text/html");
    return QStringLiteral("application/octet-stream");
}

QByteArray BuildMhtml(const QList<MhtmlPart>& parts) {
    // Base64 text never holds '-', so a boundary that starts with dashes cannot occur inside a
    // part body. The random suffix keeps separate archives apart.
    const QByteArray boundary = "----=_NextPart_NV_Atrevo_" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray out;
    out += "From: <Saved by NV_Atrevo>\r\n";
    // An RFC 2047 encoded word: the UTF-8 subject in base64, so the header itself stays ASCII.
    out += "Subject: =?utf-8?B?" + QByteArrayLiteral("Norvik: Финансовый анализ").toBase64() + "?=\r\n";
    // The C locale gives English day and month names, and the time is taken in UTC, hence the
    // fixed +0000 offset.
    out += "Date: " + QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"" + boundary + "\"\r\n";
    out += "\r\nThis is a multi-part message in MIME format.\r\n";
    for (const MhtmlPart& part : parts) {
        out += "\r\n--" + boundary + "\r\n";
        out += "Content-Type: " + part.contentType.toUtf8() + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Location: " + part.location.toUtf8() + "\r\n\r\n";
        out += WrappedBase64(part.body);
    }
    // The closing delimiter has two dashes after the boundary.
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

QByteArray MhtmlFromHtmlExport(const QString& htmlFile) {
    QFile page(htmlFile);
    if (!page.open(QIODevice::ReadOnly))
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось прочитать страницу ") + htmlFile);
    QList<MhtmlPart> parts;
    const QByteArray html = page.readAll();
    parts.append(MhtmlPart{QStringLiteral("text/html; charset=") + DeclaredCharset(html),
                           QUrl::fromLocalFile(QFileInfo(htmlFile).absoluteFilePath()).toString(QUrl::FullyEncoded),
                           html});
    const QFileInfo pageInfo(htmlFile);
    const QFileInfoList files = pageInfo.absoluteDir().entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // The page is already the first part; skipping it by absolute path keeps it from being
        // added twice.
        if (file.absoluteFilePath() == pageInfo.absoluteFilePath())
            continue;
        QFile resource(file.absoluteFilePath());
        // Unreadable files are left out silently; only an unreadable page raises an error.
        if (!resource.open(QIODevice::ReadOnly))
            continue;
        parts.append(MhtmlPart{ContentTypeForFile(file.fileName()),
                               QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded),
                               resource.readAll()});
    }
    return BuildMhtml(parts);
}

}  // namespace nv
