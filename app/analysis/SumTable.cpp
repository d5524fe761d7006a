/*
 * Keeps text rows under named columns and filters them with a small expression language. SetFilter
 * parses a text such as "[Sum] > 10 AND Name LIKE 'A*'" into a tree of Condition nodes.
 * VisibleCount and VisibleValues test each row against that tree. Comparisons are case-insensitive
 * text comparisons, never numeric ones. A filter that does not parse leaves the previous filter in
 * place.
 */
#include "app/analysis/SumTable.h"

#include "common/ErrorInfo.h"

#include <QRegularExpression>

#include <algorithm>

namespace nv {

namespace {

// The index of the column of that name (compared without case); -1 when none.
int ColumnIndexOf(const QStringList& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

struct SumTable::Condition {
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    // And, Or: the joined conditions, side by side, so that a long chain of
    // clauses needs no deeper recursion than one.
    std::vector<std::shared_ptr<Condition>> terms;
    // Compare only: the index of the tested cell in the row, the operator text, and the literal
    // with its quotes removed.
    int column = -1;
    QString op;
    QString value;

    bool Matches(const QStringList& row) const {
        const auto matches = [&row](const std::shared_ptr<Condition>& term) { return term->Matches(row); };
        switch (kind) {
        case Kind::And:
            return std::all_of(terms.cbegin(), terms.cend(), matches);
        case Kind::Or:
            return std::any_of(terms.cbegin(), terms.cend(), matches);
        case Kind::Compare:
            break;
        }
        // row.at(column) relies on AddRow padding each row to the column count and on the parser
        // giving only indexes of existing columns.
        const QString& cell = row.at(column);
        if (op == QLatin1String("LIKE"))
            return LikePattern().match(cell).hasMatch();
        // The order is a text order, so with cell "9" and value "10" the order is positive ('9'
        // sorts after '1'), and "[x] > 10" matches 9.
        const int order = cell.compare(value, Qt::CaseInsensitive);
        if (op == QLatin1String("="))
            return order == 0;
        if (op == QLatin1String("<>"))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String(">"))
            return order > 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        // ">=" is the only operator left.
        return order >= 0;
    }

    QRegularExpression LikePattern() const {
        // '*' and '%' become ".*", '_' becomes one character, and every other character is
        // escaped; for example "A*" gives "^A.*$", which matches "abc" without regard to case.
        QString pattern = QStringLiteral("^");
        for (const QChar c : value) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                pattern += QStringLiteral(".*");
            else if (c == QLatin1Char('_'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        pattern += QLatin1Char('$');
        // DotMatchesEverythingOption lets a wildcard also span line breaks in a cell.
        return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    }
};

namespace {

// A recursive-descent parser over the filter text.
class FilterParser {
public:
    FilterParser(const QString& text, const QStringList& columns) : text_(text), columns_(columns) {}

    std::shared_ptr<SumTable::Condition> Parse() {
        auto condition = ParseOr();
        SkipBlanks();
        // Text left over after a complete condition, as in "a = 1 b", fails the whole parse,
        // because pos_ must reach the end.
        if (!condition || pos_ != text_.size())
            return nullptr;
        return condition;
    }

private:
    using Ref = std::shared_ptr<SumTable::Condition>;

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // Consumes keyword when it stands at the position as a whole word.
    bool Keyword(const char* keyword) {
        SkipBlanks();
        const QString word = QString::fromLatin1(keyword);
        if (text_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = pos_ + word.size();
        // A letter, digit or '_' right after the match means it is only the start of a longer
        // word, so "ORDER" is not read as OR.
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == QLatin1Char('_')))
            return false;
        pos_ = end;
        return true;
    }

    // term { keyword term }: the term itself when there is one, else one
    // node of that kind over all of them; nothing when a term is missing.
    template <typename ParseTerm>
    Ref ParseJoined(SumTable::Condition::Kind kind, const char* keyword, ParseTerm parseTerm) {
        Ref first = parseTerm();
        // With no keyword after the first term, that term comes back unwrapped, so "a = 1" gives a
        // single Compare node.
        if (!first || !Keyword(keyword))
            return first;
        auto node = std::make_shared<SumTable::Condition>();
        node->kind = kind;
        node->terms.push_back(std::move(first));
        do {
            Ref next = parseTerm();
            // A keyword with no valid term after it, as in "a = 1 AND", fails the whole parse.
            if (!next)
                return nullptr;
            node->terms.push_back(std::move(next));
        } while (Keyword(keyword));
        return node;
    }

    // OR binds more loosely than AND, so "a=1 OR b=2 AND c=3" becomes Or(a, And(b, c)).
    Ref ParseOr() { return ParseJoined(SumTable::Condition::Kind::Or, "OR", [this] { return ParseAnd(); }); }

    Ref ParseAnd() { return ParseJoined(SumTable::Condition::Kind::And, "AND", [this] { return ParseClause(); }); }

    Ref ParseClause() {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('(')) {
            // Nesting deeper than any real filter is refused before it exhausts the stack.
            if (++depth_ > kMaxNesting)
                return nullptr;
            ++pos_;
            Ref inner = ParseOr();
            --depth_;
            SkipBlanks();
            // A group without its closing ')' fails.
            if (!inner || pos_ >= text_.size() || text_[pos_] != QLatin1Char(')'))
                return nullptr;
            ++pos_;
            return inner;
        }
        auto node = std::make_shared<SumTable::Condition>();
        node->column = ParseColumn();
        // A name that matches no column fails the clause.
        if (node->column < 0)
            return nullptr;
        node->op = ParseOperator();
        if (node->op.isEmpty() || !ParseValue(node->value))
            return nullptr;
        return node;
    }

    int ParseColumn() {
        SkipBlanks();
        QString name;
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('[')) {
            // A bracketed name may contain blanks or operator characters; a '[' with no ']' fails.
            const qsizetype close = text_.indexOf(QLatin1Char(']'), pos_ + 1);
            if (close < 0)
                return -1;
            name = text_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
        } else {
            const qsizetype start = pos_;
            // A bare name is a run of letters, digits and '_'; any other character here gives an
            // empty name.
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == QLatin1Char('_')))
                ++pos_;
            name = text_.mid(start, pos_ - start);
        }
        return ColumnIndexOf(columns_, name);
    }

    QString ParseOperator() {
        SkipBlanks();
        // Two-character operators are tried before their one-character prefixes, so "<=" is not
        // read as "<" followed by a value starting with "=".
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString text = QString::fromLatin1(op);
            if (text_.mid(pos_, text.size()) == text) {
                pos_ += text.size();
                return text;
            }
        }
        return Keyword("LIKE") ? QStringLiteral("LIKE") : QString();
    }

    bool ParseValue(QString& value) {
        SkipBlanks();
        if (pos_ >= text_.size())
            return false;
        const QChar quote = text_[pos_];
        // Either quote kind may open a literal, and a doubled quote inside it stands for one
        // quote, so 'O''Brien' gives O'Brien.
        if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
            ++pos_;
            while (pos_ < text_.size()) {
                if (text_[pos_] == quote) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                        value += quote;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    return true;
                }
                value += text_[pos_++];
            }
            return false;   // no closing quote
        }
        // An unquoted value must be a number with an optional sign and at most one '.' or ','
        // fraction, such as "-12,50"; it is kept as written and is still compared as text.
        static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?"));
        const auto match = number.match(text_.mid(pos_));
        if (!match.hasMatch())
            return false;
        value = match.captured(0);
        pos_ += value.size();
        return true;
    }

    // A limit on how deeply parentheses may nest.
    static constexpr int kMaxNesting = 100;

    // These are references: the parser must not outlive the filter text and column list it was
    // given, and SetFilter uses it within a single expression.
    const QString& text_;
    const QStringList& columns_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

}  // namespace

SumTable::SumTable(QStringList columns) : columns_(std::move(columns)) {}

void SumTable::AddRow(const QStringList& values) {
    QStringList row = values;
    // Short rows are padded with empty strings up to the column count; longer rows are kept whole.
    while (row.size() < columns_.size())
        row.append(QString());
    // Any cell over 255 characters raises TypeMismatch before the row is stored, so an AddRow that
    // fails adds nothing.
    for (const QString& value : row)
        if (value.size() > 255)
            RaiseError(err::TypeMismatch, QStringLiteral("Multiple-step operation generated errors. Check each status value."));
    rows_.push_back(row);
}

bool SumTable::SetFilter(const QString& filter) {
    auto parsed = FilterParser(filter, columns_).Parse();
    // When parsing fails, filter_ keeps the earlier filter.
    if (!parsed)
        return false;
    filter_ = std::move(parsed);
    return true;
}

int SumTable::VisibleCount() const {
    int count = 0;
    // A null filter_, before any successful SetFilter, makes every row visible.
    for (const QStringList& row : rows_)
        if (!filter_ || filter_->Matches(row))
            ++count;
    return count;
}

QStringList SumTable::VisibleValues(const QString& column) const {
    const int index = ColumnIndexOf(columns_, column);
    QStringList values;
    // An unknown column gives an empty list, the same result as having no visible rows.
    if (index < 0)
        return values;
    for (const QStringList& row : rows_)
        if (!filter_ || filter_->Matches(row))
            values.append(row.at(index));
    return values;
}

}  // namespace nv
