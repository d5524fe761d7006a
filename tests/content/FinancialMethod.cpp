/*
 * Computes the expected cell values of the financial analysis directly from a sample report.
 * readStatement pulls balance lines (three columns) and income lines (two years) into maps keyed
 * by statement line code, then fills each absent total by summing its parts. StatementYear reads
 * that map as the current or the previous year. statementIndicators is a fixed table of formulas,
 * each with an optional norm, and expectedForStatement runs it for both years to produce value,
 * previous, change, growth-rate and assessment cells. expectedForDeclarations builds the matching
 * cells from a profit declaration and a VAT declaration, either of which may be null.
 */
#include "FinancialMethod.h"

#include <cmath>
#include <cstdlib>

namespace content_test {

namespace {

// Assessment texts expected in .оценка cells. kNorm is the within-range text of every norm, and
// the above-range text as well for norms built by atLeast.
const char* kBelow = "ниже нормы";
const char* kNorm = "норма";
const char* kLoss = "убыточность";
const char* kHighRisk = "высокая вероятность банкротства";
const char* kGrey = "зона неопределенности";
const char* kLowRisk = "низкая вероятность банкротства";

// A missing attribute gives 0, as does text that strtod cannot parse.
double number(const std::optional<std::string>& s) { return s ? std::strtod(s->c_str(), nullptr) : 0.0; }

// Stores СумОтч, СумПрдщ and СумПрдшв at indexes 0, 1 and 2. A missing element leaves the line
// absent, which lets sumIfAbsent compute it later; an element that is present without these
// attributes still stores zeros and blocks that sum.
void readBalance(const XmlFile& r, Statement& s, const std::string& line, const std::string& path) {
    if (!r.first(path)) return;
    s.balance[line] = {number(r.attribute(path, "СумОтч")), number(r.attribute(path, "СумПрдщ")),
                       number(r.attribute(path, "СумПрдшв"))};
}

// Income lines hold the current year at index 0 and the previous year at index 1; as in
// readBalance, a missing element leaves the line absent.
void readIncome(const XmlFile& r, Statement& s, const std::string& line, const std::string& path) {
    if (!r.first(path)) return;
    s.income[line] = {number(r.attribute(path, "СумОтч")), number(r.attribute(path, "СумПред"))};
}

// Only when total was not read from the report, sets it in each of the three columns to the sum of
// plus minus the sum of minus, counting absent parts as 0. For example, 1110 = 10 and 1150 = 90
// with 1100 absent give 1100 = 100.
void sumIfAbsent(Statement& s, const std::string& total, const std::vector<std::string>& plus,
                 const std::vector<std::string>& minus = {}) {
    if (s.balance.count(total)) return;
    std::array<double, 3> v{};
    for (int i = 0; i < 3; ++i) {
        for (const auto& p : plus) v[i] += s.balance.count(p) ? s.balance[p][i] : 0;
        for (const auto& m : minus) v[i] -= s.balance.count(m) ? s.balance[m][i] : 0;
    }
    s.balance[total] = v;
}

// The income counterpart of sumIfAbsent over both years: for example, 2110 = 1000 and 2120 = 600
// with 2100 absent give 2100 = 400.
void incomeIfAbsent(Statement& s, const std::string& total, const std::vector<std::string>& plus,
                    const std::vector<std::string>& minus) {
    if (s.income.count(total)) return;
    std::array<double, 2> v{};
    for (int i = 0; i < 2; ++i) {
        for (const auto& p : plus) v[i] += s.income.count(p) ? s.income[p][i] : 0;
        for (const auto& m : minus) v[i] -= s.income.count(m) ? s.income[m][i] : 0;
    }
    s.income[total] = v;
}

// A zero denominator gives no value, so the expected cell is empty rather than infinite.
std::optional<double> ratio(double num, double den) {
    if (den == 0) return std::nullopt;
    return num / den;
}

// Like ratio, but scaled to percent: 25 over 200 gives 12.5.
std::optional<double> percent(double num, double den) {
    if (den == 0) return std::nullopt;
    return num / den * 100;
}

double TO(const StatementYear& y) { return y.B("1510") + y.B("1520") + y.B("1550"); }
// Mean of the year's end (B) and start (S) balance: for the current year, 1600 at 300 at the end
// and 100 at the start gives 200.
double average(const StatementYear& y, const std::string& line) { return (y.B(line) + y.S(line)) / 2; }

// Norm with only a lower bound: values below low get the below text, and every other value gets
// kNorm.
Norm atLeast(double low, std::string below = kBelow) { return Norm{low, std::nullopt, below, kNorm, kNorm}; }

}  // namespace

// Reports whose КНД is 0710096 take the simplified branch, where aggregated elements are mapped
// onto detailed line codes. Other reports are read element by element.
Statement readStatement(const XmlFile& r) {
    Statement s;
    const std::string doc = "Файл/Документ/";
    const bool simplified = r.attribute("Файл/Документ", "КНД").value_or("") == "0710096";
    if (simplified) {
        const std::string a = doc + "Баланс/Актив", p = doc + "Баланс/Пассив", f = doc + "ФинРез/";
        // 1100 and 1200 are never read in this branch, so the sums below derive them as 1150 +
        // 1170 and 1210 + 1230 + 1250. With 2210, 2220, 2310 and 2320 absent, the derived 2300
        // equals 2110 - 2120 - 2330 + 2340 - 2350.
        readBalance(r, s, "1600", a);
        readBalance(r, s, "1150", a + "/МатВнеАкт");
        readBalance(r, s, "1170", a + "/НеМатФинАкт");
        readBalance(r, s, "1210", a + "/Запасы");
        readBalance(r, s, "1230", a + "/ФинВлож");  // financial and other current assets
        readBalance(r, s, "1250", a + "/ДенежнСр");
        readBalance(r, s, "1700", p);
        readBalance(r, s, "1300", p + "/КапРез");
        readBalance(r, s, "1410", p + "/ДлгЗаемСредств");
        readBalance(r, s, "1450", p + "/ДрДолгосрОбяз");
        readBalance(r, s, "1510", p + "/КртЗаемСредств");
        readBalance(r, s, "1520", p + "/КредитЗадолж");
        readBalance(r, s, "1550", p + "/ДрКраткосрОбяз");
        readIncome(r, s, "2110", f + "Выруч");
        readIncome(r, s, "2120", f + "РасхОбДеят");
        readIncome(r, s, "2330", f + "ПроцУпл");
        readIncome(r, s, "2340", f + "ПрочДоход");
        readIncome(r, s, "2350", f + "ПрочРасход");
        readIncome(r, s, "2410", f + "НалПрибДох");
        readIncome(r, s, "2400", f + "ЧистПрибУб");
    } else {
        const std::string a = doc + "Баланс/Актив", p = doc + "Баланс/Пассив";
        // Equity is read under Капитал when that element exists and under КапРез otherwise; a
        // report with neither leaves 1300 and its parts absent.
        const std::string eq = p + (r.first(p + "/Капитал") ? "/Капитал" : "/КапРез");
        const std::string f = doc + (r.first(doc + "ПрибУб") ? "ПрибУб/" : "ФинРез/");
        const std::vector<std::pair<std::string, std::string>> bal = {
            {"1600", a}, {"1100", a + "/ВнеОбА"}, {"1110", a + "/ВнеОбА/НематАкт"}, {"1150", a + "/ВнеОбА/ОснСр"},
            {"1170", a + "/ВнеОбА/ФинВлож"}, {"1180", a + "/ВнеОбА/ОтлНалАкт"}, {"1190", a + "/ВнеОбА/ПрочВнеОбА"},
            {"1200", a + "/ОбА"}, {"1210", a + "/ОбА/Запасы"}, {"1220", a + "/ОбА/НДСПриобрЦен"},
            {"1230", a + "/ОбА/ДебЗад"}, {"1240", a + "/ОбА/ФинВлож"}, {"1250", a + "/ОбА/ДенежнСр"},
            {"1260", a + "/ОбА/ПрочОбА"}, {"1700", p}, {"1300", eq}, {"1310", eq + "/УставКапитал"},
            {"1340", eq + "/ПереоцВнеОбА"}, {"1350", eq + "/ДобКапитал"}, {"1360", eq + "/РезКапитал"},
            {"1370", eq + "/НераспПриб"}, {"1400", p + "/ДолгосрОбяз"}, {"1410", p + "/ДолгосрОбяз/ЗаемСредств"},
            {"1420", p + "/ДолгосрОбяз/ОтложНалОбяз"}, {"1430", p + "/ДолгосрОбяз/ОценОбяз"},
            {"1450", p + "/ДолгосрОбяз/ПрочОбяз"}, {"1500", p + "/КраткосрОбяз"},
            {"1510", p + "/КраткосрОбяз/ЗаемСредств"}, {"1520", p + "/КраткосрОбяз/КредитЗадолж"},
            {"1530", p + "/КраткосрОбяз/ДоходБудущ"}, {"1540", p + "/КраткосрОбяз/ОценОбяз"},
            {"1550", p + "/КраткосрОбяз/ПрочОбяз"}};
        for (const auto& [line, path] : bal) readBalance(r, s, line, path);
        const std::vector<std::pair<std::string, std::string>> inc = {
            {"2110", "Выруч"}, {"2120", "СебестПрод"}, {"2100", "ВаловаяПрибыль"}, {"2210", "КомРасход"},
            {"2220", "УпрРасход"}, {"2200", "ПрибПрод"}, {"2310", "ДоходОтУчаст"}, {"2320", "ПроцПолуч"},
            {"2330", "ПроцУпл"}, {"2340", "ПрочДоход"}, {"2350", "ПрочРасход"}, {"2300", "ПрибУбДоНал"},
            {"2400", "ЧистПрибУб"}};
        for (const auto& [line, name] : inc) readIncome(r, s, line, f + name);
        // Line 2410: "НалПриб" since the 2020 statements, current tax "ТекНалПриб" before.
        readIncome(r, s, "2410", f + (r.first(f + "НалПриб") ? "НалПриб" : "ТекНалПриб"));
    }
    // Totals are filled bottom-up: 1100 and 1200 must exist before 1600 sums them, and each income
    // subtotal feeds the next one, so this order matters. A total already read from the report is
    // kept even if its parts disagree.
    sumIfAbsent(s, "1100", {"1110", "1150", "1170", "1180", "1190"});
    sumIfAbsent(s, "1200", {"1210", "1220", "1230", "1240", "1250", "1260"});
    sumIfAbsent(s, "1600", {"1100", "1200"});
    sumIfAbsent(s, "1300", {"1310", "1340", "1350", "1360", "1370"});
    sumIfAbsent(s, "1400", {"1410", "1420", "1430", "1450"});
    sumIfAbsent(s, "1500", {"1510", "1520", "1530", "1540", "1550"});
    // Income chain: 2100 = 2110 - 2120, 2200 = 2100 - 2210 - 2220, 2300 adds 2310, 2320 and 2340
    // to 2200 and subtracts 2330 and 2350, and 2400 = 2300 - 2410.
    incomeIfAbsent(s, "2100", {"2110"}, {"2120"});
    incomeIfAbsent(s, "2200", {"2100"}, {"2210", "2220"});
    incomeIfAbsent(s, "2300", {"2200", "2310", "2320", "2340"}, {"2330", "2350"});
    incomeIfAbsent(s, "2400", {"2300"}, {"2410"});
    return s;
}

// End-of-year balance: column 0 for the current year, column 1 (СумПрдщ) for the previous one.
// Absent lines read as 0.
double StatementYear::B(const std::string& line) const {
    auto it = s_.balance.find(line);
    return it == s_.balance.end() ? 0.0 : it->second[previous_ ? 1 : 0];
}

// Start-of-year balance, one column later than B: for the previous year this is column 2, so one
// report covers both years.
double StatementYear::S(const std::string& line) const {
    auto it = s_.balance.find(line);
    return it == s_.balance.end() ? 0.0 : it->second[previous_ ? 2 : 1];
}

// The year's income: column 0 for the current year, column 1 for the previous one.
double StatementYear::I(const std::string& line) const {
    auto it = s_.income.find(line);
    return it == s_.income.end() ? 0.0 : it->second[previous_ ? 1 : 0];
}

// The lower bound is checked first, and both bounds are strict, so a value equal to a bound counts
// as within. With ZA's bounds of 1.23 and 2.9, 1.23 gives kGrey, 1.2 gives kHighRisk and 3.0 gives
// kLowRisk.
std::string Norm::evaluate(double v) const {
    if (low && v < *low) return below;
    if (high && v > *high) return above;
    return within;
}

// Built once. Each entry holds the cell code, the formula, whether change and growth-rate cells
// are expected, and an optional norm. Formulas that divide return no value when the denominator is
// zero.
const std::vector<Indicator>& statementIndicators() {
    using Y = StatementYear;
    static const std::vector<Indicator> list = {
        // key figures
        {"Выр", [](const Y& y) { return std::optional<double>(y.I("2110")); }, true, {}},
        {"ПрП", [](const Y& y) { return std::optional<double>(y.I("2200")); }, true, {}},
        {"ЧП", [](const Y& y) { return std::optional<double>(y.I("2400")); }, true, {}},
        {"ВБ", [](const Y& y) { return std::optional<double>(y.B("1600")); }, true, {}},
        {"СК", [](const Y& y) { return std::optional<double>(y.B("1300")); }, true, {}},
        // structure, % of the balance-sheet total
        {"Д.ВОА", [](const Y& y) { return percent(y.B("1100"), y.B("1600")); }, true, {}},
        {"Д.ОА", [](const Y& y) { return percent(y.B("1200"), y.B("1600")); }, true, {}},
        {"Д.З", [](const Y& y) { return percent(y.B("1210"), y.B("1600")); }, true, {}},
        {"Д.ДЗ", [](const Y& y) { return percent(y.B("1230"), y.B("1600")); }, true, {}},
        {"Д.ДС", [](const Y& y) { return percent(y.B("1240") + y.B("1250"), y.B("1600")); }, true, {}},
        {"Д.СК", [](const Y& y) { return percent(y.B("1300"), y.B("1700")); }, true, {}},
        {"Д.ДО", [](const Y& y) { return percent(y.B("1400"), y.B("1700")); }, true, {}},
        {"Д.КО", [](const Y& y) { return percent(y.B("1500"), y.B("1700")); }, true, {}},
        // liquidity
        {"Кал", [](const Y& y) { return ratio(y.B("1240") + y.B("1250"), TO(y)); }, true, atLeast(0.2)},
        {"Кбл", [](const Y& y) { return ratio(y.B("1230") + y.B("1240") + y.B("1250"), TO(y)); }, true,
         atLeast(0.7)},
        {"Ктл", [](const Y& y) { return ratio(y.B("1200"), TO(y)); }, true, atLeast(1.5)},
        // financial stability
        {"Ка", [](const Y& y) { return ratio(y.B("1300") + y.B("1530"), y.B("1600")); }, true, atLeast(0.5)},
        {"Кфр", [](const Y& y) { return ratio(y.B("1400") + y.B("1500"), y.B("1300")); }, true,
         Norm{0.0, 1.0, "отрицательный собственный капитал", kNorm, "выше нормы"}},
        {"СОС", [](const Y& y) { return std::optional<double>(y.B("1300") + y.B("1530") - y.B("1100")); }, true,
         atLeast(0, "недостаток собственных оборотных средств")},
        {"Ксос", [](const Y& y) { return ratio(y.B("1300") + y.B("1530") - y.B("1100"), y.B("1200")); }, true,
         atLeast(0.1)},
        // turnover, on average balances and a 365-day year
        {"Ооа", [](const Y& y) { return ratio(y.I("2110"), average(y, "1600")); }, true, {}},
        {"Тдз", [](const Y& y) { return ratio(365 * average(y, "1230"), y.I("2110")); }, true, {}},
        {"Тз", [](const Y& y) { return ratio(365 * average(y, "1210"), y.I("2120")); }, true, {}},
        {"Ткз", [](const Y& y) { return ratio(365 * average(y, "1520"), y.I("2120")); }, true, {}},
        // profitability, %
        {"Рпр", [](const Y& y) { return percent(y.I("2200"), y.I("2110")); }, true, atLeast(0, kLoss)},
        {"Ра", [](const Y& y) { return percent(y.I("2400"), average(y, "1600")); }, true, atLeast(0, kLoss)},
        {"Рск",
         [](const Y& y) -> std::optional<double> {
             if (average(y, "1300") <= 0) return std::nullopt;  // meaningless on negative equity
             // With a positive average equity, the value is net profit as a percent of it; when
             // there is no value, the assessment text is empty too.
             return percent(y.I("2400"), average(y, "1300"));
         },
         true, atLeast(0, kLoss)},
        {"Нчп", [](const Y& y) { return percent(y.I("2400"), y.I("2110")); }, true, atLeast(0, kLoss)},
        // the arbitration-manager rules (decree 367)
        {"367-1", [](const Y& y) { return ratio(y.B("1240") + y.B("1250"), TO(y)); }, true, atLeast(0.2)},
        {"367-2", [](const Y& y) { return ratio(y.B("1200"), TO(y)); }, true, atLeast(1.0)},
        {"367-3",
         [](const Y& y) { return ratio(y.B("1100") + y.B("1200"), y.B("1400") + y.B("1500") - y.B("1530")); }, true,
         atLeast(1.0, "обязательства не обеспечены активами")},
        {"367-4", [](const Y& y) { return ratio(TO(y), y.I("2110") / 12); }, true, {}},
        {"367-5", [](const Y& y) { return ratio(y.B("1300") + y.B("1530"), y.B("1600")); }, true, atLeast(0.5)},
        {"367-6", [](const Y& y) { return ratio(y.B("1300") + y.B("1530") - y.B("1100"), y.B("1200")); }, true,
         atLeast(0.1)},
        {"367-7", [](const Y& y) { return ratio(y.B("1230"), y.B("1600")); }, true, {}},
        {"367-8", [](const Y& y) { return percent(y.I("2400"), y.B("1600")); }, true, atLeast(0, kLoss)},
        {"367-9", [](const Y& y) { return percent(y.I("2400"), y.I("2110")); }, true, atLeast(0, kLoss)},
        // Altman, five factors for non-public companies (1983)
        {"ZA.X1", [](const Y& y) { return ratio(y.B("1200") - y.B("1500"), y.B("1600")); }, false, {}},
        {"ZA.X2", [](const Y& y) { return ratio(y.B("1370"), y.B("1600")); }, false, {}},
        {"ZA.X3", [](const Y& y) { return ratio(y.I("2300") + y.I("2330"), y.B("1600")); }, false, {}},
        {"ZA.X4", [](const Y& y) { return ratio(y.B("1300"), y.B("1400") + y.B("1500")); }, false, {}},
        {"ZA.X5", [](const Y& y) { return ratio(y.I("2110"), y.B("1600")); }, false, {}},
        {"ZA",
         [](const Y& y) -> std::optional<double> {
             // Computed inline rather than from the ZA.X entries, so that zero assets or zero debt
             // gives no score at all. The fourth term divides equity by debt; the others divide by
             // assets.
             const double a = y.B("1600"), debt = y.B("1400") + y.B("1500");
             if (a == 0 || debt == 0) return std::nullopt;
             return 0.717 * (y.B("1200") - y.B("1500")) / a + 0.847 * y.B("1370") / a +
                    3.107 * (y.I("2300") + y.I("2330")) / a + 0.420 * y.B("1300") / debt + 0.998 * y.I("2110") / a;
         },
         true, Norm{1.23, 2.9, kHighRisk, kGrey, kLowRisk}},
        // Taffler (1977)
        {"ZT.X1", [](const Y& y) { return ratio(y.I("2300"), y.B("1500")); }, false, {}},
        {"ZT.X2", [](const Y& y) { return ratio(y.B("1200"), y.B("1400") + y.B("1500")); }, false, {}},
        {"ZT.X3", [](const Y& y) { return ratio(y.B("1500"), y.B("1600")); }, false, {}},
        {"ZT.X4", [](const Y& y) { return ratio(y.I("2110"), y.B("1600")); }, false, {}},
        {"ZT",
         [](const Y& y) -> std::optional<double> {
             // The score needs non-zero assets, short-term liabilities (1500) and total
             // liabilities, since its terms divide by each of them.
             const double a = y.B("1600"), st = y.B("1500"), debt = y.B("1400") + y.B("1500");
             if (a == 0 || st == 0 || debt == 0) return std::nullopt;
             return 0.53 * y.I("2300") / st + 0.13 * y.B("1200") / debt + 0.18 * st / a + 0.16 * y.I("2110") / a;
         },
         true, Norm{0.2, 0.3, kHighRisk, kGrey, kLowRisk}},
    };
    return list;
}

std::map<std::string, ExpectedCell> expectedForStatement(const Statement& s) {
    std::map<std::string, ExpectedCell> out;
    // Both views read the same statement: cur uses columns 0 and 1, prev uses columns 1 and 2.
    const StatementYear cur(s, false), prev(s, true);
    for (const auto& ind : statementIndicators()) {
        // A year without a balance sheet gives no indicator at all.
        const auto c = cur.B("1600") != 0 ? ind.value(cur) : std::nullopt;
        // The previous year's 1600 is the current report's СумПрдщ, so when that is zero or
        // missing, every .пред cell is empty.
        const auto p = prev.B("1600") != 0 ? ind.value(prev) : std::nullopt;
        // Every indicator yields its base and .пред keys even when they are empty, so the key set
        // depends only on the indicator table.
        out[ind.code] = {c, {}};
        out[ind.code + ".пред"] = {p, {}};
        if (ind.dynamics) {
            // .изм is the plain difference. .темп divides it by the absolute previous value, so c
            // = 1 and p = -2 give +150 rather than -150, and p = 0 gives no rate.
            out[ind.code + ".изм"] = {c && p ? std::optional<double>(*c - *p) : std::nullopt, {}};
            out[ind.code + ".темп"] = {
                c && p && *p != 0 ? std::optional<double>((*c - *p) / std::fabs(*p) * 100) : std::nullopt, {}};
        }
        // The assessment uses only the current year; without a current value, the expected text is
        // empty.
        if (ind.norm) out[ind.code + ".оценка"] = {{}, c ? ind.norm->evaluate(*c) : std::string()};
    }
    return out;
}

// Expected cells when no statement exists: every balance is 0, so all values are empty and all
// assessment texts are empty strings.
std::map<std::string, ExpectedCell> expectedEmptyStatement() {
    Statement none;
    return expectedForStatement(none);
}

// Profit figures and VAT amounts are divided by 1000. A null profit declaration gives empty profit
// cells, while a present one with a missing attribute gives 0.
std::map<std::string, ExpectedCell> expectedForDeclarations(const XmlFile* profit, const XmlFile* vat) {
    std::map<std::string, ExpectedCell> out;
    const std::string calc = "Файл/Документ/Прибыль/РасчНал";
    auto p = [&](const char* attr) -> std::optional<double> {
        if (!profit) return std::nullopt;
        return number(profit->attribute(calc, attr)) / 1000;
    };
    out["ДП.Дох"] = {p("ДохРеал"), {}};
    out["ДП.Приб"] = {p("ПрибУб"), {}};
    out["ДП.Нал"] = {p("НалИсчисл"), {}};
    const std::string base = "Файл/Документ/НДС/СумУпл164/";
    // Only called inside the vat branch, so vat is non-null whenever it runs.
    auto v = [&](const std::string& path, const char* attr) -> double {
        return number(vat->attribute(base + path, attr));
    };
    if (vat) {
        // The share is the deducted amount over the charged amount in percent, and is empty when
        // nothing was charged. For example, 900 deducted of 1000 charged gives 90, which is above
        // 89; exactly 89 is not.
        const double charged = v("СумНалОб", "НалВосстОбщ"), deducted = v("СумНалВыч", "НалВычОбщ");
        out["НДС.База"] = {v("СумНалОб/РеалТов20", "НалБаза") / 1000, {}};
        out["НДС.Исч"] = {charged / 1000, {}};
        out["НДС.Выч"] = {deducted / 1000, {}};
        const auto share = percent(deducted, charged);
        out["НДС.Доля"] = {share, {}};
        // The tax service's public criterion: deductions above 89% of the tax charged.
        out["НДС.Доля.оценка"] = {{}, share ? (*share > 89 ? "выше безопасной доли 89%" : "не выше 89%") : ""};
    } else {
        // Without a VAT declaration, the cells are still present as default cells with no value
        // and no text.
        for (const char* code : {"НДС.База", "НДС.Исч", "НДС.Выч", "НДС.Доля"}) out[code] = {};
        out["НДС.Доля.оценка"] = {{}, std::string()};
    }
    return out;
}

}  // namespace content_test
