// End to end: the tax-risk assessment of each regime through the program's
// own logic without a window (descriptor of the regime, intake in mode 1 with
// its 2-НДФЛ merge, the check of indispensable reports, the workbook run with
// LibreOffice, the summary sheet saved as CSV). Every criterion's value,
// threshold and verdict of every year must equal what RiskMethod computes
// from the report XML.
#include "AnalysisCsv.h"
#include "ReportFile.h"
#include "RiskMethod.h"

#include "app/analysis/AnalysisRun.h"
#include "app/intake/ReportIntake.h"
#include "app/shell/AtrevoShell.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace content_test;
namespace fs = std::filesystem;

namespace {

const std::string kData = ATREVO_SOURCE_DIR "/data";

struct RiskRun {
    fs::path csv;                      // the summary sheet, when the run delivered
    QList<nv::ShownMessage> intakeMessages;
    QList<nv::ShownMessage> runMessages;
    bool delivered = false;
};

nv::RegimeOptions optionsOf(Regime regime) {
    nv::RegimeOptions o;
    o.Option1 = regime == Regime::General;
    o.Option2 = regime == Regime::Simplified;
    o.Option3 = regime == Regime::Imputed;
    return o;
}

QString suffixOf(Regime regime) {
    return regime == Regime::General ? QStringLiteral("_orn") : regime == Regime::Simplified ? QStringLiteral("_usn")
                                                                                             : QStringLiteral("_envd");
}

// The reports of the risk tab, added as the user adds them, then "Выполнить"
// with the batch output of CSV files.
RiskRun runRisk(const std::string& caseName, Regime regime, const std::vector<std::string>& reports,
                const std::string& programFolder = kData) {
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / caseName;
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    fs::create_directories(work / "tmp");
    setenv("TMPDIR", (work / "tmp").c_str(), 1);
    setenv("NV_REGISTRY_DIR", (work / "registry").c_str(), 1);
    setenv("ATREVO_PROGRAM_DIR", programFolder.c_str(), 1);

    nv::ScriptedUi ui;
    ui.Unattended = true;
    nv::ScopedUi scope(ui);
    nv::AtrevoShell shell;
    shell.Intake.Mode = 1;
    nv::ReportIntake intake(shell.Intake);
    EXPECT_TRUE(intake.LoadDescriptor(suffixOf(regime)));
    for (const auto& report : reports) EXPECT_TRUE(intake.FileAddToList(QString::fromStdString(report), false));
    intake.SortDocumentList();
    intake.CommandEnable();

    RiskRun result;
    result.intakeMessages = ui.Messages;
    ui.Messages.clear();
    shell.Analysis.Regime = optionsOf(regime);
    shell.Analysis.OutputKind = 2;
    shell.Analysis.Unattended = true;
    shell.Analysis.BatchInputFile = QString::fromStdString((work / "risk.xml").string());
    shell.Analysis.BatchOutputFolder = QString::fromStdString((work / "out").string()) + QLatin1Char('/');
    nv::AnalysisRun run(shell.Analysis, shell.Intake);
    run.PrepareWorkFolder();
    run.RunAnalysis();
    result.runMessages = ui.Messages;
    result.delivered = shell.Analysis.LastRunSucceeded && shell.Analysis.LastRunDelivered;
    result.csv = work / "out" / "risk_1.csv";
    return result;
}

std::vector<std::string> samplesOf(const std::string& folder, const std::function<bool(const XmlFile&)>& drop = {}) {
    std::vector<std::string> out;
    for (const auto& path : xmlFilesUnder(kData + "/samples/" + folder)) {
        if (drop && drop(XmlFile(path))) continue;
        out.push_back(path);
    }
    return out;
}

std::string texts(const QList<nv::ShownMessage>& messages) {
    std::string s;
    for (const auto& m : messages) s += m.Text.toStdString() + "\n---\n";
    return s;
}

void expectNumberCell(const std::string& what, const std::string& actual, const std::optional<double>& expected) {
    SCOPED_TRACE(what + ": cell \"" + actual + "\"");
    if (!expected) {
        EXPECT_EQ(actual, "") << "expected an empty cell";
        return;
    }
    const auto readings = parseCsvNumber(actual);
    ASSERT_FALSE(readings.empty()) << "expected " << *expected;
    bool matches = false;
    for (const auto& n : readings)
        matches = matches || std::fabs(n.value - *expected) <= std::max(n.tolerance, std::fabs(*expected) * 1e-9);
    EXPECT_TRUE(matches) << "expected " << *expected << ", read " << readings.front().value;
}

// The summary sheet: column B the criterion's code, then per year value, threshold, verdict.
void expectSummary(const fs::path& csv, const RiskSummary& expected) {
    ASSERT_TRUE(fs::exists(csv)) << csv;
    const CsvTable table = readCsv(csv.string());
    std::map<std::string, size_t> rowOf;
    for (size_t r = 0; r < table.size(); ++r) {
        const std::string code = cellOf(table, r, 1);
        if (code.rfind("К", 0) == 0 && code != "Код") rowOf[code] = r;
    }
    EXPECT_EQ(rowOf.size(), expected.size()) << "one summary row per criterion";
    for (const auto& [code, cells] : expected) {
        auto it = rowOf.find(code);
        ASSERT_NE(it, rowOf.end()) << "no summary row " << code;
        for (size_t i = 0; i < kRiskYears.size(); ++i) {
            const std::string where = code + " " + std::to_string(kRiskYears[i]);
            expectNumberCell(where + " value", cellOf(table, it->second, 3 + 3 * i), cells[i].value);
            expectNumberCell(where + " threshold", cellOf(table, it->second, 4 + 3 * i), cells[i].threshold);
            EXPECT_EQ(cellOf(table, it->second, 5 + 3 * i), cells[i].verdict) << where;
        }
    }
}

size_t countVerdicts(const RiskSummary& summary, const std::string& verdict) {
    size_t n = 0;
    for (const auto& [code, cells] : summary)
        for (const auto& c : cells) n += c.verdict == verdict;
    return n;
}

struct SampleCase {
    std::string name;
    std::string folder;
    Regime regime;
    int mergedNdflFiles;   // further 2-НДФЛ files merged into a listed document
    size_t risks;          // "риск" verdicts the sample is made to show
    std::function<bool(const XmlFile&)> drop = {};   // reports of the sample left out
    std::string noReport = {};                       // a criterion that then lacks a report ("К5 2020")
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class RiskSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(RiskSamples, TheSummaryShowsEveryCriterionAsComputedFromTheReports) {
    const SampleCase& c = GetParam();
    const auto reports = samplesOf(c.folder, c.drop);
    const RiskRun run = runRisk(c.name, c.regime, reports);

    // Every report is accepted; the only messages are the 2-НДФЛ merges.
    int merges = 0;
    for (const auto& m : run.intakeMessages) {
        EXPECT_TRUE(m.Text.endsWith(QStringLiteral("-го файла 2-НДФЛ добавлены."))) << m.Text.toStdString();
        merges += m.Text == QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены.");
    }
    EXPECT_EQ(merges, c.mergedNdflFiles);
    EXPECT_TRUE(run.runMessages.isEmpty()) << texts(run.runMessages);
    ASSERT_TRUE(run.delivered);

    const RiskSummary expected = ExpectedRiskSummary(c.regime, reports, RiskReferences{});
    EXPECT_EQ(countVerdicts(expected, "риск"), c.risks);
    // The shipped reference sheet is empty: the industry criteria cannot be assessed.
    EXPECT_EQ(expected.at("К1")[1].verdict.rfind("не оценивается: ", 0), 0u) << expected.at("К1")[1].verdict;
    EXPECT_EQ(expected.at("К11а")[1].verdict, "не оценивается: нет ориентира");
    if (!c.noReport.empty()) {
        const std::string code = c.noReport.substr(0, c.noReport.find(' '));
        const int year = std::stoi(c.noReport.substr(c.noReport.find(' ') + 1));
        EXPECT_EQ(expected.at(code)[year - 2019].verdict, "не оценивается: нет отчета");
    }
    expectSummary(run.csv, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Regimes, RiskSamples,
    ::testing::Values(
        // VAT deductions of 2020 at 92.8 % and expenses outgrowing income in 2020.
        SampleCase{"GeneralRegimeWithVatDeductionsAbove89Percent", "risk-orn-vat", Regime::General, 0, 2},
        // Two 2-НДФЛ files of 2020 (head office and branch) merged into one document.
        SampleCase{"GeneralRegimeCleanWithBranchWageFiles", "risk-orn-clean", Regime::General, 1, 0},
        // Income at 96 % and 98 % of the limit in 2020 and 2021, headcount 96 in 2019, costs outgrowing income in 2020.
        SampleCase{"SimplifiedRegimeNearTheIncomeLimit", "risk-usn", Regime::Simplified, 0, 4},
        // Sales hall at 146 of 150 m² in 2020; 2021 without the regime.
        SampleCase{"ImputedIncomeWithReturnsOf2019And2020", "risk-envd", Regime::Imputed, 0, 3},
        // Reports that are not indispensable left out: the 2020 headcount (wage
        // criterion) and, for the imputed-income taxpayer, every report of 2021
        // (no column for the year at all).
        SampleCase{"GeneralRegimeWithoutTheHeadcountOf2020", "risk-orn-vat", Regime::General, 0, 2,
                   [](const XmlFile& f) {
                       return f.attribute("Файл/Документ/СодПерСвед", "ДатаСредСпЧисл") == "01.01.2021";
                   },
                   "К5 2020"},
        SampleCase{"ImputedIncomeWithoutAnyReportOf2021", "risk-envd", Regime::Imputed, 0, 2,
                   [](const XmlFile& f) { return f.attribute("Файл/Документ", "ОтчетГод") == "2021"; }, "К2 2021"}),
    [](const auto& info) { return info.param.name; });

// --- the reference sheet, filled in by the user --------------------------------

std::string cellText(xmlNodePtr cell) {
    for (xmlNodePtr p = cell->children; p; p = p->next)
        if (p->type == XML_ELEMENT_NODE) {
            xmlChar* t = xmlNodeGetContent(p);
            std::string s = t ? reinterpret_cast<const char*>(t) : "";
            xmlFree(t);
            return s;
        }
    return {};
}

std::vector<xmlNodePtr> cellsOf(xmlNodePtr row) {
    std::vector<xmlNodePtr> cells;
    for (xmlNodePtr c = row->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) cells.push_back(c);
    return cells;
}

void setNumber(xmlNodePtr cell, double v) {
    xmlNsPtr office = xmlSearchNs(cell->doc, cell, BAD_CAST "office");
    xmlSetNsProp(cell, office, BAD_CAST "value-type", BAD_CAST "float");
    xmlSetNsProp(cell, office, BAD_CAST "value", BAD_CAST std::to_string(v).c_str());
}

void setText(xmlNodePtr cell, const std::string& text) {
    xmlNsPtr office = xmlSearchNs(cell->doc, cell, BAD_CAST "office");
    xmlNsPtr textNs = xmlSearchNs(cell->doc, cell, BAD_CAST "text");
    xmlSetNsProp(cell, office, BAD_CAST "value-type", BAD_CAST "string");
    xmlNewChild(cell, textNs, BAD_CAST "p", BAD_CAST text.c_str());
}

// A copy of the program folder whose template has the given industry
// (section row) and regional (one row of the region table) figures typed in,
// the way a user types them.
std::string folderWithReferences(const std::string& name, const std::string& descriptor, const std::string& templ,
                                 const std::string& section, const std::string& regionCode,
                                 const RiskReferences& refs) {
    const fs::path folder = fs::path(ATREVO_TEST_WORK_DIR) / (name + "-program");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(kData + "/" + descriptor, folder / descriptor);
    XmlFile source(kData + "/" + templ);
    xmlDocPtr doc = xmlCopyDoc(source.doc(), 1);
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathRegisterNs(ctx, BAD_CAST "table", BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    xmlXPathObjectPtr rows =
        xmlXPathEvalExpression(BAD_CAST "//table:table[@table:name='Ориентиры']/table:table-row", ctx);
    bool industryDone = false, regionDone = false, nextIsRegion = false;
    for (int i = 0; rows && rows->nodesetval && i < rows->nodesetval->nodeNr; ++i) {
        const auto cells = cellsOf(rows->nodesetval->nodeTab[i]);
        if (cells.empty()) continue;
        const std::string first = cellText(cells[0]);
        if (first == section && cells.size() >= 11) {
            for (size_t y = 0; y < 3; ++y) {
                const int year = kRiskYears[y];
                if (refs.burden.count(year)) setNumber(cells[2 + y], refs.burden.at(year));
                if (refs.salesProfitability.count(year)) setNumber(cells[5 + y], refs.salesProfitability.at(year));
                if (refs.assetsProfitability.count(year)) setNumber(cells[8 + y], refs.assetsProfitability.at(year));
            }
            industryDone = true;
        } else if (nextIsRegion) {
            setText(cells[0], regionCode);
            for (size_t y = 0; y < 3; ++y) {
                const int year = kRiskYears[y];
                if (refs.regionalWage.count(year)) setNumber(cells[2 + y], refs.regionalWage.at(year));
                if (refs.regionalVatShare.count(year)) setNumber(cells[5 + y], refs.regionalVatShare.at(year));
            }
            regionDone = true;
            nextIsRegion = false;
        } else if (first == "Код") {
            nextIsRegion = true;
        }
    }
    EXPECT_TRUE(industryDone && regionDone) << "the reference sheet has no row for section " << section;
    xmlXPathFreeObject(rows);
    xmlXPathFreeContext(ctx);
    xmlSaveFormatFileEnc((folder / templ).c_str(), doc, "UTF-8", 0);
    xmlFreeDoc(doc);
    return folder.string();
}

TEST(RiskReferenceSheet, FiguresTypedIntoTheReferenceSheetTurnNotAssessedIntoVerdicts) {
    RiskReferences refs;
    refs.burden = {{2019, 2.5}, {2021, 11.75}};
    refs.salesProfitability = {{2020, 5.0}, {2021, 4.25}};
    refs.assetsProfitability = {{2019, 12.0}};
    refs.regionalWage = {{2019, 60250.0}, {2020, 51500.0}};
    refs.regionalVatShare = {{2020, 90.88}};
    // The furniture maker: ОКВЭД 31.01 is in section C; its INN starts with 77.
    const std::string folder = folderWithReferences("filled", "DescLoad_orn.xml", "RiskGeneral.fods", "C", "77", refs);
    const auto reports = samplesOf("risk-orn-vat");
    const RiskRun run = runRisk("FilledReferences", Regime::General, reports, folder);
    ASSERT_TRUE(run.delivered) << texts(run.runMessages);

    const RiskSummary expected = ExpectedRiskSummary(Regime::General, reports, refs);
    // The figures give both verdicts and leave other years without a reference.
    EXPECT_GE(countVerdicts(expected, "риск"), 5u);
    EXPECT_GE(countVerdicts(expected, "нет риска"), 10u);
    EXPECT_EQ(expected.at("К1")[1].verdict, "не оценивается: нет ориентира");
    expectSummary(run.csv, expected);
}

// --- indispensable reports ---------------------------------------------------------

struct MissingCase {
    std::string name;
    std::string folder;
    Regime regime;
    std::function<bool(const XmlFile&)> drop;   // the reports left out
    std::string missingList;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class RiskMissingReports : public ::testing::TestWithParam<MissingCase> {};

TEST_P(RiskMissingReports, AreNamedAndNoWorkbookIsMade) {
    const MissingCase& c = GetParam();
    const RiskRun run = runRisk(c.name, c.regime, samplesOf(c.folder, c.drop));
    ASSERT_EQ(run.runMessages.size(), 1) << texts(run.runMessages);
    EXPECT_EQ(run.runMessages[0].Text.toStdString(),
              "Анализ рисков не может быть произведен, так как в списке анализируемых документов отсутствуют "
              "следующие критически необходимые для анализа отчеты: \r\n" + c.missingList);
    EXPECT_EQ(run.runMessages[0].Title, QStringLiteral("Norvik: Финансовый анализ"));
    EXPECT_FALSE(run.delivered);
    EXPECT_FALSE(fs::exists(run.csv.parent_path()));
}

auto formYear(const std::string& knd, const std::string& year) {
    return [=](const XmlFile& f) {
        return f.attribute("Файл/Документ", "КНД") == knd && f.attribute("Файл/Документ", "ОтчетГод") == year;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Regimes, RiskMissingReports,
    ::testing::Values(
        MissingCase{"GeneralWithoutTheProfitTaxReturnOf2021", "risk-orn-vat", Regime::General,
                    formYear("1151006", "2021"), "Декларация по налогу на прибыль за 2021 год\r\n"},
        // Every VAT return of 2020 left out: the year's VAT return is named once.
        MissingCase{"GeneralWithoutVatReturnsOf2020", "risk-orn-clean", Regime::General, formYear("1151001", "2020"),
                    "Декларация по НДС за 2020 год\r\n"},
        MissingCase{"SimplifiedWithoutTwoReturns", "risk-usn", Regime::Simplified,
                    [](const XmlFile& f) {
                        return f.attribute("Файл/Документ", "КНД") == "1152017" &&
                               f.attribute("Файл/Документ", "ОтчетГод") != "2020";
                    },
                    "Декларация по налогу, уплачиваемому в связи с применением УСН за 2021 год\r\n"
                    "Декларация по налогу, уплачиваемому в связи с применением УСН за 2019 год\r\n"},
        // The check looks at form and year: with no return of 2019 at all the year is named once.
        MissingCase{"ImputedWithoutTheReturnsOf2019", "risk-envd", Regime::Imputed, formYear("1152016", "2019"),
                    "Декларация по ЕНВД за 2019 год\r\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
