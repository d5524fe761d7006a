// End to end: the real program in batch mode ("/c csv <report> <folder>")
// with LibreOffice fills the shipped template with one sample report, runs
// its macro and writes "<name>_1.csv" (the analysis sheet, active after the
// macro) and "<name>_2.csv" (sheet "Форма2"). Every ratio, model score and
// evaluation of the analysis column must equal the methodology computed here
// from the report XML.
//
// The command is the built program; ATREVO_BATCH_COMMAND replaces it (for
// example by a stand-in that drives LibreOffice the same way).
#include "AnalysisCsv.h"
#include "FinancialMethod.h"
#include "ReportFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Root of the source tree; every ReportCase folder and every sample path is appended to it with
// "/".
const std::string kSource = ATREVO_SOURCE_DIR;

// Picks one sample report by the attributes of its XML. findReport compares knd, year and period
// with "Файл/Документ" and version with "Файл/ВерсФорм".
struct ReportCase {
    std::string name;     // test name
    std::string folder;   // below the source tree
    std::string knd;
    std::string year;
    std::string period;
    std::string version;  // empty: any
};

// gtest prints a parameter through this, so a failing case shows its name and not the bytes of the
// struct.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Walks the XML files under the folder in the order xmlFilesUnder gives them and returns the first
// whose attributes all match; when several files match, that order decides which one is tested.
std::string findReport(const ReportCase& c) {
    for (const auto& path : xmlFilesUnder(kSource + "/" + c.folder)) {
        XmlFile f(path);
        if (f.attribute("Файл/Документ", "КНД") == c.knd && f.attribute("Файл/Документ", "ОтчетГод") == c.year &&
            f.attribute("Файл/Документ", "Период") == c.period &&
            (c.version.empty() || f.attribute("Файл", "ВерсФорм") == c.version))
            return path;
    }
    // An empty path means no match; each caller asserts on it before running anything.
    return {};
}

// Quotes for a POSIX shell: the text goes inside single quotes and each embedded quote becomes
// '\'' (close, escaped quote, reopen), so "a'b" becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the batch analysis of one report into a fresh folder; returns the folder.
fs::path runBatch(const std::string& report, const std::string& caseName) {
    // Each case gets its own folder, emptied first, so outputs of an earlier run cannot satisfy
    // the existence checks that follow.
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / caseName;
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    fs::create_directories(work / "tmp");
    const fs::path out = work / "out";
    // The variables are set for the whole test process and stay set for later tests; each run gets
    // an offscreen Qt platform and a registry and temp folder of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NV_REGISTRY_DIR", (work / "registry").c_str(), 1);
    setenv("TMPDIR", (work / "tmp").c_str(), 1);
    // An unset or empty ATREVO_BATCH_COMMAND falls back to the built program. The replacement is
    // used verbatim, not quoted, so it may carry arguments of its own.
    const char* replacement = std::getenv("ATREVO_BATCH_COMMAND");
    const std::string program = replacement && *replacement ? replacement : quoted(ATREVO_PROGRAM);
    // Standard output and errors both go to program.log in the case folder, which is where to look
    // when the run fails.
    const std::string command = program + " /c csv " + quoted(report) + " " + quoted(out.string()) + " > " +
                                quoted((work / "program.log").string()) + " 2>&1";
    // The raw std::system status is compared with zero. It is an EXPECT, not an ASSERT, so the
    // caller still goes on to report which output files are missing.
    const int rc = std::system(command.c_str());
    EXPECT_EQ(rc, 0) << command;
    return out;
}

class AnalysisEndToEnd : public ::testing::TestWithParam<ReportCase> {};

// Three kinds of expectation, in this order: text is compared exactly; no text and no number means
// the cell must be empty; otherwise the number must match.
void expectCell(const std::string& code, const std::string& actual, const ExpectedCell& expected) {
    SCOPED_TRACE("code " + code + ", cell \"" + actual + "\"");
    if (expected.text) {
        EXPECT_EQ(actual, *expected.text);
        return;
    }
    if (!expected.number) {
        EXPECT_EQ(actual, "") << "expected an empty cell";
        return;
    }
    // Any reading within its tolerance is enough: "127,300" matches both 127300 and 127.3. An
    // ASSERT here returns only from this helper, not from the test.
    const auto readings = parseCsvNumber(actual);
    ASSERT_FALSE(readings.empty()) << "expected " << *expected.number;
    bool matches = false;
    for (const auto& n : readings) matches = matches || std::fabs(n.value - *expected.number) <= n.tolerance;
    // The message shows only the first reading, even when the cell had two.
    EXPECT_TRUE(matches) << "expected " << *expected.number << ", read " << readings.front().value;
}

}  // namespace

// Finds the report, runs the batch, locates the period column, builds the expected cells from the
// XML and compares each one with the row of the same code, then checks revenue on "Форма2".
TEST_P(AnalysisEndToEnd, EveryIndicatorOfTheCsvMatchesTheMethodology) {
    const ReportCase& c = GetParam();
    const std::string report = findReport(c);
    ASSERT_FALSE(report.empty()) << "no sample report for " << c.name;
    const fs::path out = runBatch(report, c.name);
    // The outputs are named after the report's stem: "<stem>_1.csv" and "<stem>_2.csv".
    const std::string base = fs::path(report).stem().string();

    const fs::path analysisCsv = out / (base + "_1.csv");
    const fs::path incomeCsv = out / (base + "_2.csv");
    ASSERT_TRUE(fs::exists(analysisCsv)) << analysisCsv;
    ASSERT_TRUE(fs::exists(incomeCsv)) << incomeCsv;
    const CsvTable analysis = readCsv(analysisCsv.string());

    // The one column that received the document carries its heading in row 1.
    std::vector<size_t> filled;
    // Columns 0 and 1 are skipped (column 1 holds the row codes). Exactly one later heading may be
    // non-empty. at(0) throws when the sheet has no rows.
    for (size_t col = 2; col < analysis.at(0).size(); ++col)
        if (!analysis[0][col].empty()) filled.push_back(col);
    ASSERT_EQ(filled.size(), 1u) << "one report, one period column";
    const size_t col = filled.front();
    XmlFile xml(report);
    // Period "21" maps to I кв, "31" or "22" to II кв, and "33" or "23" to III кв. Any other code,
    // such as the "34" and "24" of the cases, maps to IV кв.
    const std::string periodName = c.period == "21" ? "I кв" : c.period == "31" || c.period == "22" ? "II кв"
                                   : c.period == "33" || c.period == "23"                          ? "III кв"
                                                                                                    : "IV кв";
    // The expected heading has the form "2021г. IV кв".
    EXPECT_EQ(analysis[0][col], c.year + "г. " + periodName);

    std::map<std::string, ExpectedCell> expected;
    // Only these two KND values are read as a statement. Any other report expects whatever
    // expectedEmptyStatement returns for the statement rows.
    const bool statement = c.knd == "0710099" || c.knd == "0710096";
    expected = statement ? expectedForStatement(readStatement(xml)) : expectedEmptyStatement();
    // Each declaration is passed only when the report's KND is that declaration's; the other
    // argument is null.
    auto declarations = expectedForDeclarations(c.knd == "1151006" ? &xml : nullptr, c.knd == "1151001" ? &xml : nullptr);
    // insert keeps the statement's entry wherever a declaration code repeats one.
    expected.insert(declarations.begin(), declarations.end());

    // Maps each code in column 1 to its first row; a code that appears again further down is
    // ignored.
    std::map<std::string, size_t> rowOf;
    for (size_t r = 0; r < analysis.size(); ++r) {
        const std::string code = cellOf(analysis, r, 1);
        if (!code.empty() && !rowOf.count(code)) rowOf[code] = r;
    }
    for (const auto& [code, cell] : expected) {
        auto it = rowOf.find(code);
        // The ASSERT stops the test at the first code the sheet lacks, before any cells are
        // compared.
        ASSERT_NE(it, rowOf.end()) << "the analysis sheet has no row " << code;
        expectCell(code, cellOf(analysis, it->second, col), cell);
    }
    // A lower bound on the number of checked cells, so a methodology that checks very little fails
    // here.
    EXPECT_GE(expected.size(), 200u);

    // "Форма2": the income statement as transferred, revenue of the reporting year.
    const CsvTable income = readCsv(incomeCsv.string());
    ASSERT_FALSE(income.empty());
    // "Форма2" carries the same period heading in the same column as the analysis sheet.
    EXPECT_EQ(cellOf(income, 0, col), analysis[0][col]);
    if (statement) {
        bool revenueFound = false;
        for (size_t r = 0; r < income.size() && !revenueFound; ++r) {
            if (cellOf(income, r, 1) != "2110") continue;
            revenueFound = true;
            // Index 0 is the reporting year's revenue, passed as the expected number with no text.
            expectCell("2110", cellOf(income, r, col), ExpectedCell{readStatement(xml).income.at("2110")[0], {}});
        }
        EXPECT_TRUE(revenueFound);
    }
}

// The lambda names each instance after ReportCase::name, so names must be unique and valid as test
// names; they also name the work folders.
INSTANTIATE_TEST_SUITE_P(
    SampleReports, AnalysisEndToEnd,
    ::testing::Values(
        ReportCase{"PlantStatement2021", "data/samples/plant", "0710099", "2021", "34", ""},
        ReportCase{"PlantStatement2019OldFormat", "data/samples/plant", "0710099", "2019", "34", ""},
        ReportCase{"TraderStatement2021Distressed", "data/samples/trader", "0710099", "2021", "34", ""},
        ReportCase{"EquityNamedKapital", "tests/content/format-samples", "0710099", "2021", "34", "5.11"},
        ReportCase{"SimplifiedStatement", "tests/content/format-samples", "0710096", "2021", "34", "5.03"},
        ReportCase{"ProfitTaxDeclaration", "data/samples/plant", "1151006", "2021", "34", ""},
        ReportCase{"VatDeclarationDistressed", "data/samples/trader", "1151001", "2021", "24", ""}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

TEST(AnalysisEndToEndWorkbook, XlsKindWritesTheMacroEnabledWorkbook) {
    const std::string report =
        findReport(ReportCase{"", "data/samples/plant", "0710099", "2021", "34", ""});
    ASSERT_FALSE(report.empty());
    // The same fallback as runBatch. This run sets no TMPDIR of its own and does not redirect
    // output to a log.
    const std::string program = std::getenv("ATREVO_BATCH_COMMAND") && *std::getenv("ATREVO_BATCH_COMMAND")
                                    ? std::getenv("ATREVO_BATCH_COMMAND")
                                    : quoted(ATREVO_PROGRAM);
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / "XlsKind";
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NV_REGISTRY_DIR", (work / "registry").c_str(), 1);
    const std::string command = program + " /c xls " + quoted(report) + " " + quoted((work / "out").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path xlsm = work / "out" / (fs::path(report).stem().string() + ".xlsm");
    ASSERT_TRUE(fs::exists(xlsm)) << xlsm;
    // A file shorter than two bytes leaves zeros in magic, so the comparison fails instead of
    // reading past the end.
    std::ifstream f(xlsm, std::ios::binary);
    char magic[2] = {};
    f.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK") << "an Office Open XML package";
}

namespace {

// The report with its KPP and OKTMO replaced by codes that start with 0.
std::string WithLeadingZeroCodes(const std::string& report, const fs::path& folder) {
    std::ifstream in(report, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both replacements have the same length as the digits they replace. Each search resumes after
    // the replaced text, so inserted digits are never scanned again.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"509901001", "059901001"},
                                   std::pair<std::string, std::string>{"46999000", "04699000"}})
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
    // The copy keeps the report's file name, so the stem-based output names still match.
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(report).filename();
    // The temporary stream writes and closes at the end of the statement, before the path is
    // returned.
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy.string();
}

// Reads all of the command's standard output. A failing popen gives an empty string, and the exit
// status is ignored; callers check for empty output.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

}  // namespace

// Codes are text: a KPP (and an OKTMO) starting with 0 reaches the analysis
// sheet and the workbook as written, not as a number without its zero.
TEST(AnalysisEndToEndTaxpayer, CodesStartingWithZeroStayText) {
    const ReportCase cases[] = {
        {"LeadingZeroStatement", "data/samples/trader", "0710099", "2021", "34", ""},
        {"LeadingZeroVat", "data/samples/trader", "1151001", "2021", "24", ""},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = findReport(c);
        ASSERT_FALSE(source.empty());
        // The copy goes to "<name>-input", separate from the "<name>" folder that runBatch
        // empties, so the run does not delete its own input.
        const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / (c.name + "-input");
        fs::remove_all(work);
        const std::string report = WithLeadingZeroCodes(source, work);
        const fs::path out = runBatch(report, c.name);
        const CsvTable analysis = readCsv((out / (fs::path(report).stem().string() + "_1.csv")).string());
        bool found = false;
        // Every cell that mentions "КПП " must carry the code with its leading zero, and at least
        // one such cell must exist.
        for (const auto& row : analysis)
            for (const std::string& cell : row)
                if (cell.find("КПП ") != std::string::npos) {
                    found = true;
                    EXPECT_NE(cell.find("КПП 059901001"), std::string::npos) << cell;
                }
        EXPECT_TRUE(found) << "no taxpayer line on the analysis sheet";
    }

    // The workbook: the KPP cells of "Форма1" are strings.
    const std::string report =
        WithLeadingZeroCodes(findReport(cases[0]), fs::path(ATREVO_TEST_WORK_DIR) / "LeadingZeroXls-input");
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / "LeadingZeroXls";
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    // Only the registry folder is reset here. QT_QPA_PLATFORM and TMPDIR are still the ones set by
    // the last runBatch in the loop.
    setenv("NV_REGISTRY_DIR", (work / "registry").c_str(), 1);
    const std::string program = std::getenv("ATREVO_BATCH_COMMAND") && *std::getenv("ATREVO_BATCH_COMMAND")
                                    ? std::getenv("ATREVO_BATCH_COMMAND")
                                    : quoted(ATREVO_PROGRAM);
    ASSERT_EQ(std::system((program + " /c xls " + quoted(report) + " " + quoted((work / "out").string())).c_str()), 0);
    const fs::path xlsm = work / "out" / (fs::path(report).stem().string() + ".xlsm");
    // Sheets are stored as sheet<n>.xml in the workbook's order.
    const std::string workbook = CommandOutput("unzip -p " + quoted(xlsm.string()) + " xl/workbook.xml");
    int number = 0;
    bool named = false;
    // number counts the "<sheet " entries up to and including the one named "Форма1", giving its
    // 1-based position.
    for (size_t at = workbook.find("<sheet "); at != std::string::npos && !named; at = workbook.find("<sheet ", at + 1)) {
        ++number;
        // The compared length includes the closing quote, so a sheet named "Форма10" does not
        // match.
        named = workbook.compare(workbook.find("name=\"", at) + 6, std::string("Форма1\"").size(), "Форма1\"") == 0;
    }
    ASSERT_TRUE(named) << workbook.substr(0, 400);
    const std::string sheet =
        CommandOutput("unzip -p " + quoted(xlsm.string()) + " xl/worksheets/sheet" + std::to_string(number) + ".xml");
    ASSERT_FALSE(sheet.empty()) << xlsm;
    int kppCells = 0;
    // Row 4, columns C to N; only cells that hold a value are counted.
    for (char column = 'C'; column <= 'N'; ++column) {
        const std::string tag = std::string("<c r=\"") + column + "4\"";
        const size_t at = sheet.find(tag);
        if (at == std::string::npos)
            continue;
        // cell is the opening tag up to '>'; a tag ending in "/>" has no content.
        const size_t close = sheet.find('>', at);
        const std::string cell = sheet.substr(at, close - at);
        if (sheet[close - 1] == '/')
            continue;   // an empty cell
        const size_t end = sheet.find("</c>", at);
        // A cell whose first "<v>" lies beyond its "</c>", or that has none, holds no value.
        if (end == std::string::npos || sheet.find("<v>", at) > end)
            continue;   // an empty cell
        ++kppCells;
        // t="s" marks a shared-string cell in SpreadsheetML, so the code is stored as text, not as
        // a number.
        EXPECT_NE(cell.find("t=\"s\""), std::string::npos) << cell;
    }
    // Exactly one cell of that row may carry a value.
    EXPECT_EQ(kppCells, 1);
}
