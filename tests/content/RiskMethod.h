// The public tax-risk criteria computed here from report files, without the
// template: what the summary sheet of a tax-risk workbook must show per
// criterion and year (value, threshold, verdict).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

enum class Regime { General, Simplified, Imputed };

// The figures a user may enter on the reference sheet, by year; a year
// without an entry is an empty cell.
struct RiskReferences {
    std::map<int, double> burden, salesProfitability, assetsProfitability;   // industry, %
    std::map<int, double> regionalWage, regionalVatShare;                    // region
    double marginPercent = 5;                                                // criterion 6
};

struct RiskCell {
    std::optional<double> value;
    std::optional<double> threshold;
    std::string verdict;
};

constexpr std::array<int, 3> kRiskYears = {2019, 2020, 2021};

// code ("К1", "К3а", ...) -> the cells of 2019, 2020, 2021.
using RiskSummary = std::map<std::string, std::array<RiskCell, 3>>;

// reports: every file the run was given (the 2-НДФЛ files of one year are
// added up, as intake merges them).
RiskSummary ExpectedRiskSummary(Regime regime, const std::vector<std::string>& reports,
                                const RiskReferences& references, bool taxpayerHasKpp = true);

}  // namespace content_test
