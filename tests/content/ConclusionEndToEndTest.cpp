// End to end: the analyst's conclusion (sheet "Заключение") and the printable
// report. The real program analyses one statement in batch mode with
// LibreOffice; the saved workbook is read back sheet by sheet, and every
// sentence of the conclusion is checked against values computed here from the
// report XML (FinancialMethod), against the numbers of the sheet "Анализ" of
// the same workbook, and against the grading rule restated here.
//
// The command is the built program; ATREVO_BATCH_COMMAND replaces it.
#include "AnalysisCsv.h"
#include "FinancialMethod.h"
#include "ReportFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Root of the source tree that sample folders and the driver script are appended to.
const std::string kSource = ATREVO_SOURCE_DIR;
// The UTF-8 bytes of U+00A0, the no-break space used as a thousands separator.
const std::string kNbsp = "\xC2\xA0";

// POSIX single quoting: each embedded quote becomes '\'', so "a'b" becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// An unset or empty ATREVO_BATCH_COMMAND falls back to the quoted built program; a replacement is
// used verbatim and may include arguments.
std::string programCommand() {
    const char* replacement = std::getenv("ATREVO_BATCH_COMMAND");
    return replacement && *replacement ? replacement : quoted(ATREVO_PROGRAM);
}

// The "conclusion-" prefix keeps these folders apart from those of the analysis test. The
// variables are process-wide and stay set for the tests that follow.
fs::path freshWorkDir(const std::string& caseName) {
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / ("conclusion-" + caseName);
    fs::remove_all(work);
    fs::create_directories(work / "registry");
    fs::create_directories(work / "tmp");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NV_REGISTRY_DIR", (work / "registry").c_str(), 1);
    setenv("TMPDIR", (work / "tmp").c_str(), 1);
    return work;
}

// "/c <kind> <report> <work>/out"; returns the output folder.
fs::path runBatch(const std::string& kind, const std::string& report, const fs::path& work) {
    // A non-zero status is reported but does not stop the test; the caller checks that the
    // expected output file exists.
    const fs::path out = work / "out";
    const std::string command = programCommand() + " /c " + kind + " " + quoted(report) + " " +
                                quoted(out.string()) + " > " + quoted((work / "program.log").string()) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

// Every sheet of a saved workbook as CSV (windows-1251), by a headless office
// with a profile of its own.
std::map<std::string, CsvTable> readWorkbookSheets(const fs::path& workbook, const fs::path& work) {
    // The fixed copy name makes every converted file start with "book-", whatever the report is
    // called.
    const fs::path copy = work / "book.xlsm";
    fs::copy_file(workbook, copy, fs::copy_options::overwrite_existing);
    const fs::path csv = work / "sheets";
    const std::string command =
        "soffice -env:UserInstallation=file://" + (work / "office-profile").string() +
        " --headless --norestore --convert-to "
        "'csv:Text - txt - csv (StarCalc):44,34,34,1,,0,false,true,false,false,false,-1' --outdir " +
        quoted(csv.string()) + " " + quoted(copy.string()) + " > " + quoted((work / "convert.log").string()) +
        " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, CsvTable> sheets;
    // Without the output folder the map stays empty; callers assert on the sheets they need, which
    // reports the failed conversion.
    if (!fs::exists(csv)) return sheets;
    for (const auto& entry : fs::directory_iterator(csv)) {
        const std::string stem = entry.path().stem().string();  // "book-<sheet>"
        // rfind(..., 0) == 0 tests for the prefix, and substr(5) drops "book-" to leave the sheet
        // name.
        if (stem.rfind("book-", 0) == 0) sheets[stem.substr(5)] = readCsv(entry.path().string());
    }
    return sheets;
}

// Blanks, no-break spaces and line breaks as one blank: PDF text and sheet
// text compare alike.
std::string normalized(const std::string& s) {
    // Runs of blanks become one space, and leading and trailing blanks are dropped. For example, "
    // a" + NBSP + "\n b " gives "a b".
    std::string out;
    bool blank = false;
    for (size_t i = 0; i < s.size(); ++i) {
        // A no-break space is two bytes; the extra ++i skips its second byte.
        const bool nbsp = s.compare(i, 2, kNbsp) == 0;
        if (nbsp || s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t' || s[i] == '\f') {
            if (nbsp) ++i;
            blank = true;
            continue;
        }
        // The space is written only before the next visible character, which is what drops
        // trailing blanks.
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += s[i];
    }
    return out;
}

// A number the Russian way: rounded half away from zero, decimal comma,
// thousands separated by a no-break space, "-" for a minus.
std::string russian(double x, int decimals) {
    // For x = -1234.567 with 1 decimal: r = floor(12345.67 + 0.5) = 12346, whole = 1234, frac = 6.
    // The digits become "1" + NBSP + "234", then ",6", then the minus, giving "-1 234,6". The 1e-9
    // nudge rounds a half that binary storage holds just below .5 upwards.
    const double scale = std::pow(10.0, decimals);
    const double r = std::floor(std::fabs(x) * scale + 0.5 + 1e-9);
    const long long whole = static_cast<long long>(std::floor(r / scale + 1e-12));
    const long long frac = static_cast<long long>(std::llround(r - static_cast<double>(whole) * scale));
    std::string digits = std::to_string(whole), out;
    for (size_t k = 0; k < digits.size(); ++k) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" gives 1 234 567.
        if (k > 0 && (digits.size() - k) % 3 == 0) out += kNbsp;
        out += digits[k];
    }
    if (decimals > 0) {
        std::string f = std::to_string(frac);
        // The fraction is left-padded with zeros: 2 decimals and frac 5 give ",05".
        out += "," + std::string(decimals - f.size(), '0') + f;
    }
    // A value that rounds to zero gets no minus: -0.04 with 1 decimal gives "0,0".
    return (x < 0 && r > 0 ? "-" : "") + out;
}

struct Unit {
    int decimals;
    std::string word;
};
// Keys are the Phrase::unit values. at() throws on any other key, which ends the test with an
// exception.
const std::map<std::string, Unit> kUnits = {{"money", {0, " тыс. руб."}}, {"ratio", {2, ""}},
                                            {"pct", {1, " %"}},          {"days", {1, " дн."}},
                                            {"times", {2, " раза"}}};

// The ratios the conclusion speaks of, in its words.
struct Phrase {
    // code selects the Indicator, caption opens the sentence, verb matches the caption's grammar,
    // and unit is a kUnits key.
    std::string code, caption, verb, unit;
    bool flow;  // an amount of the year ("за 2021 г."), not a value at the date
};
// Each entry is checked against the whole text with find, so the order of entries does not matter.
const std::vector<Phrase> kPhrases = {
    {"Выр", "Выручка", "составила", "money", true},
    {"ЧП", "Чистая прибыль (убыток)", "составила", "money", true},
    {"ВБ", "Валюта баланса", "составила", "money", false},
    {"СК", "Собственный капитал", "составил", "money", false},
    {"Кал", "Коэффициент абсолютной ликвидности", "составил", "ratio", false},
    {"Кбл", "Коэффициент быстрой ликвидности", "составил", "ratio", false},
    {"Ктл", "Коэффициент текущей ликвидности", "составил", "ratio", false},
    {"Ка", "Коэффициент автономии", "составил", "ratio", false},
    {"Кфр", "Коэффициент финансового рычага", "составил", "ratio", false},
    {"СОС", "Собственные оборотные средства", "составили", "money", false},
    {"Ксос", "Коэффициент обеспеченности собственными оборотными средствами", "составил", "ratio", false},
    {"Ооа", "Оборачиваемость активов", "составила", "times", true},
    {"Тдз", "Период оборота дебиторской задолженности", "составил", "days", true},
    {"Тз", "Период оборота запасов", "составил", "days", true},
    {"Ткз", "Период оборота кредиторской задолженности", "составил", "days", true},
    {"Рпр", "Рентабельность продаж", "составила", "pct", true},
    {"Ра", "Рентабельность активов", "составила", "pct", true},
    {"Рск", "Рентабельность собственного капитала", "составила", "pct", true},
    {"Нчп", "Норма чистой прибыли", "составила", "pct", true},
};

// A linear search over statementIndicators; an unknown code throws and the test errors out.
const Indicator& indicator(const std::string& code) {
    for (const auto& ind : statementIndicators())
        if (ind.code == code) return ind;
    throw std::runtime_error("no indicator " + code);
}

// "below", "within", "above" against the norm; "" without norm or value.
std::string place(const std::optional<Norm>& norm, const std::optional<double>& v) {
    if (!norm || !v) return "";
    if (norm->low && *v < *norm->low) return "below";
    if (norm->high && *v > *norm->high) return "above";
    return "within";
}

// withUnit(1234.4, "money") gives "1 234 тыс. руб." with a no-break space as the separator.
std::string withUnit(double v, const std::string& unit) {
    const Unit& u = kUnits.at(unit);
    return russian(v, u.decimals) + u.word;
}

struct Case {
    std::string name;
    std::string report;  // below the source tree
    // Phrases that must (or must not) be in the conclusion, beyond the generic checks.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Only files with KND "0710099" and the given year qualify; the first in xmlFilesUnder order is
// returned.
std::string findUnder(const std::string& folder, const std::string& year) {
    for (const auto& path : xmlFilesUnder(kSource + "/" + folder)) {
        XmlFile f(path);
        if (f.attribute("Файл/Документ", "КНД") == "0710099" && f.attribute("Файл/Документ", "ОтчетГод") == year)
            return path;
    }
    return {};
}

class Conclusion : public ::testing::TestWithParam<Case> {};

}  // namespace

// Runs the xls kind on one statement, reads every sheet back as CSV, and checks each sentence of
// "Заключение" against values computed from the XML and the numbers on "Анализ".
TEST_P(Conclusion, EverySentenceAgreesWithTheReportAndTheAnalysisSheet) {
    const Case& c = GetParam();
    const std::string report = findUnder(c.report, "2021");
    ASSERT_FALSE(report.empty()) << c.report;
    const fs::path work = freshWorkDir(c.name);
    const fs::path out = runBatch("xls", report, work);
    const fs::path workbook = out / (fs::path(report).stem().string() + ".xlsm");
    ASSERT_TRUE(fs::exists(workbook)) << workbook;
    const auto sheets = readWorkbookSheets(workbook, work);
    ASSERT_TRUE(sheets.count("Заключение") && sheets.count("Анализ")) << "sheets read: " << sheets.size();

    // Cells are normalized and joined with spaces row by row, so find on text can match a phrase
    // that spans two cells; cellWith looks in one cell only.
    std::string text;  // the whole conclusion, one cell after the other
    std::vector<std::string> cells;
    for (const auto& row : sheets.at("Заключение"))
        for (const auto& cell : row)
            if (!cell.empty()) cells.push_back(normalized(cell));
    for (const auto& cell : cells) text += cell + " ";
    // Returns the first cell containing the phrase, or an empty string. With an empty string the
    // norm-place check below fails, while the check for no "нормы" passes.
    auto cellWith = [&](const std::string& phrase) {
        for (const auto& cell : cells)
            if (cell.find(phrase) != std::string::npos) return cell;
        return std::string();
    };

    const CsvTable& analysis = sheets.at("Анализ");
    size_t col = 0;
    // Unlike the analysis test, this takes the last non-empty heading from column 2 on and does
    // not require it to be the only one.
    for (size_t k = 2; k < analysis.at(0).size(); ++k)
        if (!analysis[0][k].empty()) col = k;
    ASSERT_GT(col, 0u) << "no period column";
    // A missing row gives a marker text, which fails both the empty-cell check and number parsing.
    auto analysisValue = [&](const std::string& code) -> std::string {
        for (size_t r = 0; r < analysis.size(); ++r)
            if (cellOf(analysis, r, 1) == code) return cellOf(analysis, r, col);
        return "<no row " + code + ">";
    };

    const XmlFile xml(report);
    const Statement s = readStatement(xml);
    // cur and prev are the reporting year and the previous year of the same statement, selected by
    // the flag.
    const StatementYear cur(s, false), prev(s, true);
    const std::string y = *xml.attribute("Файл/Документ", "ОтчетГод");
    // For "2021" this gives "2020". stoi throws when the year is not a number.
    const std::string y0 = std::to_string(std::stoi(y) - 1);
    // The previous year counts as absent when its B("1600") is zero. From then on every before
    // value is empty and the "нет данных" sentence is expected.
    const bool noPreviousYear = prev.B("1600") == 0;

    // The company name is normalized as well, because the text it is searched in was.
    EXPECT_NE(text.find("Налогоплательщик: " + normalized(*xml.attribute("Файл/Документ/СвНП/НПЮЛ", "НаимОрг"))),
              std::string::npos);
    EXPECT_NE(text.find("Анализируемые периоды: " + y + "г. IV кв"), std::string::npos);

    for (const Phrase& p : kPhrases) {
        SCOPED_TRACE(p.code);
        const Indicator& ind = indicator(p.code);
        const auto now = ind.value(cur);
        const auto before = noPreviousYear ? std::nullopt : ind.value(prev);
        // Flow amounts read "за 2021 г."; values at a date read "на 31.12.2021".
        const std::string label = p.flow ? "за " + y + " г." : "на 31.12." + y;
        const std::string label0 = p.flow ? "за " + y0 + " г." : "на 31.12." + y0;
        if (!now) {
            // Not computable: the reason is named.
            const double avgEquity = (cur.B("1300") + cur.S("1300")) / 2;
            const std::string reason = p.code == "Рск" && avgEquity < 0
                                           ? "средняя величина собственного капитала отрицательна"
                                           : "знаменатель формулы равен нулю";
            // Only the text up to the reason is checked; a sample's sentence may continue, as with
            // "(-2 265 тыс. руб.)".
            EXPECT_NE(text.find(normalized(p.caption + " " + label + " не рассчитывается: " + reason)),
                      std::string::npos);
            // Whatever the text calls not computable must be an empty cell on "Анализ".
            EXPECT_EQ(analysisValue(p.code), "") << "the analysis sheet computes what the text says it cannot";
            continue;
        }
        // The text's number is the analysis sheet's number, and the one computed here.
        const auto sheetReadings = parseCsvNumber(analysisValue(p.code));
        ASSERT_FALSE(sheetReadings.empty()) << analysisValue(p.code);
        const int decimals = kUnits.at(p.unit).decimals;
        // Both numbers are compared after rounding to the unit's decimals: a sheet value of 2.1649
        // and a computed 2.16 both give "2,16". Only the first reading of the cell is used.
        EXPECT_EQ(russian(sheetReadings.front().value, decimals), russian(*now, decimals));

        std::string sentence = p.caption + " " + label + " " + p.verb + " " + withUnit(*now, p.unit);
        // The "(" is added because the change, when there is one, follows in parentheses.
        if (before) sentence += " против " + withUnit(*before, p.unit) + " годом ранее (";
        EXPECT_NE(text.find(normalized(sentence)), std::string::npos) << sentence;
        // The change is written only when the difference does not round to zero. For now 2.16 and
        // before 2.21 it gives "снижение на 0,05". Percentages change by "п. п." with 1 decimal
        // and no unit word.
        if (before && russian(*now - *before, decimals) != russian(0, decimals)) {
            const std::string change =
                std::string(*now > *before ? "рост" : "снижение") + " на " +
                (p.unit == "pct" ? russian(std::fabs(*now - *before), 1) + " п. п."
                                 : withUnit(std::fabs(*now - *before), p.unit));
            EXPECT_NE(text.find(normalized(sentence + change)), std::string::npos) << change;
        }
        if (!before) {
            EXPECT_NE(text.find(normalized("значение " + label0 + " не рассчитывается: нет данных бухгалтерской "
                                           "отчетности")),
                      std::string::npos);
        }

        // Its place against the norm, in the same paragraph.
        const std::string where = place(ind.norm, now);
        // The plural verb "составили" takes the plural "находятся".
        const std::string verbPlace = p.verb == "составили" ? "находятся" : "находится";
        const std::string placeWords = where == "within" ? " в пределах нормы" : where == "below" ? " ниже нормы"
                                                                                                  : " выше нормы";
        const std::string paragraph = cellWith(normalized(sentence));
        // With no norm or no value, the paragraph must not mention "нормы" at all.
        if (!where.empty())
            EXPECT_NE(paragraph.find(verbPlace + placeWords), std::string::npos) << paragraph;
        else
            EXPECT_EQ(paragraph.find("нормы"), std::string::npos) << paragraph;
        // A ratio that changed its place against the norm during the year is named with the year.
        const std::string wherePrev = place(ind.norm, before);
        // The "Caption: label значение " sentence is expected only when both years have a place
        // and the places differ. For example, 2.21 (within) becoming 1.49 (below a low bound of
        // 1.5) gives it.
        const std::string crossing = p.caption + ": " + label + " значение ";
        if (!where.empty() && !wherePrev.empty() && where != wherePrev)
            EXPECT_NE(text.find(normalized(crossing)), std::string::npos) << crossing;
        else
            EXPECT_EQ(text.find(normalized(crossing)), std::string::npos) << crossing;
    }

    // The two models: both zones, and the sentence of their disagreement.
    const auto za = indicator("ZA").value(cur), zt = indicator("ZT").value(cur);
    // Both model scores must be computable, and both indicators are used as if they have a norm:
    // norm is dereferenced without a check.
    ASSERT_TRUE(za && zt);
    const std::string zoneA = indicator("ZA").norm->evaluate(*za), zoneT = indicator("ZT").norm->evaluate(*zt);
    EXPECT_NE(text.find("Z'-счет Альтмана на 31.12." + y + " составил " + russian(*za, 2)), std::string::npos);
    EXPECT_NE(text.find("Z-счет Таффлера на 31.12." + y + " составил " + russian(*zt, 2)), std::string::npos);
    // The zones are the words norm->evaluate returns. The sentence of disagreement and the
    // sentence of agreement exclude each other.
    if (zoneA != zoneT)
        EXPECT_NE(text.find("Модели расходятся: по модели Альтмана — " + zoneA + ", по модели Таффлера — " + zoneT +
                            ". На неблагополучие указывают: "),
                  std::string::npos);
    else
        EXPECT_NE(text.find("Оценки обеих моделей совпадают: " + zoneA + "."), std::string::npos);

    // Decree 367: how many of the ratios with a norm are below it.
    int normed = 0, below = 0;
    // Only the indicators "367-1" to "367-9" that have both a value and a norm are counted;
    // "below" counts those under the low bound.
    for (int k = 1; k <= 9; ++k) {
        const Indicator& ind = indicator("367-" + std::to_string(k));
        const auto v = ind.value(cur);
        if (!v || !ind.norm) continue;
        ++normed;
        if (place(ind.norm, v) == "below") ++below;
    }
    if (below > 0)
        EXPECT_NE(text.find("ниже нормы " + std::to_string(below) + " из " + std::to_string(normed) + " нормируемых"),
                  std::string::npos);
    else
        EXPECT_NE(text.find("ни один из " + std::to_string(normed) + ", для которых установлена норма"),
                  std::string::npos);

    // The overall grade by the rule of the methodology table.
    int signs = 0;
    // Nine possible signs: five ratios below their norm, negative "2200" and "2400" income lines,
    // and the two model scores under their thresholds. This matches " из 9" in the sentence.
    for (const char* code : {"Кал", "Кбл", "Ктл", "Ка", "Ксос"})
        if (place(indicator(code).norm, indicator(code).value(cur)) == "below") ++signs;
    if (cur.I("2200") < 0) ++signs;
    if (cur.I("2400") < 0) ++signs;
    if (*za < 1.23) ++signs;
    if (*zt < 0.2) ++signs;
    const bool negativeEquity = cur.B("1300") < 0;
    // Negative equity forces "кризисное" whatever the count. Otherwise 6 or more signs give
    // "кризисное", 3 to 5 "неустойчивое", 1 or 2 "удовлетворительное" and 0 "устойчивое"; for
    // example, 4 signs give "неустойчивое".
    const std::string grade = negativeEquity || signs >= 6 ? "кризисное"
                              : signs >= 3                 ? "неустойчивое"
                              : signs >= 1                 ? "удовлетворительное"
                                                           : "устойчивое";
    EXPECT_NE(text.find("Итоговая оценка финансового состояния на 31.12." + y + ": " + grade +
                        ". Неблагоприятных признаков: " + std::to_string(signs) + " из 9"),
              std::string::npos)
        << grade << ", " << signs;

    // One statement alone: no declarations to compare with.
    EXPECT_NE(text.find("Декларация по налогу на прибыль за период последней бухгалтерской отчетности не загружена"),
              std::string::npos);

    for (const auto& phrase : c.present) EXPECT_NE(text.find(normalized(phrase)), std::string::npos) << phrase;
    for (const auto& phrase : c.absent) EXPECT_EQ(text.find(normalized(phrase)), std::string::npos) << phrase;
    // On any failure the whole conclusion is printed so the mismatch can be read.
    if (HasFailure()) std::cout << "The conclusion:\n" << text << "\n";
}

// Case fields are name, report folder, phrases that must appear and phrases that must not; the
// name also names the work folder.
INSTANTIATE_TEST_SUITE_P(
    Samples, Conclusion,
    ::testing::Values(
        Case{"HealthyPlant", "data/samples/plant",
             {"Коэффициент текущей ликвидности на 31.12.2021 составил 2,16 против 2,21 годом ранее (снижение на 0,05, "
              "или на 2,1 %) и находится в пределах нормы (не менее 1,5).",
              "Оценки обеих моделей совпадают: низкая вероятность банкротства.", ": устойчивое."},
             {"Модели расходятся", "не рассчитывается", "значение опустилось"}},
        Case{"DistressedTrader", "data/samples/trader",
             {"Модели расходятся: по модели Альтмана — высокая вероятность банкротства, по модели Таффлера — низкая "
              "вероятность банкротства.",
              "Рентабельность собственного капитала за 2021 г. не рассчитывается: средняя величина собственного "
              "капитала отрицательна (-2 265 тыс. руб.)",
              "отрицательный собственный капитал (-4 260 тыс. руб.)", ": кризисное."},
             {"Оценки обеих моделей совпадают"}},
        Case{"CurrentRatioCrossesItsNormIn2021", "tests/content/conclusion-samples/current-ratio-crossing",
             {"Коэффициент текущей ликвидности: на 31.12.2021 значение опустилось ниже нормы (не менее 1,5) — 1,49 "
              "против 2,21 на 31.12.2020."},
             {}},
        Case{"CompanyWithASingleYear", "tests/content/conclusion-samples/new-company",
             {"Коэффициент текущей ликвидности на 31.12.2021 составил 2,16 и находится в пределах нормы (не менее "
              "1,5); значение на 31.12.2020 не рассчитывается: нет данных бухгалтерской отчетности."},
             {"годом ранее", "значение опустилось"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// "/c pdf": the printable report — title page, conclusion, analysis, charts.
TEST(ReportPdf, TitlePageConclusionAnalysisAndChartsOnStablePages) {
    const std::string report = findUnder("data/samples/plant", "2021");
    ASSERT_FALSE(report.empty());
    const std::string base = fs::path(report).stem().string();
    std::vector<int> pageCounts;
    fs::path pdf;
    // Two runs in fresh folders, "pdf-0" and "pdf-1", must give the same page count. After the
    // loop, pdf points to the second run's file.
    for (int run = 0; run < 2; ++run) {
        const fs::path work = freshWorkDir("pdf-" + std::to_string(run));
        const fs::path out = runBatch("pdf", report, work);
        pdf = out / (base + ".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        // The pdf kind must not also leave the analysis CSV behind.
        EXPECT_FALSE(fs::exists(out / (base + "_1.csv")));
        const std::string info = work.string() + "/info.txt";
        ASSERT_EQ(std::system(("pdfinfo " + quoted(pdf.string()) + " > " + quoted(info)).c_str()), 0);
        std::ifstream f(info);
        std::string line;
        int pages = 0;
        while (std::getline(f, line))
            if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
        pageCounts.push_back(pages);
    }
    ASSERT_EQ(pageCounts[0], pageCounts[1]) << "the same report twice, the same pages";
    const int pages = pageCounts[0];
    ASSERT_GE(pages, 4);

    // The same folder freshWorkDir("pdf-0") created for the first run; page texts and images are
    // written there, while pdf is the second run's file.
    const fs::path work = fs::path(ATREVO_TEST_WORK_DIR) / "conclusion-pdf-0";
    // Extracts one page to its own text file and normalizes it like the sheet text.
    auto pageText = [&](int page) {
        const std::string txt = (work / ("page-" + std::to_string(page) + ".txt")).string();
        const std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                quoted(pdf.string()) + " " + quoted(txt);
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream f(txt);
        return normalized(std::string(std::istreambuf_iterator<char>(f), {}));
    };
    const std::string title = pageText(1);
    EXPECT_NE(title.find("ФИНАНСОВЫЙ АНАЛИЗ"), std::string::npos) << title;
    EXPECT_NE(title.find("ИНН 7799904177"), std::string::npos) << title;
    EXPECT_NE(title.find("Анализируемые периоды: 2021г. IV кв"), std::string::npos) << title;
    EXPECT_EQ(title.find("ЗАКЛЮЧЕНИЕ"), std::string::npos) << "the conclusion starts on a page of its own";

    // The conclusion's first sentence, computed here.
    const XmlFile xml(report);
    const Statement s = readStatement(xml);
    // Index 0 of the "2110" line is the reporting year and index 1 the year before.
    const std::string first = normalized("Выручка за 2021 г. составила " + withUnit(s.income.at("2110")[0], "money") +
                                         " против " + withUnit(s.income.at("2110")[1], "money") + " годом ранее");
    const std::string second = pageText(2);
    // rfind(..., 0) == 0: after normalization, page 2 must begin with the heading.
    EXPECT_EQ(second.rfind("ЗАКЛЮЧЕНИЕ", 0), 0u) << second;
    EXPECT_NE(second.find(first), std::string::npos) << first << "\n" << second;

    // The analysis follows with its heading on every page; the charts come last;
    // the input sheets are not printed.
    int analysisPages = 0;
    // From page 3 on, pages with "Дата анализа:" count as analysis pages. No page may carry the
    // headings of the input sheets.
    for (int page = 3; page <= pages; ++page) {
        const std::string t = pageText(page);
        if (t.find("Дата анализа:") != std::string::npos) ++analysisPages;
        EXPECT_EQ(t.find("Бухгалтерский баланс, тыс. руб."), std::string::npos) << "page " << page;
        EXPECT_EQ(t.find("Налоговые декларации, руб."), std::string::npos) << "page " << page;
    }
    EXPECT_GE(analysisPages, 2);
    EXPECT_NE(pageText(pages).find("ГРАФИКИ"), std::string::npos);

    // Every page renders to an image.
    const std::string images = (work / "page").string();
    // pdftoppm writes page-<n>.png files next to the .txt files; only non-empty .png files are
    // counted, and there must be one per page.
    ASSERT_EQ(std::system(("pdftoppm -r 30 -png " + quoted(pdf.string()) + " " + quoted(images)).c_str()), 0);
    int rendered = 0;
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().extension() == ".png" && fs::file_size(entry.path()) > 0) ++rendered;
    EXPECT_EQ(rendered, pages);
}

// The declarations against the statements need several reports in one
// workbook, which the batch mode does not take: the template's stand-in
// driver (data/tools/lo_run.py) fills it as the program does, with the real
// office and the template's own macro.
namespace {

// Passes the output folder and then every report to the driver. readCsv throws if the driver wrote
// no conclusion.csv.
std::string conclusionOfReports(const std::vector<std::string>& reports, const std::string& caseName) {
    const fs::path work = freshWorkDir(caseName);
    std::string command = "python3 " + quoted(kSource + "/data/tools/lo_run.py") + " " + quoted((work / "out").string());
    for (const auto& r : reports) command += " " + quoted(r);
    command += " > " + quoted((work / "lo_run.log").string()) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string text;
    for (const auto& row : readCsv((work / "out" / "conclusion.csv").string()))
        for (const auto& cell : row)
            if (!cell.empty()) text += normalized(cell) + " ";
    return text;
}

// Unlike the mapping in the analysis test, only "21", "22" and "23" name the first three quarters;
// any other code is IV кв.
std::string quarterOf(const std::string& period) {
    return period == "21" ? "I кв" : period == "22" ? "II кв" : period == "23" ? "III кв" : "IV кв";
}

}  // namespace

TEST(ConclusionDeclarations, ReturnsOfTheDistressedTraderAgreeWithItsStatementsButDeductionsExceed89Percent) {
    const std::vector<std::string> reports = xmlFilesUnder(kSource + "/data/samples/trader");
    const std::string text = conclusionOfReports(reports, "declarations-trader");
    // The VAT amounts are summed over every 2021 return. Only the profit declaration with period
    // "34" is used, and a later one of that period replaces an earlier one.
    double revenue = 0, declared = 0, charged = 0, deducted = 0;
    std::vector<std::string> over;
    for (const auto& path : reports) {
        const XmlFile xml(path);
        const std::string knd = *xml.attribute("Файл/Документ", "КНД");
        if (xml.attribute("Файл/Документ", "ОтчетГод") != "2021") continue;
        if (knd == "0710099") revenue = readStatement(xml).income.at("2110")[0];
        if (knd == "1151006" && xml.attribute("Файл/Документ", "Период") == "34")
            declared = *expectedForDeclarations(&xml, nullptr).at("ДП.Дох").number;
        if (knd == "1151001") {
            const auto vat = expectedForDeclarations(nullptr, &xml);
            charged += *vat.at("НДС.Исч").number;
            deducted += *vat.at("НДС.Выч").number;
            const double share = *vat.at("НДС.Доля").number;
            // Quarters above 89 are listed in xmlFilesUnder order, so the expected list follows
            // the order of the files.
            if (share > 89)
                over.push_back(quarterOf(*xml.attribute("Файл/Документ", "Период")) + ". 2021 г. — " + russian(share, 1) +
                               " %");
        }
    }
    ASSERT_EQ(over.size(), 4u) << "every quarter of the sample is above 89 %";
    EXPECT_NE(text.find(normalized("Доходы от реализации по декларации по налогу на прибыль за 2021 г. (" +
                                   withUnit(declared, "money") + ") соответствуют выручке по строке 2110 (" +
                                   withUnit(revenue, "money") + ")")),
              std::string::npos)
        << text;
    std::string list;
    // Quarters are joined with "; ", with no separator before the first.
    for (const auto& q : over) list += (list.empty() ? "" : "; ") + q;
    // The yearly share is total deductions over total charged tax, times 100, not the mean of the
    // quarterly shares.
    EXPECT_NE(text.find(normalized("Доля вычетов НДС в исчисленном налоге за 2021 г. составила " +
                                   russian(deducted / charged * 100, 1) + " %; безопасный уровень 89 % превышен: " +
                                   list + ".")),
              std::string::npos)
        << text;
}

TEST(ConclusionDeclarations, RevenueBeyondTheToleranceIsADiscrepancyInWords) {
    const std::vector<std::string> reports =
        xmlFilesUnder(kSource + "/tests/content/conclusion-samples/understated-revenue");
    const std::string text = conclusionOfReports(reports, "declarations-understated");
    double revenue = 0, declared = 0;
    for (const auto& path : reports) {
        const XmlFile xml(path);
        // Every file in the fixture folder that is not the statement is read as the profit
        // declaration.
        if (xml.attribute("Файл/Документ", "КНД") == "0710099") revenue = readStatement(xml).income.at("2110")[0];
        else declared = *expectedForDeclarations(&xml, nullptr).at("ДП.Дох").number;
    }
    // The gap is relative to revenue: a revenue of 1000 and a declared 900 give 10, which is above
    // 5.
    ASSERT_GT(std::fabs(declared - revenue) / revenue * 100, 5.0) << "the fixture's revenue differs beyond 5 %";
    EXPECT_NE(text.find(normalized("Доходы от реализации по декларации по налогу на прибыль за 2021 г. (" +
                                   withUnit(declared, "money") + ") расходятся с выручкой по строке 2110 (" +
                                   withUnit(revenue, "money") + "): по декларации на " +
                                   withUnit(std::fabs(declared - revenue), "money") + " меньше, расхождение " +
                                   russian(std::fabs(declared - revenue) / revenue * 100, 1) +
                                   " % превышает допустимые 5 %.")),
              std::string::npos)
        << text;
    // The fixture folder holds no VAT return, so the text must say none was loaded.
    EXPECT_NE(text.find("Декларации по НДС за 2021 г. не загружены."), std::string::npos) << text;
}

TEST(ConclusionWithoutStatement, ADeclarationAloneGivesNoRatiosAndNoGrade) {
    std::string report;
    for (const auto& path : xmlFilesUnder(kSource + "/data/samples/trader")) {
        const XmlFile f(path);
        // There is no break, so the last matching VAT return of period "24" in xmlFilesUnder order
        // is the one tested.
        if (f.attribute("Файл/Документ", "КНД") == "1151001" && f.attribute("Файл/Документ", "Период") == "24") report = path;
    }
    ASSERT_FALSE(report.empty());
    const fs::path work = freshWorkDir("declaration-alone");
    const fs::path out = runBatch("xls", report, work);
    const auto sheets = readWorkbookSheets(out / (fs::path(report).stem().string() + ".xlsm"), work);
    ASSERT_TRUE(sheets.count("Заключение"));
    std::string text;
    for (const auto& row : sheets.at("Заключение"))
        for (const auto& cell : row)
            if (!cell.empty()) text += normalized(cell) + " ";
    EXPECT_NE(text.find("Бухгалтерская отчетность не загружена: показатели финансового состояния не рассчитываются."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Итоговая оценка финансового состояния не определяется: нет данных бухгалтерской отчетности."),
              std::string::npos)
        << text;
    // The one VAT return of the fourth quarter still has its deduction share said.
    const XmlFile xml(report);
    const auto vat = expectedForDeclarations(nullptr, &xml);
    EXPECT_NE(text.find("Доля вычетов НДС в исчисленном налоге за 2021 г. составила " +
                        russian(*vat.at("НДС.Доля").number, 1) + " %"),
              std::string::npos)
        << text;
    // Even without a statement, a conclusion must be written.
    EXPECT_EQ(text.find("Заключение не составлено"), std::string::npos) << text;
}
