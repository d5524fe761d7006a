// The financial-analysis methodology written once more, independently of the
// template: the statement lines read from a report XML and every indicator of
// the analysis sheet computed from them. The end-to-end test compares the
// program's CSV with these values.
#pragma once

#include "ReportFile.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

// Accounting statement lines in thousands of roubles.
struct Statement {
    std::map<std::string, std::array<double, 3>> balance;  // end of year, year before, two years before
    std::map<std::string, std::array<double, 2>> income;   // reporting year, previous year
};

// Reads a full (0710099) or simplified (0710096) set; absent lines are 0 and
// absent subtotals are the sums of their lines.
Statement readStatement(const XmlFile& report);

// One reporting date of a statement: the reporting year, or (previous) the year before.
class StatementYear {
public:
    StatementYear(const Statement& s, bool previous) : s_(s), previous_(previous) {}
    double B(const std::string& line) const;  // balance at the end of the year
    double S(const std::string& line) const;  // balance at its start
    double I(const std::string& line) const;  // income statement of the year
private:
    const Statement& s_;
    bool previous_;
};

struct Norm {
    std::optional<double> low, high;
    std::string below, within, above;
    std::string evaluate(double v) const;
};

struct Indicator {
    std::string code;
    std::function<std::optional<double>(const StatementYear&)> value;
    bool dynamics;  // rows .изм and .темп
    std::optional<Norm> norm;
};

const std::vector<Indicator>& statementIndicators();

// Expected cells of the analysis column, keyed by the code of column B; an
// empty optional is an empty cell, texts are the evaluations.
struct ExpectedCell {
    std::optional<double> number;
    std::optional<std::string> text;  // set for evaluation rows
};
std::map<std::string, ExpectedCell> expectedForStatement(const Statement& s);
// Statement-based rows all empty, for a column that holds only a declaration.
std::map<std::string, ExpectedCell> expectedEmptyStatement();
std::map<std::string, ExpectedCell> expectedForDeclarations(const XmlFile* profitTax, const XmlFile* vat);

}  // namespace content_test
