// Checks of the shipped financial-analysis content against itself: the
// descriptor's report paths against the sample reports of each form version,
// the sample reports against the look of real report files, and the
// descriptor against the template it names. A path with a typo is otherwise
// silent: the program just leaves the cell empty.
#include "ReportFile.h"

#include <gtest/gtest.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Loads the descriptor DescLoad.xml and every sample report once, then checks them against each
// other in four independent tests. Samples groups the reports by their (КНД, ВерсФорм) pair so
// that a format entry of the descriptor can find the reports it has to read. descriptor() and
// samples() are lazily built statics shared by all tests. The first test resolves each format's
// value paths in its matching samples; the second checks file-level facts of each sample and that
// the descriptor has a format and a period name for it. The third checks the sums inside each
// statement, and the last checks the descriptor against the spreadsheet template it names, its
// sheets and its macro.
const std::string kData = ATREVO_SOURCE_DIR "/data";
const std::string kFormatSamples = ATREVO_SOURCE_DIR "/tests/content/format-samples";

// Strips spaces, tabs, CR and LF from both ends. An empty or all-whitespace string becomes empty:
// find_first_not_of gives npos, so the first erase clears it, and npos + 1 wraps to 0, so the
// second erase removes nothing.
std::string trimmed(std::string s) {
    const char* ws = " \t\r\n";
    s.erase(0, s.find_first_not_of(ws));
    s.erase(s.find_last_not_of(ws) + 1);
    return s;
}

// Splits at every sep with getline. Empty pieces between adjacent separators are kept, but none is
// added after a trailing one, so "a;;b;" gives a, an empty piece and b, and an empty input gives
// no parts at all.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string p;
    while (std::getline(in, p, sep)) parts.push_back(p);
    return parts;
}

// Owns every parsed sample and indexes it by form version. The index holds raw pointers into
// files; these stay valid because the objects owned by the unique_ptrs do not move when the vector
// grows.
struct Samples {
    std::vector<std::unique_ptr<XmlFile>> files;
    // (КНД, ВерсФорм) -> reports of that form version
    std::map<std::pair<std::string, std::string>, std::vector<const XmlFile*>> byVersion;

    Samples() {
        // The tax-risk samples ("risk-*") are checked against their own descriptors (RiskDescriptorContentTest).
        auto paths = xmlFilesUnder(kData + "/samples");
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [](const std::string& p) { return p.find("/samples/risk-") != std::string::npos; }),
                    paths.end());
        // The format-samples folder is appended after the data samples, and every path is parsed
        // in that order.
        auto more = xmlFilesUnder(kFormatSamples);
        paths.insert(paths.end(), more.begin(), more.end());
        for (const auto& p : paths) {
            files.push_back(std::make_unique<XmlFile>(p));
            const XmlFile& f = *files.back();
            // A report lacking КНД or ВерсФорм is not skipped; it is filed under an empty string
            // in that part of the key.
            auto knd = f.attribute("Файл/Документ", "КНД").value_or("");
            auto version = f.attribute("Файл", "ВерсФорм").value_or("");
            byVersion[{knd, version}].push_back(&f);
        }
    }
};

// Built on the first call and then shared by every test, so the sample folders are read and parsed
// once per test run.
const Samples& samples() {
    static Samples s;
    return s;
}

// Parsed once on first use and shared in the same way as samples().
const XmlFile& descriptor() {
    static XmlFile d(kData + "/DescLoad.xml");
    return d;
}

// Checks a 10-character ИННЮЛ. The first nine digits are weighted and summed, the sum is reduced
// mod 11 and then mod 10, and the result must equal the tenth digit. For example, a weighted sum
// of 120 gives 120 % 11 = 10 and 10 % 10 = 0, so the tenth digit must be 0. Any other length
// fails, including the empty value from a missing attribute.
bool innControlDigitIsRight(const std::string& inn) {
    static const int weights[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (inn.size() != 10) return false;
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (inn[i] - '0') * weights[i];
    return sum % 11 % 10 == inn[9] - '0';
}

}  // namespace

// Every format entry must have at least one sample with the same КНД and ВерсФорм. Each of its
// value elements must name a path and attribute found in those samples; a value counts as found if
// any node the path selects, in any of the samples, carries the attribute.
TEST(DescriptorContent, EveryFormatPathSelectsAnAttributeInASampleOfItsVersion) {
    const auto formats = descriptor().select("desc_load/format");
    // At least 15 format entries are required, so a descriptor that still parses but has lost most
    // of its formats fails instead of passing with little to check.
    ASSERT_GE(formats.size(), 11u + 4u);
    for (xmlNodePtr format : formats) {
        const auto knd = attributeOf(format, "knd").value_or("");
        const auto version = attributeOf(format, "version").value_or("");
        SCOPED_TRACE("format " + knd + " " + version);
        auto it = samples().byVersion.find({knd, version});
        // ASSERT returns from the whole test, so formats after the first one without a sample are
        // not checked.
        ASSERT_NE(it, samples().byVersion.end()) << "no sample report of this form version";
        int values = 0;
        for (xmlNodePtr v = format->children; v; v = v->next) {
            // Only element children named value are counted; whitespace text and comments between
            // them are skipped.
            if (v->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<const char*>(v->name)) != "value")
                continue;
            ++values;
            std::string path = trimmed(attributeOf(v, "path").value_or(""));
            // A trailing slash is dropped so that the path is still a complete XPath expression.
            if (!path.empty() && path.back() == '/') path.pop_back();
            const std::string attr = trimmed(attributeOf(v, "attr").value_or(""));
            bool found = false;
            for (const XmlFile* report : it->second) {
                // Once found is true it stays true; the loops keep running but cannot clear it.
                for (xmlNodePtr node : report->select(path)) found = found || attributeOf(node, attr).has_value();
            }
            EXPECT_TRUE(found) << path << " @" << attr << " selects nothing in " << it->second.size()
                               << " sample(s)";
        }
        // A format with no value children fails, since it would load nothing.
        EXPECT_GT(values, 0);
    }
}

// Each sample's file name must be its ИдФайл plus .xml, its declared encoding windows-1251, its
// ИННЮЛ must pass the control-digit check, and its КПП must be 9 characters long. The descriptor
// must also hold a format for the sample's КНД and ВерсФорм, and a non-empty name for its Период
// code.
TEST(DescriptorContent, SampleReportsLookLikeRealFilesAndTheDescriptorAcceptsThem) {
    for (const auto& file : samples().files) {
        const XmlFile& f = *file;
        SCOPED_TRACE(f.path());
        const auto id = f.attribute("Файл", "ИдФайл").value_or("");
        EXPECT_EQ(fs::path(f.path()).filename().string(), id + ".xml");
        EXPECT_EQ(f.declaredEncoding(), "windows-1251");
        const auto inn = f.attribute("Файл/Документ/СвНП/НПЮЛ", "ИННЮЛ").value_or("");
        EXPECT_TRUE(innControlDigitIsRight(inn)) << inn;
        EXPECT_EQ(f.attribute("Файл/Документ/СвНП/НПЮЛ", "КПП").value_or("").size(), 9u);

        const auto knd = f.attribute("Файл/Документ", "КНД").value_or("");
        const auto version = f.attribute("Файл", "ВерсФорм").value_or("");
        const auto period = f.attribute("Файл/Документ", "Период").value_or("");
        // The XPath is built from the sample's own values, so if the descriptor lacks that form
        // version, first returns null and the check fails.
        EXPECT_NE(descriptor().first("desc_load/format[@knd=\"" + knd + "\" and @version=\"" + version + "\"]"),
                  nullptr);
        EXPECT_FALSE(descriptor().attribute("desc_load/periods/item[@code=\"" + period + "\"]", "name")
                         .value_or("").empty())
            << "period " << period;
    }
}

// In each sample with a Баланс, assets must equal liabilities at all three dates, and net profit
// must follow from the other lines in both years.
TEST(DescriptorContent, SampleStatementsAddUp) {
    int statements = 0;
    for (const auto& file : samples().files) {
        const XmlFile& f = *file;
        if (!f.first("Файл/Документ/Баланс")) continue;
        ++statements;
        SCOPED_TRACE(f.path());
        for (const char* date : {"СумОтч", "СумПрдщ", "СумПрдшв"}) {
            // The two sides are compared as optional attribute text, so the totals must be written
            // identically, and a date missing on both sides passes.
            EXPECT_EQ(f.attribute("Файл/Документ/Баланс/Актив", date),
                      f.attribute("Файл/Документ/Баланс/Пассив", date))
                << date;
        }
        // Net profit = profit before tax - tax, in both full and simplified sets.
        for (const char* year : {"СумОтч", "СумПред"}) {
            auto num = [&](const std::string& path) {
                // A missing attribute reads as 0; text that is not a number makes stod throw,
                // which fails the test.
                return std::stod(f.attribute(path, year).value_or("0"));
            };
            // Income lines are read from ПрибУб when that element exists and otherwise from
            // ФинРез.
            const std::string st = f.first("Файл/Документ/ПрибУб") ? "Файл/Документ/ПрибУб/" : "Файл/Документ/ФинРез/";
            // With a pre-tax line, net profit must equal that line minus НалПриб, or ТекНалПриб
            // when НалПриб is absent. Without a pre-tax line, net profit is rebuilt from the other
            // lines, for example 1000 - 700 - 50 + 20 - 30 - 48 = 192.
            if (f.first(st + "ПрибУбДоНал")) {
                const std::string tax = f.first(st + "НалПриб") ? "НалПриб" : "ТекНалПриб";
                EXPECT_EQ(num(st + "ЧистПрибУб"), num(st + "ПрибУбДоНал") - num(st + tax)) << year;
            } else {
                EXPECT_EQ(num(st + "ЧистПрибУб"), num(st + "Выруч") - num(st + "РасхОбДеят") - num(st + "ПроцУпл") +
                                                      num(st + "ПрочДоход") - num(st + "ПрочРасход") -
                                                      num(st + "НалПрибДох"))
                    << year;
            }
        }
    }
    // Requires at least five samples with a Баланс, so the sums above are really exercised.
    EXPECT_GE(statements, 5);
}

// file_xls and file_xls_new must exist under data, and column_begin must be at least 1. Every
// sheet named in lists, plus Форма2, must exist in the template. Each value's list must index into
// lists and its row must be at least 2. The macros attribute must name a module and a Sub that the
// template contains.
TEST(DescriptorContent, DescriptorNamesTheTemplateItsSheetsAndItsMacro) {
    const XmlFile& d = descriptor();
    const auto file = d.attribute("desc_load", "file_xls").value_or("");
    const auto batchFile = d.attribute("desc_load", "file_xls_new").value_or("");
    ASSERT_TRUE(fs::exists(kData + "/" + file)) << file;
    ASSERT_TRUE(fs::exists(kData + "/" + batchFile)) << batchFile;
    EXPECT_GE(std::stoi(d.attribute("desc_load", "column_begin").value_or("0")), 1);

    // The template is read as one XML document. Its sheet names are the table:name attributes of
    // table elements in the OpenDocument table namespace.
    XmlFile tpl(kData + "/" + file);
    const xmlChar* tableNs = reinterpret_cast<const xmlChar*>("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const xmlChar* oooNs = reinterpret_cast<const xmlChar*>("http://openoffice.org/2004/office");
    std::set<std::string> sheets;
    for (xmlNodePtr t : tpl.select("//*[local-name()='table' and namespace-uri()='urn:oasis:names:tc:opendocument:xmlns:table:1.0']")) {
        xmlChar* n = xmlGetNsProp(t, reinterpret_cast<const xmlChar*>("name"), tableNs);
        if (n) sheets.insert(reinterpret_cast<const char*>(n));
        xmlFree(n);
    }
    // lists is a ';'-separated list of sheet names; a sheet's position in it, counting from 1, is
    // the list number that value entries use.
    const auto lists = split(d.attribute("desc_load", "lists").value_or(""), ';');
    for (const auto& name : lists) EXPECT_TRUE(sheets.count(name)) << "sheet " << name;
    EXPECT_TRUE(sheets.count("Форма2")) << "the second CSV of batch mode is this sheet";

    for (xmlNodePtr v : d.select("desc_load/format/value")) {
        // A missing list or row reads as 0 and so fails the range checks; a non-numeric one makes
        // stoi throw.
        const int list = std::stoi(attributeOf(v, "list").value_or("0"));
        EXPECT_GE(list, 1);
        EXPECT_LE(list, static_cast<int>(lists.size()));
        EXPECT_GE(std::stoi(attributeOf(v, "row").value_or("0")), 2) << "row 1 holds the period headings";
    }

    // "Module.Sub" of the embedded Basic library.
    const auto macro = split(d.attribute("desc_load", "macros").value_or(""), '.');
    // Anything other than exactly one dot, such as no dot or more than one, stops the test here.
    ASSERT_EQ(macro.size(), 2u);
    bool found = false;
    // Modules are matched on their name attribute in the office namespace.
    for (xmlNodePtr m : tpl.select("//*[local-name()='module']")) {
        xmlChar* n = xmlGetNsProp(m, reinterpret_cast<const xmlChar*>("name"), oooNs);
        const bool sameModule = n && macro[0] == reinterpret_cast<const char*>(n);
        xmlFree(n);
        if (!sameModule) continue;
        xmlChar* code = xmlNodeGetContent(m);
        // The Sub must stand alone on its own line, with no parameter list or trailing text,
        // because the search includes a newline on both sides.
        found = std::string(reinterpret_cast<const char*>(code)).find("\nSub " + macro[1] + "\n") != std::string::npos;
        xmlFree(code);
    }
    EXPECT_TRUE(found) << "no Sub " << macro[1] << " in module " << macro[0];
}
