/*
 * Computes, without the workbook template, the value, threshold and verdict that each tax-risk
 * criterion must show for 2019, 2020 and 2021, working straight from the report XML files.
 * readReports parses every file into a Year record keyed by reporting year, choosing what to read
 * by the form's КНД code, and readStatement fills the income-statement lines and balance totals.
 * ExpectedRiskSummary builds one Rule per criterion code, with the set chosen by tax regime.
 * evaluate runs each rule on each year in a fixed order: reason for not assessing, then missing
 * report, then zero base, then value against threshold.
 */
#include "RiskMethod.h"

#include "ReportFile.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content_test {

namespace {

// Shared prefix of every "not assessed" verdict; each reason below appends its own ending to it.
const std::string kNotAssessed = "не оценивается: ";
const std::string kNoReport = kNotAssessed + "нет отчета";
const std::string kNoReference = kNotAssessed + "нет ориентира";
const std::string kZeroBase = kNotAssessed + "нулевая база";
const std::string kNotInReports = kNotAssessed + "по отчетности не определяется";
const std::string kNoWageReports2021 = kNotAssessed + "за 2021 год нет отчетов 2-НДФЛ и о численности (формы отменены)";
const std::string kNoHeadcount2021 = kNotAssessed + "за 2021 год нет отчета о численности (форма отменена)";
const std::string kImputedEnded = kNotAssessed + "ЕНВД отменен с 01.01.2021";

// An absent or empty attribute counts as 0. std::stod throws on non-numeric text, so one malformed
// attribute stops the whole read.
double number(const std::optional<std::string>& text) { return text && !text->empty() ? std::stod(*text) : 0.0; }

// What one year's reports say, in the units of the reports.
struct Year {
    // Set by readStatement; every statement-based criterion's missing check tests it before any
    // line is read.
    bool statement = false;
    // Keyed by line code. After readStatement both maps hold 2110, 2120, 2210, 2220, 2410, 2400,
    // 2200 and 2300, so the at() calls in the rules find them once statement is true.
    std::map<std::string, double> cur, prev;   // income-statement lines, thousands
    // Thousands, like the statement lines; К6в multiplies fixedAssets by 1000 for that reason.
    double fixedAssets = 0, assets = 0;        // 1150, 1600
    bool profit = false;
    double profitTax = 0;
    // One slot per quarter, chosen by quarterIndex; the flags record which quarterly VAT returns
    // were seen.
    std::array<bool, 4> vat{};
    std::array<double, 4> vatCharged{}, vatDeducted{}, vatPayable{};
    bool property = false, land = false, transport = false;
    double propertyTax = 0, landTax = 0, transportTax = 0;
    bool ndfl = false, headcount = false;
    // wages add up code-2000 income over every 2-НДФЛ file of the year; people comes from the
    // headcount report.
    double wages = 0, people = 0;
    bool usn = false;
    // Taken from ОбНал; only the value 2 selects the second calculation section, so the default 1
    // and an absent 0 both use section 1.
    int usnObject = 1;
    double usnIncome1 = 0, usnTax1 = 0, usnReduction1 = 0, usnIncome2 = 0, usnTax2 = 0, usnMinimum2 = 0;
    std::array<bool, 4> envd{};
    std::array<double, 4> envdTax{};
    // Largest monthly physical indicator over every ЕНВД file of the year.
    double envdPhysicalMax = 0;
};

// Periods 21, 22 and 23 map to slots 0–2; any other code, 24 or an unexpected one, falls into slot
// 3.
int quarterIndex(const std::string& period) { return period == "21" ? 0 : period == "22" ? 1 : period == "23" ? 2 : 3; }

// Handles both statement forms. КНД 0710096 is the simplified one, which has its own element names
// and fewer lines.
void readStatement(const XmlFile& f, Year& y) {
    y.statement = true;
    const std::string doc = "Файл/Документ";
    const bool simplified = f.attribute(doc, "КНД") == "0710096";
    y.assets = number(f.attribute(doc + "/Баланс/Актив", "СумОтч"));
    y.fixedAssets = number(f.attribute(doc + (simplified ? "/Баланс/Актив/МатВнеАкт" : "/Баланс/Актив/ВнеОбА/ОснСр"),
                                       "СумОтч"));
    // The simplified form always uses ФинРез; the full form uses ФинРез when it is present and
    // ПрибУб otherwise.
    const std::string income = doc + (simplified ? "/ФинРез" : f.first(doc + "/ФинРез") ? "/ФинРез" : "/ПрибУб");
    // Maps line code to element name. The element for 2410 depends on which income section the
    // file carries.
    const std::map<std::string, std::string> full = {
        {"2110", "Выруч"}, {"2120", "СебестПрод"}, {"2210", "КомРасход"}, {"2220", "УпрРасход"},
        {"2200", "ПрибПрод"}, {"2300", "ПрибУбДоНал"}, {"2410", f.first(doc + "/ПрибУб") ? "ТекНалПриб" : "НалПриб"},
        {"2400", "ЧистПрибУб"}};
    const std::map<std::string, std::string> flat = {
        {"2110", "Выруч"}, {"2120", "РасхОбДеят"}, {"2410", "НалПрибДох"}, {"2400", "ЧистПрибУб"}};
    // Two passes: the current-period attribute fills cur and the previous-period attribute fills
    // prev.
    for (auto [attr, target] : {std::pair<const char*, std::map<std::string, double>*>{"СумОтч", &y.cur},
                                {"СумПред", &y.prev}}) {
        auto& lines = *target;
        // Zero-fills the lines that the simplified form lacks (2210, 2220), so expenses() and the
        // sums below read 0 for them.
        for (const char* code : {"2110", "2120", "2210", "2220", "2410", "2400"}) lines[code] = 0;
        // Records which codes the file states, so 2200 and 2300 are derived only when absent. For
        // example 2110=1000, 2120=600, 2210=100 and 2220=50 give 2200=250.
        std::map<std::string, bool> stated;
        for (const auto& [code, element] : simplified ? flat : full) {
            if (f.first(income + "/" + element)) {
                lines[code] = number(f.attribute(income + "/" + element, attr));
                stated[code] = true;
            }
        }
        // The template sums what the report does not state.
        if (!stated["2200"]) lines["2200"] = lines["2110"] - lines["2120"] - lines["2210"] - lines["2220"];
        // Profit before tax is net profit plus profit tax. For example 2400=800 and 2410=200 give
        // 2300=1000.
        if (!stated["2300"]) lines["2300"] = lines["2400"] + lines["2410"];
    }
}

// All files of one year merge into one Year. For a repeated form, scalar values such as profit
// tax, VAT by quarter and headcount are overwritten by the later file. Property, land and
// transport tax and wages add up.
std::map<int, Year> readReports(const std::vector<std::string>& paths) {
    std::map<int, Year> years;
    for (const auto& path : paths) {
        XmlFile f(path);
        const std::string doc = "Файл/Документ";
        const std::string id = f.attribute("Файл", "ИдФайл").value_or("");
        std::string knd = f.attribute(doc, "КНД").value_or("");
        int year = 0;
        // Files whose ИдФайл starts with NO_SRCHIS carry their КНД in ОписПерСвед and have no
        // ОтчетГод. The year is characters 6–9 of the date minus one, so "01.01.2021" is filed
        // under 2020.
        if (id.rfind("NO_SRCHIS", 0) == 0) {
            knd = f.attribute(doc + "/ОписПерСвед", "КНД").value_or("");
            year = std::stoi(f.attribute(doc + "/СодПерСвед", "ДатаСредСпЧисл")->substr(6, 4)) - 1;
        } else {
            // A file without ОтчетГод lands under year 0, which no year in kRiskYears looks up.
            year = std::stoi(f.attribute(doc, "ОтчетГод").value_or("0"));
        }
        Year& y = years[year];
        // A file without Период is treated as period 34, so it passes the profit-return check
        // below.
        const std::string period = f.attribute(doc, "Период").value_or("34");
        if (knd == "0710099" || knd == "0710096") {
            readStatement(f, y);
        } else if (knd == "1151006" && period == "34") {
            y.profit = true;
            y.profitTax = number(f.attribute(doc + "/Прибыль/РасчНал", "НалИсчисл"));
        } else if (knd == "1151001") {
            // A second VAT return for the same quarter replaces the first one's figures.
            const int q = quarterIndex(period);
            y.vat[q] = true;
            y.vatCharged[q] = number(f.attribute(doc + "/НДС/СумУпл164/СумНалОб", "НалВосстОбщ"));
            y.vatDeducted[q] = number(f.attribute(doc + "/НДС/СумУпл164/СумНалВыч", "НалВычОбщ"));
            y.vatPayable[q] = number(f.attribute(doc + "/НДС/СумУпл164", "НалПУ164"));
        } else if (knd == "1152026") {
            y.property = true;
            // Sums the calculated tax over every РасчНал node of the file, and over files.
            for (xmlNodePtr n : f.select(doc + "/ИмущНД/СумНалПУ/РасОбДеятРФ/РасОб/РасчНал"))
                y.propertyTax += number(attributeOf(n, "СумНалИсчисл"));
        } else if (knd == "1153005") {
            y.land = true;
            for (xmlNodePtr n : f.select(doc + "/ЗемНалНД/СумПУ")) y.landTax += number(attributeOf(n, "НалИсчисл"));
        } else if (knd == "1152004") {
            // The template takes the first three municipalities.
            y.transport = true;
            const auto rows = f.select(doc + "/ТрНалНД/СумНалПУ/СумПУ");
            // Stops after three rows even when the return lists more.
            for (size_t i = 0; i < rows.size() && i < 3; ++i) y.transportTax += number(attributeOf(rows[i], "НалИсчисл"));
        } else if (knd == "1151078") {
            y.ndfl = true;
            // Only income code 2000 counts toward wages.
            for (xmlNodePtr n : f.select(doc + "/СведДох/ДохВыч/СвСумДох"))
                if (attributeOf(n, "КодДоход") == "2000") y.wages += number(attributeOf(n, "СумДоход"));
        } else if (knd == "1110018") {
            y.headcount = true;
            y.people = number(f.attribute(doc + "/СодПерСвед", "КолЧел"));
        } else if (knd == "1152017") {
            y.usn = true;
            const std::string u = doc + "/УСН";
            // The cast truncates the parsed number; an absent attribute gives 0, which keeps the
            // section-1 figures.
            y.usnObject = static_cast<int>(number(f.attribute(u, "ОбНал")));
            y.usnIncome1 = number(f.attribute(u + "/РасчНал1/Доход", "СумЗаНалПер"));
            y.usnTax1 = number(f.attribute(u + "/РасчНал1/Исчисл", "СумЗаНалПер"));
            y.usnReduction1 = number(f.attribute(u + "/РасчНал1/УменНал", "СумЗаНалПер"));
            y.usnIncome2 = number(f.attribute(u + "/РасчНал2/Доход", "СумЗаНалПер"));
            y.usnTax2 = number(f.attribute(u + "/РасчНал2/Исчисл", "СумЗаНалПер"));
            y.usnMinimum2 = number(f.attribute(u + "/РасчНал2", "ИсчислМин"));
        } else if (knd == "1152016") {
            const int q = quarterIndex(period);
            y.envd[q] = true;
            y.envdTax[q] = number(f.attribute(doc + "/ЕНВД/СумНалПУ", "НалПУ"));
            // Keeps the running maximum over the three monthly attributes and over every quarter's
            // file.
            for (const char* m : {"ФизПокМес1", "ФизПокМес2", "ФизПокМес3"})
                y.envdPhysicalMax =
                    std::max(y.envdPhysicalMax, number(f.attribute(doc + "/ЕНВД/РасчНалВД/РасчНалВДАдр", m)));
        }
    }
    return years;
}

// A year the user left blank gives nullopt, which evaluate reports as "no reference".
std::optional<double> lookup(const std::map<int, double>& table, int year) {
    auto it = table.find(year);
    return it == table.end() ? std::nullopt : std::optional<double>(it->second);
}

// One criterion in one year: the order of the checks is the workbook's.
struct Rule {
    // A non-empty result ends the evaluation and becomes the verdict.
    std::function<std::string(const Year&, int)> notApplicable;   // a reason, or ""
    // Checked before zero, so a missing report wins over a zero base.
    std::function<bool(const Year&)> missing;
    std::function<bool(const Year&)> zero;
    std::function<double(const Year&)> value;
    // nullopt means the reference cell is empty for that year.
    std::function<std::optional<double>(int)> threshold;
    // Receives the Year as well, so К2 can look at the previous year's line.
    std::function<bool(const Year&, double, double)> risk;
};

// If a rule sets value, it must also set missing, zero, threshold and risk; calling an empty
// std::function throws std::bad_function_call.
RiskCell evaluate(const Rule& rule, const Year& y, int year) {
    RiskCell cell;
    const std::string reason = rule.notApplicable ? rule.notApplicable(y, year) : std::string();
    if (!reason.empty()) {
        cell.verdict = reason;
        return cell;
    }
    // A rule with neither a reason nor a value gives a cell with no value, no threshold and an
    // empty verdict.
    if (!rule.value) return cell;
    if (rule.missing(y)) {
        cell.verdict = kNoReport;
        return cell;
    }
    if (rule.zero(y)) {
        cell.verdict = kZeroBase;
        return cell;
    }
    // The divisions in the value functions rely on the zero check above having passed.
    cell.value = rule.value(y);
    cell.threshold = rule.threshold(year);
    // The value is still filled in. For example, К5 for 2020 with no regionalWage entry shows the
    // wage figure with the "no reference" verdict.
    if (!cell.threshold)
        cell.verdict = kNoReference;
    else
        cell.verdict = rule.risk(y, *cell.value, *cell.threshold) ? "риск" : "нет риска";
    return cell;
}

// Gives the same reason for every year, whatever reports were read.
Rule fixedReason(const std::string& reason) {
    Rule r;
    r.notApplicable = [reason](const Year&, int) { return reason; };
    return r;
}

// In the simplified form 2120 holds РасхОбДеят and the other two lines are 0, so this gives the
// total expenses.
double expenses(const std::map<std::string, double>& l) { return l.at("2120") + l.at("2210") + l.at("2220"); }

// Lowers by a share of the absolute value, so negative references move further down: 20 at 10%
// gives 18, and -20 gives -22.
std::optional<double> belowBy(std::optional<double> reference, double percent) {
    if (!reference) return std::nullopt;
    return *reference - std::fabs(*reference) * percent / 100;
}

// Builds a criterion-6 rule: value is the share of a legal limit in percent, and risk starts at
// 100 − margin. For example, with margin 5, an income of 145 000 000 is 96.7% of 150 000 000,
// which is at least 95, so the verdict is risk.
Rule approach(std::function<double(const Year&)> value, std::function<std::optional<double>(int)> limit,
              std::function<bool(const Year&)> missing, double margin,
              std::function<std::string(const Year&, int)> notApplicable = {}) {
    Rule r;
    r.notApplicable = notApplicable;
    r.missing = missing;
    r.zero = [](const Year&) { return false; };
    // The limit of the year is read by value(); its year travels through the threshold.
    r.value = value;
    // limit only decides whether a threshold exists for the year; its amount is already built into
    // value.
    r.threshold = [limit, margin](int year) { return limit(year) ? std::optional<double>(100 - margin) : std::nullopt; };
    r.risk = [](const Year&, double v, double t) { return v >= t; };
    return r;
}

}  // namespace

// rules is keyed by code, so the summary holds exactly the codes added below. The lambdas capture
// refs by reference and all run before this function returns.
RiskSummary ExpectedRiskSummary(Regime regime, const std::vector<std::string>& reports,
                                const RiskReferences& refs, bool taxpayerHasKpp) {
    const std::map<int, Year> years = readReports(reports);
    std::map<std::string, Rule> rules;
    const auto noStatement = [](const Year& y) { return !y.statement; };

    Rule k2;
    k2.missing = noStatement;
    k2.zero = [](const Year&) { return false; };
    // The value shown is current profit before tax, but the verdict ignores it. Risk needs a loss
    // in both the current and the previous year.
    k2.value = [](const Year& y) { return y.cur.at("2300"); };
    k2.threshold = [](int) { return 0.0; };
    k2.risk = [](const Year& y, double, double) { return y.cur.at("2300") < 0 && y.prev.at("2300") < 0; };
    rules["К2"] = k2;

    Rule k4;
    k4.missing = noStatement;
    // A zero previous revenue or zero previous expenses would divide by zero in value.
    k4.zero = [](const Year& y) { return y.prev.at("2110") == 0 || expenses(y.prev) == 0; };
    k4.value = [](const Year& y) {
        // Expense growth minus revenue growth, in points. For example, expenses 1000 to 1200 (1.2)
        // and revenue 1000 to 1100 (1.1) give 10, which is above 0, so the verdict is risk.
        return (expenses(y.cur) / expenses(y.prev) - y.cur.at("2110") / y.prev.at("2110")) * 100;
    };
    k4.threshold = [](int) { return 0.0; };
    k4.risk = [](const Year&, double v, double t) { return v > t; };
    rules["К4"] = k4;

    Rule k5;
    // For 2021 the reason wins even when wage files exist.
    k5.notApplicable = [](const Year&, int year) { return year == 2021 ? kNoWageReports2021 : std::string(); };
    k5.missing = [](const Year& y) { return !(y.ndfl && y.headcount); };
    k5.zero = [](const Year& y) { return y.people == 0; };
    // Average monthly wage per person: 2 400 000 over 10 people and 12 months gives 20 000.
    k5.value = [](const Year& y) { return y.wages / y.people / 12; };
    k5.threshold = [&refs](int year) { return lookup(refs.regionalWage, year); };
    k5.risk = [](const Year&, double v, double t) { return v < t; };
    rules["К5"] = k5;

    Rule k11a;
    k11a.missing = noStatement;
    k11a.zero = [](const Year& y) { return expenses(y.cur) == 0; };
    // Sales profit as a percent of expenses, compared with the industry reference lowered by 10%
    // of its magnitude.
    k11a.value = [](const Year& y) { return y.cur.at("2200") / expenses(y.cur) * 100; };
    k11a.threshold = [&refs](int year) { return belowBy(lookup(refs.salesProfitability, year), 10); };
    k11a.risk = [](const Year&, double v, double t) { return v < t; };
    rules["К11а"] = k11a;

    // The copy keeps К11а's missing check and risk; profit before tax is now divided by total
    // assets.
    Rule k11b = k11a;
    k11b.zero = [](const Year& y) { return y.assets == 0; };
    k11b.value = [](const Year& y) { return y.cur.at("2300") / y.assets * 100; };
    k11b.threshold = [&refs](int year) { return belowBy(lookup(refs.assetsProfitability, year), 10); };
    rules["К11б"] = k11b;

    // These four codes are reported the same way under every regime.
    for (const char* code : {"К8", "К9", "К10", "К12"}) rules[code] = fixedReason(kNotInReports);

    // Shared by every regime's К1: risk when the burden falls below the industry reference. Each
    // regime supplies missing, zero and value.
    Rule burden;
    burden.threshold = [&refs](int year) { return lookup(refs.burden, year); };
    burden.risk = [](const Year&, double v, double t) { return v < t; };

    const auto allVat = [](const Year& y) { return y.vat[0] && y.vat[1] && y.vat[2] && y.vat[3]; };
    const auto sum = [](const std::array<double, 4>& a) { return a[0] + a[1] + a[2] + a[3]; };
    // From the references; RiskReferences defaults it to 5.
    const double margin = refs.marginPercent;
    if (regime == Regime::General) {
        Rule k1 = burden;
        // Needs the statement, the profit return and all four quarterly VAT returns.
        k1.missing = [allVat](const Year& y) { return !(y.statement && y.profit && allVat(y)); };
        k1.zero = [](const Year& y) { return y.cur.at("2110") == 0; };
        k1.value = [sum](const Year& y) {
            // Revenue is in thousands and is scaled by 1000 to match the tax sums. For example,
            // taxes of 500 000 over revenue 10 000 give 5%.
            return (y.profitTax + sum(y.vatPayable) + y.propertyTax + y.landTax + y.transportTax) / (y.cur.at("2110") * 1000) * 100;
        };
        rules["К1"] = k1;
        Rule k3;
        k3.missing = [allVat](const Year& y) { return !allVat(y); };
        k3.zero = [sum](const Year& y) { return sum(y.vatCharged) == 0; };
        // Deductions as a percent of VAT charged, against a fixed 89: 900 over 1000 is 90, which
        // is at least 89, so the verdict is risk.
        k3.value = [sum](const Year& y) { return sum(y.vatDeducted) / sum(y.vatCharged) * 100; };
        k3.threshold = [](int) { return 89.0; };
        k3.risk = [](const Year&, double v, double t) { return v >= t; };
        rules["К3"] = k3;
        // Same value and checks as К3, but against the regional share and with a strict
        // comparison.
        Rule k3a = k3;
        k3a.threshold = [&refs](int year) { return lookup(refs.regionalVatShare, year); };
        k3a.risk = [](const Year&, double v, double t) { return v > t; };
        rules["К3а"] = k3a;
        rules["К6"] = fixedReason(kNotAssessed + "не применяется при общем режиме");
        // With a KPP the criterion is not assessed; without one it is reported as having no
        // report.
        rules["К7"] = fixedReason(taxpayerHasKpp ? kNotAssessed + "не применяется к организации" : kNoReport);
    } else if (regime == Regime::Simplified) {
        // Picks the income of the section that usnObject selects.
        const auto income = [](const Year& y) { return y.usnObject == 2 ? y.usnIncome2 : y.usnIncome1; };
        Rule k1 = burden;
        k1.missing = [](const Year& y) { return !y.usn; };
        k1.zero = [income](const Year& y) { return income(y) == 0; };
        k1.value = [income](const Year& y) {
            // Object 2 pays the larger of calculated and minimum tax (100 against a minimum of 150
            // gives 150); otherwise calculated tax minus the reduction.
            const double tax = y.usnObject == 2 ? std::max(y.usnTax2, y.usnMinimum2) : y.usnTax1 - y.usnReduction1;
            return (tax + y.propertyTax + y.landTax + y.transportTax) / income(y) * 100;
        };
        rules["К1"] = k1;
        rules["К3"] = fixedReason(kNotAssessed + "не применяется при УСН");
        // Builds a limit function that returns v for every year.
        const auto limit = [](double v) { return [v](int) { return std::optional<double>(v); }; };
        rules["К6а"] = approach([income](const Year& y) { return income(y) / 150000000.0 * 100; }, limit(150000000.0),
                                [](const Year& y) { return !y.usn; }, margin);
        rules["К6б"] = approach([](const Year& y) { return y.people / 100.0 * 100; }, limit(100),
                                [](const Year& y) { return !y.headcount; }, margin,
                                [](const Year&, int year) { return year == 2021 ? kNoHeadcount2021 : std::string(); });
        // Fixed assets are in thousands, hence the factor of 1000.
        rules["К6в"] = approach([](const Year& y) { return y.fixedAssets * 1000 / 150000000.0 * 100; },
                                limit(150000000.0), noStatement, margin);
        rules["К7"] = fixedReason(kNotAssessed + "не применяется при УСН");
    } else {
        // Under ЕНВД every year-based criterion is not assessed for 2021.
        const auto ended = [](const Year&, int year) { return year == 2021 ? kImputedEnded : std::string(); };
        const auto allEnvd = [](const Year& y) { return y.envd[0] && y.envd[1] && y.envd[2] && y.envd[3]; };
        Rule k1 = burden;
        k1.notApplicable = ended;
        // Needs the statement and all four quarterly ЕНВД returns.
        k1.missing = [allEnvd](const Year& y) { return !(y.statement && allEnvd(y)); };
        k1.zero = [](const Year& y) { return y.cur.at("2110") == 0; };
        k1.value = [sum](const Year& y) {
            return (sum(y.envdTax) + y.propertyTax + y.landTax + y.transportTax) / (y.cur.at("2110") * 1000) * 100;
        };
        rules["К1"] = k1;
        rules["К3"] = fixedReason(kNotAssessed + "не применяется при ЕНВД");
        // Returns nullopt for 2021, though ended already stops those rules first.
        const auto limit = [](double v) { return [v](int year) { return year == 2021 ? std::nullopt : std::optional<double>(v); }; };
        // One quarterly return is enough here. The largest physical indicator is taken as a share
        // of 150.
        rules["К6а"] = approach([](const Year& y) { return y.envdPhysicalMax / 150.0 * 100; }, limit(150),
                                [](const Year& y) { return !(y.envd[0] || y.envd[1] || y.envd[2] || y.envd[3]); },
                                margin, ended);
        rules["К6б"] = approach([](const Year& y) { return y.people / 100.0 * 100; }, limit(100),
                                [](const Year& y) { return !y.headcount; }, margin, ended);
        rules["К7"] = fixedReason(kNotAssessed + "не применяется при ЕНВД");
    }

    RiskSummary out;
    // Stands in for a year with no files: every flag is false, so each missing check reports no
    // report.
    const Year none;
    // Each rule is evaluated once per year in kRiskYears, filling slot i with that year's cell.
    for (const auto& [code, rule] : rules)
        for (size_t i = 0; i < kRiskYears.size(); ++i) {
            auto it = years.find(kRiskYears[i]);
            out[code][i] = evaluate(rule, it == years.end() ? none : it->second, kRiskYears[i]);
        }
    return out;
}

}  // namespace content_test
