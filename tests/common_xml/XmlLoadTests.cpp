/*
 * Tests the contract of xmlLoad. On failure it clears the document and builds a seven-line,
 * CRLF-joined report in Russian: the file, then the error code, file position, line, column,
 * reason and excerpt. On success it leaves the report untouched. ParseErrorExcerpt's rule for
 * choosing the excerpt is checked by a table, and getAttributeText by a table of present, empty
 * and absent attributes and nodes, plus the VbError it raises on a node with no attributes. A last
 * test checks that fso returns one shared object whose FileExists accepts backslash paths and
 * rejects folders, missing paths and an empty string.
 */
#include "common/ErrorInfo.h"
#include "common/XmlLoad.h"
#include "tests/common_xml/XmlTestFiles.h"

#include <QDir>
#include <QStringList>

using namespace nv;
using namespace nv::mCommon;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A windows-1251 report whose fifth line has an unfinished start tag after
// Cyrillic text, so that character and byte positions differ.
const QString kMalformedReport = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<Файл ИдФайл=\"NO_1\">\r\n"
    "  <Документ КНД=\"1151006\">\r\n"
    "    <СвНП ИННЮЛ=\"7700000000\"/>\r\n"
    "    <Сумма Знач=\"5\" </Документ>\r\n"
    "</Файл>\r\n");

TEST(XmlLoad, MalformedFileGivesTheReportLineByLine) {
    xmltest::XmlFiles files;
    const QString path = files.WriteAnsi(QStringLiteral("NO_broken.xml"), kMalformedReport);
    // The document starts out non-null, so the test proves that a failed load resets it.
    XmlDocumentRef document = XmlDocument::LoadBytes("<a/>", nullptr);
    QString report;

    ASSERT_FALSE(xmlLoad(path, document, report));
    EXPECT_EQ(document, nullptr);
    // Lines are joined by CRLF with no line end after the last.
    EXPECT_FALSE(report.endsWith(kCrLf));
    const QStringList lines = report.split(kCrLf);
    const QStringList expected = {
        QStringLiteral("Ошибка загрузки файла \"%1\"!").arg(path),
        QStringLiteral("      Код ошибки=\"-68\""),
        QStringLiteral(" Позиция в файле=\"150\""),
        QStringLiteral("          Строка=\"5\""),
        QStringLiteral("Позиция в строке=\"21\""),
        QStringLiteral("         Причина=\"error parsing attribute name\""),
        QStringLiteral("    Текст ошибки=\"<Сумма Знач=\"5\" \""),
    };
    EXPECT_EQ(lines, expected) << report.toStdString();
}

TEST(XmlLoad, MissingFileIsReportedNotRaised) {
    // The folder does not exist, so the file cannot be found.
    const QString path = QDir::temp().filePath(QStringLiteral("no-such-folder-xml/NO_missing.xml"));
    XmlDocumentRef document = XmlDocument::LoadBytes("<a/>", nullptr);
    QString report;

    ASSERT_FALSE(xmlLoad(path, document, report));
    EXPECT_EQ(document, nullptr);
    const QStringList lines = report.split(kCrLf);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Ошибка загрузки файла \"%1\"!").arg(path));
    EXPECT_EQ(lines[1], QStringLiteral("      Код ошибки=\"-1524\""));   // the parser's "no such file" I/O error
    EXPECT_EQ(lines[2], QStringLiteral(" Позиция в файле=\"0\""));
    EXPECT_EQ(lines[3], QStringLiteral("          Строка=\"0\""));
    EXPECT_EQ(lines[4], QStringLiteral("Позиция в строке=\"0\""));
    EXPECT_EQ(lines[5], QStringLiteral("         Причина=\"No such file or directory\""));
    // With no line read there is nothing to excerpt, so the text is empty.
    EXPECT_EQ(lines[6], QStringLiteral("    Текст ошибки=\"\""));
}

TEST(XmlLoad, WellFormedFileLoadsAndLeavesTheReportAlone) {
    xmltest::XmlFiles files;
    const QString path = files.WriteAnsi(QStringLiteral("NO_ok.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"NO_1\"/>"));
    XmlDocumentRef document;
    // Seeded with text so that any write to the report on success would show.
    QString report = QStringLiteral("untouched");

    ASSERT_TRUE(xmlLoad(path, document, report));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(report, QStringLiteral("untouched"));
    EXPECT_EQ(getAttributeText(QStringLiteral("ИдФайл"), document->DocumentElement(), {}), QStringLiteral("NO_1"));
}

TEST(XmlLoad, ExcerptRuleTable) {
    struct Case { const char* line; int linePos; const char* excerpt; };
    const Case cases[] = {
        {"  <a b='1' <c>", 12, "<a b='1' "},   // from the unfinished tag up to the error
        {"<a><b x", 8, "<b x"},               // the last "<" before the error position
        {"text without tag", 6, "text "},     // no "<": from the line start
        {"<a>", 1, ""},                       // error at position 1: nothing before it
        {"<a>", 0, ""},                       // no position at all
        {"", 0, ""},
        {"<abc", 10, "<abc"},                 // position past the end of the line
    };
    // Columns count from 1, and the excerpt ends just before column linePos; for "  <a b='1' <c>"
    // at 12, it runs from the '<' at column 3 through column 11.
    for (const Case& c : cases)
        EXPECT_EQ(ParseErrorExcerpt(QString::fromUtf8(c.line), c.linePos), QString::fromUtf8(c.excerpt))
            << c.line << " @ " << c.linePos;
}

TEST(GetAttributeText, Table) {
    XmlDocumentRef document = XmlDocument::LoadBytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Файл ИдФайл=\"NO_1\" Пусто=\"\">текст</Файл>", nullptr);
    ASSERT_NE(document, nullptr);
    const XmlNode root = document->DocumentElement();
    struct Case { QString name; XmlNode node; QString defaultValue; QString expected; };
    const Case cases[] = {
        {QStringLiteral("ИдФайл"), root, QStringLiteral("def"), QStringLiteral("NO_1")},
        {QStringLiteral("Нет"), root, QStringLiteral("def"), QStringLiteral("def")},      // absent attribute
        {QStringLiteral("Пусто"), root, QStringLiteral("def"), QString()},                // present, empty
        {QString(), root, QStringLiteral("def"), QStringLiteral("def")},                  // empty name
        {QStringLiteral("ИдФайл"), XmlNode(), QStringLiteral("def"), QStringLiteral("def")},   // absent node
        {QStringLiteral("x"), XmlNode(), QStringLiteral("NETY"), QStringLiteral("NETY")},
    };
    // A present but empty attribute gives an empty string, not the default; the default comes back
    // only for an empty name, an absent attribute or a null node.
    for (const Case& c : cases)
        EXPECT_EQ(getAttributeText(c.name, c.node, c.defaultValue), c.expected) << c.name.toStdString();
}

TEST(GetAttributeText, NodeWithoutAttributesRaisesWithTheModuleTag) {
    XmlDocumentRef document = XmlDocument::LoadBytes("<a>text</a>", nullptr);
    ASSERT_NE(document, nullptr);
    // A text node has no attributes, and getAttributeText raises on it rather than returning the
    // default.
    const XmlNode textNode = document->SelectSingleNode(QStringLiteral("/a/text()"));
    ASSERT_FALSE(textNode.IsNull());
    try {
        getAttributeText(QStringLiteral("x"), textNode, QStringLiteral("def"));
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), err::ObjectDoesntSupportMember);
        EXPECT_EQ(e.Source(), QStringLiteral("AtrevoXML:mCommon.getAttributeText"));
        // The description starts with CRLF, the bracketed source tag and the error number 438.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("\r\n[AtrevoXML:mCommon.getAttributeText] 438, ")))
            << e.Description().toStdString();
    }
}

TEST(Fso, OneSharedObjectThatTestsRegularFiles) {
    // The same address on every call shows that one shared object is used.
    EXPECT_EQ(&fso(), &fso());

    xmltest::XmlFiles files;
    const QString file = files.Write(QStringLiteral("f.xml"), "<a/>");
    QDir().mkpath(files.Path(QStringLiteral("sub")));
    const QString folderWithFile = files.Write(QStringLiteral("sub/g.xml"), "<a/>");
    QString windowsStyle = folderWithFile;
    // The same file written with backslash separators has to be found too.
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));

    EXPECT_TRUE(fso().FileExists(file));
    EXPECT_TRUE(fso().FileExists(windowsStyle));
    EXPECT_FALSE(fso().FileExists(files.Path(QStringLiteral("sub"))));   // a folder is not a file
    EXPECT_FALSE(fso().FileExists(files.Path(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(fso().FileExists(QString()));
}

}  // namespace
