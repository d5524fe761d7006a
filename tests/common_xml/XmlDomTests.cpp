/*
 * Exercises the XML DOM wrapper: XPath selection by Cyrillic names over a windows-1251 file, nodes
 * that outlive their document reference, and XPath errors raised as VbError. It also checks the
 * parse error details LoadBytes fills in: code, line, column, file offset, source text and reason.
 * LoadAnsiReport writes kReport in windows-1251 through XmlFiles and loads it with xmlLoad, so
 * every test that calls it starts from the same tree. The last test runs parses on four threads at
 * once and checks that each failed parse gets its own error position and that nothing is written
 * to stderr.
 */
#include "common/ErrorInfo.h"
#include "common/TextCodec.h"
#include "common/XmlDom.h"
#include "common/XmlLoad.h"
#include "tests/common_xml/XmlTestFiles.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace nv;

namespace {

// The report mixes an escaped quote in an attribute, a CDATA piece inside padded text and an
// element with mixed content, and each Text check below meets one of these.
const QString kReport = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<Файл ИдФайл=\"NO_BUHOTCH_7700_7700\" ВерсФорм=\"5.08\">\r\n"
    "  <Документ КНД=\"0710099\" ОтчетГод=\"2021\" Период=\"34\">\r\n"
    "    <СвНП>\r\n"
    "      <НПЮЛ НаимОрг=\"ООО &quot;Ромашка&quot;\" ИННЮЛ=\"7700000000\" КПП=\"770001001\"/>\r\n"
    "    </СвНП>\r\n"
    "    <Баланс><Строка Код=\"1600\">100</Строка><Строка Код=\"1700\"> 2<![CDATA[00]]> </Строка></Баланс>\r\n"
    "    <Подписант>\r\n"
    "      <ФИО>  Иванов <Имя>Иван</Имя>  </ФИО>\r\n"
    "    </Подписант>\r\n"
    "  </Документ>\r\n"
    "</Файл>\r\n");

XmlDocumentRef LoadAnsiReport() {
    xmltest::XmlFiles files;
    XmlDocumentRef document;
    QString report;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; a failed load returns a null document, which callers then assert on.
    EXPECT_TRUE(mCommon::xmlLoad(files.WriteAnsi(QStringLiteral("NO_BUHOTCH.xml"), kReport), document, report))
        << report.toStdString();
    return document;
}

TEST(XmlDom, Windows1251ReportIsReadByCyrillicXPathAndAttributes) {
    XmlDocumentRef document = LoadAnsiReport();
    ASSERT_NE(document, nullptr);

    const XmlNode org = document->SelectSingleNode(QStringLiteral("/Файл/Документ/СвНП/НПЮЛ"));
    ASSERT_FALSE(org.IsNull());
    EXPECT_EQ(org.NodeName(), QStringLiteral("НПЮЛ"));
    // &quot; in the attribute value arrives as a plain double quote.
    EXPECT_EQ(mCommon::getAttributeText(QStringLiteral("НаимОрг"), org, {}), QStringLiteral("ООО \"Ромашка\""));
    // Three attributes: НаимОрг, ИННЮЛ and КПП.
    EXPECT_EQ(org.AttributeCount(), 3);

    // Relative to a node, and relative to the document without a leading "/".
    const XmlNode documentElement = document->SelectSingleNode(QStringLiteral("Файл/Документ"));
    ASSERT_FALSE(documentElement.IsNull());
    EXPECT_EQ(documentElement.SelectSingleNode(QStringLiteral("СвНП/НПЮЛ")), org);
    // НПЮЛ's parent is СвНП, whose parent is Документ.
    EXPECT_EQ(org.Parent().Parent(), documentElement);
    // Документ has three child elements, СвНП, Баланс and Подписант; the whitespace text between
    // them is not counted.
    EXPECT_EQ(documentElement.ChildElements().size(), 3);

    // Rows come back in document order, 1600 before 1700, whatever order the predicate names them
    // in.
    const QList<XmlNode> rows = document->SelectNodes(QStringLiteral("//Баланс/Строка[@Код='1700' or @Код='1600']"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Text(), QStringLiteral("100"));
    EXPECT_EQ(rows[1].Text(), QStringLiteral("200"));   // CDATA joins the text, ends trimmed

    // Descendant text concatenated, trimmed at both ends only.
    EXPECT_EQ(document->SelectSingleNode(QStringLiteral("//ФИО")).Text(), QStringLiteral("Иванов Иван"));
    // Absolute paths whose first step is a Cyrillic name, with attribute,
    // predicate and parent steps after it.
    EXPECT_EQ(document->SelectSingleNode(QStringLiteral("/Файл/@ВерсФорм")).Text(), QStringLiteral("5.08"));
    EXPECT_EQ(document->SelectSingleNode(QStringLiteral("/Файл/Документ[@КНД='0710099']/@ОтчетГод")).Text(),
              QStringLiteral("2021"));
    // A space after the leading slash is accepted, and ".." steps back from СвНП to Документ.
    EXPECT_EQ(document->SelectSingleNode(QStringLiteral("/ Файл/Документ/СвНП/..")), documentElement);
    // Строка[1] picks only the first row, and the union adds the ИдФайл attribute, so two nodes in
    // all.
    EXPECT_EQ(document->SelectNodes(QStringLiteral("/Файл/Документ/Баланс/Строка[1] | /Файл/@ИдФайл")).size(), 2);
    EXPECT_TRUE(document->SelectSingleNode(QStringLiteral("/Документ")).IsNull());   // not the root
    // The '/' inside the quoted value is not a path separator, so this is a predicate on СвНП that
    // no attribute x satisfies.
    EXPECT_TRUE(documentElement.SelectSingleNode(QStringLiteral("СвНП[@x='/Файл']")).IsNull());
    EXPECT_TRUE(document->SelectSingleNode(QStringLiteral("/Файл/Нет")).IsNull());
    EXPECT_TRUE(document->SelectNodes(QStringLiteral("//Нет")).isEmpty());
}

TEST(XmlDom, NodesKeepTheirDocumentAlive) {
    XmlNode org;
    {
        XmlDocumentRef document = LoadAnsiReport();
        ASSERT_NE(document, nullptr);
        org = document->SelectSingleNode(QStringLiteral("//НПЮЛ"));
    }
    // The document reference went out of scope at the closing brace above, so the node alone has
    // to keep the tree readable here.
    EXPECT_EQ(org.Attribute(QStringLiteral("КПП")), QStringLiteral("770001001"));
    EXPECT_EQ(org.OwnerDocument()->DocumentElement().NodeName(), QStringLiteral("Файл"));
}

TEST(XmlDom, XPathThatDoesNotCompileOrSelectRaisesError5) {
    // A null error pointer is accepted when the caller does not need the details.
    XmlDocumentRef document = XmlDocument::LoadBytes("<a><b/></a>", nullptr);
    ASSERT_NE(document, nullptr);
    // An unbalanced bracket, an unclosed string literal, an expression that yields a number rather
    // than nodes, and an unknown function: each has to raise.
    for (const QString& xpath : {QStringLiteral("/a/[b"), QStringLiteral("//Строка[@Код=']"),
                                QStringLiteral("count(//b)"), QStringLiteral("nosuchfn(/a)")}) {
        try {
            document->SelectNodes(xpath);
            ADD_FAILURE() << "no error for " << xpath.toStdString();
        } catch (const VbError& e) {
            // The error number is err::InvalidProcedureCall, and the description quotes the XPath
            // in double quotes.
            EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
            EXPECT_TRUE(e.Description().contains(QLatin1Char('"') + xpath + QLatin1Char('"')))
                << e.Description().toStdString();
        }
    }
}

TEST(XmlDom, ErrorPositionCountsCharactersOfTheDeclaredEncoding) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t line, linePos;
        int64_t filePos;
        QString srcText;
    };
    QByteArray ansi;
    ASSERT_TRUE(EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Т а=\"ё\"><Щ></Т>"),
                           "WINDOWS-1251", ansi));
    QByteArray utf16;
    ASSERT_TRUE(EncodeText(QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Т><Щ></Т>"),
                           "UTF-16LE", utf16));
    const Case cases[] = {
        // The parser places a tag mismatch just after the end tag.
        {"windows-1251", ansi, 2, 17, 46 + 17, QStringLiteral("<Т а=\"ё\"><Щ></Т>")},
        {"utf-8", QStringLiteral("<Т>\n<Щ></Т>").toUtf8(), 2, 8, 4 + 8, QStringLiteral("<Щ></Т>")},
        {"utf-16 with byte order mark", utf16, 2, 11, 40 + 11, QStringLiteral("<Т><Щ></Т>")},
        {"crlf line ends", QStringLiteral("<a>\r\n<Щ></a>").toUtf8(), 2, 8, 5 + 8, QStringLiteral("<Щ></a>")},
    };
    for (const Case& c : cases) {
        XmlParseError error;
        EXPECT_EQ(XmlDocument::LoadBytes(c.bytes, &error), nullptr) << c.name;
        EXPECT_EQ(error.ErrorCode, -76) << c.name;   // opening and ending tag mismatch
        EXPECT_EQ(error.Line, c.line) << c.name;
        EXPECT_EQ(error.LinePos, c.linePos) << c.name;
        EXPECT_EQ(error.FilePos, c.filePos) << c.name;
        EXPECT_EQ(error.SrcText, c.srcText) << c.name;
        // Only the start of the reason is matched, with the open element's name.
        EXPECT_TRUE(error.Reason.startsWith(QStringLiteral("Opening and ending tag mismatch: Щ"))) << c.name;
    }
}

}  // namespace

namespace {

TEST(XmlDom, FaultsAreReportedByTheirCauseAtTheirPlace) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t errorCode, line, linePos;
        const char* reasonStart;
    };
    const Case cases[] = {
        // 0x98 has no character in windows-1251.
        {"unconvertible byte", QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\xc0\xc1\x98</a>"),
         -6003, 2, 6, "input conversion failed due to input error, bytes 0x98"},
        {"invalid UTF-8", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xc0\xc1</a>"),
         -9, 2, 4, "Input is not proper UTF-8, indicate encoding !"},
        {"unknown encoding", QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<a/>"),
         -32, 1, 41, "Unsupported encoding x-unknown"},
        // An unconvertible byte after the first fatal error is not its cause.
        {"tag mismatch, then unconvertible byte",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a></b>\n") + QByteArray(70000, ' ') + "\x98</a>",
         -76, 2, 8, "Opening and ending tag mismatch: a line 2 and b"},
        // The fatal error, not the namespace error before it, is why it did not load.
        {"namespace error, then tag mismatch", QByteArray("<a xmlns:x=\"\"><b></c></a>"),
         -76, 1, 22, "Opening and ending tag mismatch: b line 1 and c"},
    };
    // Each case has to fail and report the code, line and column of the fatal error that stopped
    // the parse, not those of an earlier or later fault.
    for (const Case& c : cases) {
        XmlParseError error;
        EXPECT_EQ(XmlDocument::LoadBytes(c.bytes, &error), nullptr) << c.name;
        EXPECT_EQ(error.ErrorCode, c.errorCode) << c.name;
        EXPECT_EQ(error.Line, c.line) << c.name;
        EXPECT_EQ(error.LinePos, c.linePos) << c.name;
        EXPECT_TRUE(error.Reason.startsWith(QString::fromUtf8(c.reasonStart))) << c.name << ": "
                                                                               << error.Reason.toStdString();
    }
}

TEST(XmlDom, InternalEntitiesAreReadThroughTheirReferences) {
    XmlDocumentRef document = XmlDocument::LoadBytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE a [<!ENTITY org \"Ромашка\">]>\n"
        "<a name=\"ООО &org;\">&org; и <b>&org;</b>&amp;</a>",
        nullptr);
    ASSERT_NE(document, nullptr);
    // Entity references in the text and in the attribute are replaced by their value, &amp;
    // becomes '&', and the text of <b> joins its parent's text.
    EXPECT_EQ(document->DocumentElement().Text(), QStringLiteral("Ромашка и Ромашка&"));
    EXPECT_EQ(document->DocumentElement().Attribute(QStringLiteral("name")), QStringLiteral("ООО Ромашка"));
}

// Each parse and each XPath evaluation keeps its errors to itself: parses on
// several threads at once get their own reports, and nothing reaches stderr.
TEST(XmlDom, ParallelParsesKeepTheirOwnErrorsAndStayQuiet) {
    ::testing::internal::CaptureStderr();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread parses 200 broken documents, a tag mismatch on even i and an unconvertible
        // byte on odd i, so both error paths run concurrently.
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 200; ++i) {
                // Thread t breaks its document on line t + 2.
                QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>\n";
                for (int line = 0; line < t; ++line)
                    bytes += "<ok/>\n";
                bytes += (i % 2) ? "<bad \x98/>\n" : "<bad></wrong>\n";
                XmlParseError error;
                if (XmlDocument::LoadBytes(bytes, &error) != nullptr || error.Line != t + 3)
                    ++mismatches;
                // Every round also runs a failing XPath, so XPath errors raised on several threads
                // at once are covered too.
                XmlDocumentRef good = XmlDocument::LoadBytes("<a><b/></a>", nullptr);
                try {
                    good->SelectNodes(QStringLiteral("/a/[b"));
                    ++mismatches;
                } catch (const VbError&) {
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // Any message the parser or the XPath engine printed, instead of returning it, would show up
    // here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
