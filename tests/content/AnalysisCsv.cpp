/*
 * Reads a windows-1251 CSV file into rows of UTF-8 cells, and reads numbers from cell text, for
 * the content tests. readCsv converts the whole file with iconv, then splits it in one pass with a
 * small state machine for quoted cells. cellOf returns an empty string for any position outside
 * the table. parseCsvNumber drops spaces and no-break spaces, then returns every plain reading
 * that the placement of commas and dots allows, each with a tolerance taken from the digits
 * written, so a caller can compare against any of them.
 */
#include "AnalysisCsv.h"

#include <iconv.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace content_test {

namespace {

std::string cp1251ToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no windows-1251");
    // A windows-1251 byte becomes at most three UTF-8 bytes, so the buffer cannot run short; the
    // unused tail is cut off after conversion.
    std::string out(in.size() * 3 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A failure of the single iconv call, such as a byte with no mapping, rejects the whole file.
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("CSV is not windows-1251 text");
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

CsvTable readCsv(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    const std::string text = cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(f), {}));
    // The table starts with one empty row for the first cells to go into.
    CsvTable rows(1);
    std::string cell;
    bool quoted = false, cellStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote. A lone one closes the quotes,
            // but the cell goes on, so "\"a\"b" reads as ab.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else if (c != '\r') {
                cell += c;
            }
        } else if (c == '"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
            cellStarted = false;
        } else if (c == '\r') {
            continue;
        } else if (c == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            cellStarted = false;
            // Each newline starts a new row, so a file that ends in a newline leaves an empty last
            // row.
            rows.emplace_back();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // cellStarted keeps a final quoted empty cell "" that has no newline after it.
    if (cellStarted || !cell.empty()) rows.back().push_back(cell);
    // Drops the empty row left by a final newline; an empty file gives an empty table.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

std::string cellOf(const CsvTable& t, size_t row, size_t col) {
    if (row >= t.size() || col >= t[row].size()) return {};
    return t[row][col];
}

namespace {

std::optional<CsvNumber> readPlain(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Only text that strtod consumes entirely counts, so "12abc" gives no reading.
    if (end != s.c_str() + s.size()) return std::nullopt;
    double tolerance = 0;
    const auto dot = s.find('.');
    if (s.find_first_of("eE") != std::string::npos) {
        tolerance = std::fabs(v) * 1e-12;
    } else {
        // Half a unit in the last written decimal: "12.34" has 2 decimals, tolerance 0.005, and
        // "12" gives 0.5. With an exponent the tolerance is relative, 1e-12 of the value.
        const int decimals = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
        tolerance = 0.5 * std::pow(10.0, -decimals);
    }
    // A rounding margin of 1e-9 times the value, but never less than 1e-9, is added to the
    // tolerance.
    return CsvNumber{v, tolerance + 1e-9 * std::max(1.0, std::fabs(v))};
}

std::string without(const std::string& s, char c) {
    std::string out;
    for (char ch : s)
        if (ch != c) out += ch;
    return out;
}

}  // namespace

std::vector<CsvNumber> parseCsvNumber(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c == ' ') continue;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {  // no-break space
            ++i;
            continue;
        }
        s += static_cast<char>(c);
    }
    std::vector<CsvNumber> readings;
    auto add = [&](const std::string& plain) {
        if (auto n = readPlain(plain)) readings.push_back(*n);
    };
    // With both separators the later one is the decimal point: "1.234,5" drops the dot and turns
    // the comma into one, 1234.5, and "1,234.5" drops the comma, also 1234.5.
    const auto comma = s.rfind(','), dot = s.rfind('.');
    if (comma == std::string::npos) {
        add(s);
    } else if (dot != std::string::npos) {
        // Both: the later one is the decimal separator.
        if (dot > comma) {
            add(without(s, ','));
        } else {
            std::string t = without(s, '.');
            t[t.rfind(',')] = '.';
            add(t);
        }
    } else {
        // A single comma may be a decimal comma: "1,234" yields 1.234 and, since three digits
        // follow the comma, also 1234; "1,5" yields only 1.5.
        if (s.find(',') == comma) {
            std::string t = s;
            t[comma] = '.';
            add(t);  // decimal comma
        }
        const std::string grouped = without(s, ',');
        bool groups = true;  // every comma followed by exactly three digits
        for (size_t i = s.find(','); i != std::string::npos; i = s.find(',', i + 1))
            groups = groups && (s.size() - i - 1 == 3 || s.find(',', i + 1) == i + 4);
        if (groups) add(grouped);
    }
    return readings;
}

}  // namespace content_test
