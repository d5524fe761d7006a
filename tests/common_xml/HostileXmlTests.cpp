/*
 * Feeds a series of malformed or oversized XML files to xmlLoad and XmlDocument::LoadBytes and
 * checks that each outcome stays bounded. Either a document loads whose readable text holds no
 * file contents and stays under 100 000 characters, or the load fails with a seven-line report and
 * no document. Each case is written to its own temporary file by XmlFiles, loaded, and its text
 * gathered through AllText, which walks every attribute and text node by XPath. A second test
 * checks that a non-regular file is refused and that a long one-line file yields an excerpt capped
 * in size.
 */
#include "common/XmlLoad.h"
#include "tests/common_xml/XmlTestFiles.h"

#include <QStringList>

using namespace nv;
using namespace nv::mCommon;

namespace {

// Every text a caller could read from the document: element texts and
// attribute values.
QString AllText(const XmlDocumentRef& document) {
    // The document element's Text comes first, then the XPath union adds every attribute value and
    // every text node, so expanded entity text anywhere in the tree is counted.
    QString all = document->DocumentElement().Text();
    for (const XmlNode& node : document->SelectNodes(QStringLiteral("//@*|//text()")))
        all += QLatin1Char('\n') + node.Text();
    return all;
}

QByteArray DeepNesting(int depth) {
    QByteArray bytes;
    // Each level takes three bytes to open and four to close, so depth * 7 is the exact size, plus
    // some slack; depth 2 gives "<a><a></a></a>", 14 bytes.
    bytes.reserve(depth * 7 + 16);
    for (int i = 0; i < depth; ++i)
        bytes += "<a>";
    for (int i = 0; i < depth; ++i)
        bytes += "</a>";
    return bytes;
}

// One large entity referenced many times: each reference is cheap for the
// parser, but the text they stand for is far larger than the file.
QByteArray ManyReferencesToALargeEntity(const QByteArray& body) {
    // The entity body is 20 000 bytes, so the 50 000 references of the text case would stand for 1
    // 000 000 000 characters if expanded, far past the 100 000 limit checked below.
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY big \"" + QByteArray(20000, 'x') + "\">]>\n<r>" + body +
           "</r>\n";
}

QByteArray Repeated(const QByteArray& piece, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += piece;
    return bytes;
}

struct HostileCase {
    const char* name;
    QByteArray bytes;
};

const HostileCase kHostileCases[] = {
    {"billion laughs",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE lolz [\n"
     " <!ENTITY lol \"lol\">\n"
     " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
     " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
     " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
     " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
     " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
     " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
     " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
     " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
     " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
     "]>\n"
     "<lolz a=\"&lol9;\">&lol9;</lolz>\n"},
    {"many references to a large entity", ManyReferencesToALargeEntity(Repeated("&big;", 50000))},
    {"many attribute references to a large entity",
     ManyReferencesToALargeEntity(Repeated("<a v=\"&big;&big;&big;&big;&big;\"/>", 20000))},
    {"external entity to /etc/passwd",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n"
     "<r>&xxe;</r>\n"},
    {"external entity by plain path",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"/etc/passwd\">]>\n"
     "<r><x>&xxe;</x></r>\n"},
    {"external entity over http",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE r [<!ENTITY web SYSTEM \"http://127.0.0.1:9/secret.txt\">]>\n"
     "<r>&web;</r>\n"},
    {"external parameter entity and DTD",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE r SYSTEM \"file:///etc/passwd\" [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>\n"
     "<r/>\n"},
    {"garbage bytes", QByteArray("\x00\xff\xfe\x01garbage\x9c\x80<<<&&&", 20)},
    {"empty file", QByteArray()},
    {"100 000-deep nesting", DeepNesting(100000)},
};

TEST(HostileXml, LoadsWithoutExpandingOrLeakingAnything) {
    xmltest::XmlFiles files;
    int index = 0;
    for (const HostileCase& c : kHostileCases) {
        // Numbering from 1 gives each of the ten cases its own file, hostile1.xml to
        // hostile10.xml.
        const QString path = files.Write(QStringLiteral("hostile%1.xml").arg(++index), c.bytes);
        XmlDocumentRef document;
        QString report;
        // Both outcomes are accepted; what is checked on either side is that nothing is expanded
        // into the result or copied into the report.
        if (xmlLoad(path, document, report)) {
            ASSERT_NE(document, nullptr) << c.name;
            const QString all = AllText(document);
            // "root:" would appear only if lines of the passwd file had been read into the
            // document.
            EXPECT_FALSE(all.contains(QStringLiteral("root:"))) << c.name;
            EXPECT_LT(all.size(), 100000) << c.name;
        } else {
            EXPECT_EQ(document, nullptr) << c.name;
            // A failure report is always seven CRLF-separated lines, as the XmlLoad tests spell
            // out line by line.
            EXPECT_EQ(report.split(QStringLiteral("\r\n")).size(), 7) << c.name;
            EXPECT_FALSE(report.contains(QStringLiteral("root:"))) << c.name;
        }
    }
}

}  // namespace

namespace {

TEST(HostileXml, EndlessDevicesAndLongLinesStayBounded) {
    XmlDocumentRef document;
    QString report;
    EXPECT_FALSE(xmlLoad(QStringLiteral("/dev/zero"), document, report));
    // /dev/zero never ends, so it is refused as not a regular file, and the reason appears in the
    // report's Причина line.
    EXPECT_TRUE(report.contains(QStringLiteral("Причина=\"Not a regular file\""))) << report.toStdString();

    // A file of one long line broken near its start keeps only a piece of it.
    QByteArray oneLine = "<r><a></b>";
    // 1 << 20 is 1 048 576 'x' characters after the mismatch, so the line is far longer than any
    // excerpt may be.
    oneLine += QByteArray(1 << 20, 'x') + "</r>";
    XmlParseError error;
    EXPECT_EQ(XmlDocument::LoadBytes(oneLine, &error), nullptr);
    EXPECT_EQ(error.Line, 1);
    // "<r><a></b>" is 10 characters, and the parser places the mismatch at column 11, just after
    // the end tag.
    EXPECT_EQ(error.LinePos, 11);
    EXPECT_TRUE(error.SrcText.startsWith(QStringLiteral("<r><a></b>xxx")));
    // The excerpt may run at most 1000 characters past the error column, however long the line is.
    EXPECT_LE(error.SrcText.size(), 11 + 1000);
}

}  // namespace
