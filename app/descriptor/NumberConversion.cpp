/*
 * Reads numbers out of texts. A hand-written scanner finds the longest decimal prefix, and Val
 * converts that prefix in the C locale. IsNumeric demands that the prefix cover the whole trimmed
 * text, and the integer conversions round half to even and then check the range.
 */
#include "app/descriptor/NumberConversion.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace nv {

namespace {

// Only these four characters are skipped before Val's number; IsNumeric trims with
// QString::trimmed instead.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The longest prefix of text (from pos) that reads as a decimal number:
// sign, digits, optional fraction, optional exponent.
qsizetype NumberPrefixLength(const QString& text, qsizetype pos) {
    const qsizetype start = pos;
    const qsizetype n = text.size();
    if (pos < n && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    qsizetype digits = 0;
    // The unicode() < 128 test keeps the prefix to the digits 0-9, where isDigit alone would also
    // accept other Unicode digits.
    while (pos < n && text[pos].isDigit() && text[pos].unicode() < 128) { ++pos; ++digits; }
    if (pos < n && text[pos] == u'.') {
        qsizetype p = pos + 1;
        qsizetype fraction = 0;
        while (p < n && text[p].isDigit() && text[p].unicode() < 128) { ++p; ++fraction; }
        // A point with no digit on either side is not taken: "." gives length 0, while "5." and
        // ".5" both take the point.
        if (digits + fraction > 0) { pos = p; digits += fraction; }
    }
    if (digits == 0)
        return 0;
    if (pos < n && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype p = pos + 1;
        if (p < n && (text[p] == u'+' || text[p] == u'-'))
            ++p;
        qsizetype expDigits = 0;
        while (p < n && text[p].isDigit() && text[p].unicode() < 128) { ++p; ++expDigits; }
        // An exponent without digits is left out of the prefix: "3e" and "3e+" read as "3".
        if (expDigits > 0)
            pos = p;
    }
    return pos - start;
}

}  // namespace

double Val(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const qsizetype len = NumberPrefixLength(text, pos);
    // A text with no number at its start, such as "abc" or "-x", gives 0.
    if (len == 0)
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(pos, len), &ok);
    // When the C-locale conversion reports failure, 0 is given as well.
    return ok ? value : 0.0;
}

bool IsNumeric(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    return NumberPrefixLength(trimmed, 0) == trimmed.size();
}

std::optional<int32_t> RoundToInt32(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // For example, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double rounded = std::nearbyint(value);   // half to even in the default rounding mode
    if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

// "12abc" is refused here although Val would read 12; " 7.5 " gives 8.
std::optional<int32_t> ToInt32(const QString& text) {
    if (!IsNumeric(text))
        return std::nullopt;
    return RoundToInt32(Val(text));
}

std::optional<int16_t> ToInt16(const QString& text) {
    const auto value = ToInt32(text);
    // The range is checked after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768
    // and gives nothing.
    if (!value || *value < std::numeric_limits<int16_t>::min() || *value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(*value);
}

}  // namespace nv
