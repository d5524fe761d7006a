// Checks of the shipped tax-risk content against itself: each regime's
// descriptor paths against sample reports of the form versions the format
// names, its periods, years and priorities, and the template it names.
#include "ReportFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using namespace content_test;

namespace {

// Root of the source tree, fixed at build time; descriptors, templates and samples are all located
// under it.
const std::string kSource = ATREVO_SOURCE_DIR;
const std::string kData = kSource + "/data";

// getline drops a trailing empty field and an empty input gives no parts: "1,2," yields {"1","2"},
// and "" yields {}.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string p;
    while (std::getline(in, p, sep)) parts.push_back(p);
    return parts;
}

// Leading and trailing slashes are removed so that "/Файл/Документ/" becomes "Файл/Документ",
// which select resolves relative to the document node.
std::string stripped(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// Sample reports by (form code, ВерсФорм); the headcount report names its form in ОписПерСвед.
const std::map<std::pair<std::string, std::string>, std::vector<std::unique_ptr<XmlFile>>>& samples() {
    // Built once on first call and shared by every test instance; the unique_ptrs keep each parsed
    // document alive for the whole run.
    static const auto all = [] {
        std::map<std::pair<std::string, std::string>, std::vector<std::unique_ptr<XmlFile>>> m;
        for (const char* folder : {"/data/samples", "/tests/content/format-samples", "/tests/content/risk-format-samples"})
            for (const auto& path : xmlFilesUnder(kSource + folder)) {
                auto f = std::make_unique<XmlFile>(path);
                std::string knd = f->attribute("Файл/Документ", "КНД").value_or("");
                // A file with neither КНД attribute, or with no ВерсФорм, is filed under an empty
                // key part and is never matched by a descriptor lookup.
                if (knd.empty()) knd = f->attribute("Файл/Документ/ОписПерСвед", "КНД").value_or("");
                const std::string version = f->attribute("Файл", "ВерсФорм").value_or("");
                m[{knd, version}].push_back(std::move(f));
            }
        return m;
    }();
    return all;
}

struct RegimeContent {
    std::string descriptor;
    std::string templ;
};

// Lets gtest name a failing instance by its descriptor file.
void PrintTo(const RegimeContent& c, std::ostream* os) { *os << c.descriptor; }

class RiskDescriptorContent : public ::testing::TestWithParam<RegimeContent> {
protected:
    // Parsed for each test; a descriptor that fails to parse throws and fails that test.
    XmlFile descriptor{kData + "/" + GetParam().descriptor};
};

TEST_P(RiskDescriptorContent, EveryValuePathSelectsItsAttributeInASampleOfAVersionTheFormatNames) {
    const auto formats = descriptor.select("desc_load/format");
    ASSERT_GE(formats.size(), 7u);
    for (xmlNodePtr format : formats) {
        const std::string knd = *attributeOf(format, "knd");
        const auto versions = split(*attributeOf(format, "version"), ';');
        std::vector<const XmlFile*> reports;
        for (const auto& v : versions) {
            auto it = samples().find({knd, v});
            EXPECT_NE(it, samples().end()) << "no sample of form " << knd << " version " << v;
            if (it != samples().end())
                for (const auto& f : it->second) reports.push_back(f.get());
        }
        // Walks direct children, skipping the whitespace text and comment nodes between elements.
        for (xmlNodePtr value = format->children; value; value = value->next) {
            if (value->type != XML_ELEMENT_NODE) continue;
            const std::string path = stripped(*attributeOf(value, "path"));
            const std::string attr = *attributeOf(value, "attr");
            bool found = false;
            for (const XmlFile* f : reports)
                for (xmlNodePtr n : f->select(path)) found = found || attributeOf(n, attr).has_value();
            EXPECT_TRUE(found) << knd << ": " << path << "@" << attr << " selects nothing in any sample";
        }
    }
}

TEST_P(RiskDescriptorContent, PeriodsYearsAndPrioritiesAreConsistent) {
    // One column per year: every period shares one key.
    std::set<std::string> keys;
    std::set<std::string> codes;
    for (xmlNodePtr item : descriptor.select("desc_load/periods/item")) {
        keys.insert(*attributeOf(item, "key"));
        codes.insert(*attributeOf(item, "code"));
        EXPECT_FALSE(attributeOf(item, "name").value_or("").empty());
    }
    // Every period item must carry the same key value.
    EXPECT_EQ(keys.size(), 1u);
    std::set<std::string> lookups;   // knd/period/year: the first format wins, a second one would be dead
    int critical = 0;
    for (xmlNodePtr format : descriptor.select("desc_load/format")) {
        const std::string knd = *attributeOf(format, "knd");
        const auto years = split(attributeOf(format, "years").value_or(""), ',');
        const auto priority = split(attributeOf(format, "priority").value_or(""), ',');
        ASSERT_FALSE(years.empty()) << knd;
        EXPECT_EQ(priority.size(), years.size()) << knd;
        // Counts year entries marked "2" across all formats of the descriptor; the check below
        // requires at least two.
        for (const auto& p : priority) critical += p == "2";
        for (const auto& period : split(*attributeOf(format, "periods"), ',')) {
            EXPECT_TRUE(codes.count(period)) << knd << " period " << period << " has no name";
            for (const auto& y : years) {
                EXPECT_TRUE(y == "1" || y == "2" || y == "3") << knd << " year index " << y;
                // insert returns false for a repeated knd/period/year, so a format that could
                // never be reached fails here.
                EXPECT_TRUE(lookups.insert(knd + "/" + period + "/" + y).second) << "a second format for " << knd
                                                                                  << " period " << period << " year " << y;
            }
        }
        if (knd == "1152016") EXPECT_EQ(std::find(years.begin(), years.end(), "1"), years.end())
            << "no imputed-income return exists for 2021";
    }
    EXPECT_GE(critical, 2) << "the regime's indispensable reports are marked";
}

TEST_P(RiskDescriptorContent, NamesItsTemplateItsSheetsAndItsMacro) {
    xmlNodePtr root = descriptor.first("desc_load");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(attributeOf(root, "file_xls"), GetParam().templ);
    XmlFile templ(kData + "/" + GetParam().templ);
    const std::vector<std::string> sheets = split(*attributeOf(root, "lists"), ';');
    std::set<std::string> names;
    // No prefix is registered on this XPath context, so the OpenDocument table namespace is
    // matched through local-name() and namespace-uri(); the inner loop then takes the "name"
    // attribute regardless of its namespace, reading its first text child.
    for (xmlNodePtr t : templ.select("//*[local-name()='table' and namespace-uri()='urn:oasis:names:tc:opendocument:xmlns:table:1.0']"))
        for (xmlAttrPtr a = t->properties; a; a = a->next)
            if (std::string(reinterpret_cast<const char*>(a->name)) == "name")
                names.insert(reinterpret_cast<const char*>(a->children->content));
    for (const auto& s : sheets) EXPECT_TRUE(names.count(s)) << "the template lacks sheet " << s;
    // Batch mode saves the sheet "Форма2" as its second CSV file.
    EXPECT_TRUE(names.count("Форма2"));
    EXPECT_EQ(attributeOf(root, "macros"), "Module1.Main");
    for (xmlNodePtr value : descriptor.select("desc_load/format/value")) {
        // list is a 1-based position in the semicolon-separated "lists" attribute, so with three
        // sheets only 1 to 3 pass.
        const int list = std::stoi(*attributeOf(value, "list"));
        EXPECT_TRUE(list >= 1 && list <= static_cast<int>(sheets.size()));
        EXPECT_GT(std::stoi(*attributeOf(value, "row")), 1) << "row 1 is the year heading";
    }
}

INSTANTIATE_TEST_SUITE_P(Regimes, RiskDescriptorContent,
                         ::testing::Values(RegimeContent{"DescLoad_orn.xml", "RiskGeneral.fods"},
                                           RegimeContent{"DescLoad_usn.xml", "RiskSimplified.fods"},
                                           RegimeContent{"DescLoad_envd.xml", "RiskImputed.fods"}),
                         [](const auto& info) { return info.param.descriptor.substr(9, info.param.descriptor.size() - 13); });

}  // namespace
