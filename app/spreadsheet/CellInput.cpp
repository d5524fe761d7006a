/*
 * Classifies the text of a cell assignment in a fixed order: formula, text forced by an
 * apostrophe, number, date, then plain text. The number and date parsers see the trimmed text,
 * while stored text keeps the original blanks.
 */
#include "app/spreadsheet/CellInput.h"

#include <QDate>
#include <QRegularExpression>

namespace nv {

namespace {

bool ParseNumber(const QString& trimmed, double& value) {
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    // Accepts forms such as "-1,5e3" or ".5" but not a thousands separator or two separators, so
    // "1.234,5" stays text.
    if (!pattern.match(trimmed).hasMatch())
        return false;
    QString normal = trimmed;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = normal.toDouble(&ok);
    return ok;
}

bool ParseDate(const QString& trimmed, double& serial) {
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate date;
    if (auto m = dotted.match(trimmed); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (auto m2 = iso.match(trimmed); m2.hasMatch())
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // QDate rejects impossible days such as 31.02, so they fall through to text; a string matching
    // neither pattern leaves the date null, which is invalid too.
    if (!date.isValid())
        return false;
    // Counts days from 1899-12-30, so 1900-01-01 gives 2.
    serial = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return true;
}

}  // namespace

CellInput InterpretCellInput(const QString& text) {
    CellInput input;
    if (text.isEmpty())
        return input;
    // A lone "=" is not a formula and is classified further down, ending as text.
    if (text.size() > 1 && text.front() == QLatin1Char('=')) {
        input.kind = CellInput::Kind::Formula;
        input.text = text;
        return input;
    }
    // An apostrophe alone leaves nothing behind, which gives an empty cell rather than empty text.
    if (text.front() == QLatin1Char('\'')) {
        input.text = text.mid(1);
        input.kind = input.text.isEmpty() ? CellInput::Kind::Empty : CellInput::Kind::Text;
        return input;
    }
    const QString trimmed = text.trimmed();
    if (ParseNumber(trimmed, input.number)) {
        input.kind = CellInput::Kind::Number;
        return input;
    }
    if (ParseDate(trimmed, input.number)) {
        input.kind = CellInput::Kind::Date;
        return input;
    }
    input.kind = CellInput::Kind::Text;
    input.text = text;
    return input;
}

}  // namespace nv
