/*
 * Checks MhtmlFromHtmlExport: the test writes an HTML page and a PNG file beside it, packs them,
 * and reads the result back with ParseMultipart. The top header must declare a multipart/related
 * message of type text/html. The page must come first and the image second, each with its own
 * content type and a body identical to what was written. The image's Content-Location must equal
 * the page's location resolved against the relative reference the page uses.
 */
#include "app/spreadsheet/libreoffice/MhtmlArchive.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

using namespace nv;

namespace {

struct ParsedPart {
    QMap<QString, QString> headers;
    QByteArray body;
};

// A small MIME reader: enough to check what a browser relies on.
QList<ParsedPart> ParseMultipart(const QByteArray& message, QString* topType) {
    const qsizetype headerEnd = message.indexOf("\r\n\r\n");
    const QString header = QString::fromUtf8(message.left(headerEnd));
    *topType = header;
    const auto boundary = QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\"")).match(header).captured(1);
    QList<ParsedPart> parts;
    const QByteArray delimiter = "\r\n--" + boundary.toUtf8();
    const QList<QByteArray> chunks = message.split('\n');
    Q_UNUSED(chunks);
    qsizetype pos = message.indexOf(delimiter);
    while (pos >= 0) {
        const qsizetype start = pos + delimiter.size();
        if (message.mid(start, 2) == "--")
            break;
        const qsizetype next = message.indexOf(delimiter, start);
        // Skips the CRLF that ends the delimiter line; the part then runs up to the next
        // delimiter.
        const QByteArray chunk = message.mid(start + 2, next - start - 2);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        ParsedPart part;
        for (const QByteArray& line : chunk.left(split).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // Trimming also drops the '\r' left over from splitting the header block on '\n'.
            part.headers.insert(QString::fromUtf8(line.left(colon)).trimmed(), QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
        part.body = QByteArray::fromBase64(chunk.mid(split + 4));
        parts.append(part);
        pos = next;
    }
    return parts;
}

}  // namespace

TEST(MhtmlArchive, PacksThePageAndTheFilesBesideItUnderTheirUrls) {
    QTemporaryDir folder;
    const QByteArray html = "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/></head>"
                            "<body><img src=\"page_html_1.png\"/>Итог</body></html>";
    static const char pngBytes[] = "\x89PNG\r\n\x1a\n\0\0binary";
    // The explicit length keeps the embedded NULs, which a C-string constructor would stop at, and
    // leaves out the array's terminating NUL.
    const QByteArray png(pngBytes, sizeof pngBytes - 1);   // 16 bytes, two of them NUL
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("page.html"), html}, std::pair{QStringLiteral("page_html_1.png"), png}}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString top;
    const QList<ParsedPart> parts = ParseMultipart(MhtmlFromHtmlExport(folder.filePath(QStringLiteral("page.html"))), &top);
    EXPECT_TRUE(top.contains(QStringLiteral("MIME-Version: 1.0")));
    EXPECT_TRUE(top.contains(QStringLiteral("multipart/related")) && top.contains(QStringLiteral("type=\"text/html\"")));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].headers.value(QStringLiteral("Content-Type")), QStringLiteral("text/html; charset=utf-8"));
    EXPECT_EQ(parts[0].body, html);
    EXPECT_EQ(parts[1].headers.value(QStringLiteral("Content-Type")), QStringLiteral("image/png"));
    EXPECT_EQ(parts[1].body, png);
    // The image part sits at the URL the page's relative reference resolves to.
    const QUrl page(parts[0].headers.value(QStringLiteral("Content-Location")));
    EXPECT_EQ(page.resolved(QUrl(QStringLiteral("page_html_1.png"))).toString(QUrl::FullyEncoded),
              parts[1].headers.value(QStringLiteral("Content-Location")));
}
