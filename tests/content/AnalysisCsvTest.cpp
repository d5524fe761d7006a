// The CSV reading of the end-to-end test: quoting, windows-1251, and numbers
// written raw or as displayed in either locale.
#include "AnalysisCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace content_test;

namespace {

bool reads(const std::string& text, double value) {
    for (const auto& n : parseCsvNumber(text))
        if (std::abs(n.value - value) <= n.tolerance) return true;
    return false;
}

}  // namespace

TEST(AnalysisCsv, NumbersInEveryWrittenForm) {
    struct Case {
        const char* text;
        double value;
        bool matches;
    };
    const Case cases[] = {
        {"0.472554060184485", 0.472554060184485, true},
        {"0.473", 0.4725, true},          // rounded display: half a unit of the last digit
        {"0.473", 0.4720, false},
        {"0,473", 0.473, true},           // decimal comma
        {"127,300", 127300, true},        // grouping comma of an English display
        {"127,300", 127.3, true},         // or a decimal comma: both readings stay
        {"127\xC2\xA0" "300", 127300, true},  // no-break-space grouping
        {"1,234.5", 1234.5, true},
        {"1.234,5", 1234.5, true},
        {"-3,990", -3990, true},
        {"-2310.2", -2310.2, true},
        {"1.23E-05", 1.23e-5, true},
        {"12,34", 1234, false},           // not a grouping
    };
    for (const auto& c : cases) EXPECT_EQ(reads(c.text, c.value), c.matches) << c.text << " as " << c.value;
    EXPECT_TRUE(parseCsvNumber("").empty());
    EXPECT_TRUE(parseCsvNumber("норма").empty());
}

TEST(AnalysisCsv, QuotedFieldsAndWindows1251) {
    const auto path = (std::filesystem::temp_directory_path() / "content_csv_test.csv").string();
    {
        std::ofstream f(path, std::ios::binary);
        // "ООО ""А"", ИНН 1",Ка,"0,5"  then a field with a line break
        f << "\"\xCE\xCE\xCE \"\"\xC0\"\", \xC8\xCD\xCD 1\",\xCA\xE0,\"0,5\"\r\n\"a\r\nb\",,\r\n";
    }
    const CsvTable t = readCsv(path);
    std::remove(path.c_str());
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(cellOf(t, 0, 0), "ООО \"А\", ИНН 1");
    EXPECT_EQ(cellOf(t, 0, 1), "Ка");
    EXPECT_EQ(cellOf(t, 0, 2), "0,5");
    EXPECT_EQ(cellOf(t, 1, 0), "a\nb");
    EXPECT_EQ(cellOf(t, 1, 2), "");
    EXPECT_EQ(cellOf(t, 5, 5), "");
}
