// A CSV file written by batch mode ("_1.csv", "_2.csv"): comma-separated,
// double quotes, windows-1251. Read as UTF-8 cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace content_test {

using CsvTable = std::vector<std::vector<std::string>>;

// Throws when the file cannot be read.
CsvTable readCsv(const std::string& path);

// The cell or an empty text when the row or column is missing.
std::string cellOf(const CsvTable& t, size_t row, size_t col);

// A number as the sheet writes it: raw or as displayed, with a decimal point
// or comma and blank, no-break-space or comma grouping. A lone comma before
// three digits is either a decimal comma or a grouping comma, so a cell can
// have two readings; none for an empty cell or text.
struct CsvNumber {
    double value;
    double tolerance;  // half a unit of the last written digit (rounded display)
};
std::vector<CsvNumber> parseCsvNumber(const std::string& text);

}  // namespace content_test
