/*
 * Rewrites an Access-style SQL statement into SQLite form in three passes: split the text into
 * tokens, mark any ORDER BY that stands before a UNION on the same parenthesis level as dropped,
 * then emit the tokens again. Translate walks the tokens and gathers chains of operands joined by
 * + or &. It turns chains that use & or contain a string literal into || joins. Render recurses
 * back into Translate for the inside of parenthesised groups and call arguments, so nested chains
 * are rewritten too. Bracketed names become double-quoted while tokenizing, and each quoted
 * literal travels as one token that is never altered.
 */
#include "app/accounting/AccessDialect.h"

#include <QStringList>
#include <vector>

namespace nv {

namespace {

// Text is a '...' literal, Name a "..." or bracketed name, Word a run of IsWordChar characters
// (keywords, identifiers, numbers), Space a run of whitespace, and Punct one other character.
enum class Kind { Text, Name, Word, Space, Punct };

struct Token {
    Kind kind;
    QString text;   // as written; a bracketed name is already "quoted"
    // Set only by DropOrderBeforeUnion; Translate skips tokens marked this way.
    bool dropped = false;
};

bool IsWordChar(QChar c) {
    // Dots and $ count as word characters, so a qualified name such as t.col or a number such as
    // 1.5 is a single Word token.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

std::vector<Token> Tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        qsizetype j = i + 1;
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name; a doubled quote stays inside.
            while (j < n) {
                // The closing quote must match the opening one; an unterminated literal runs to
                // the end of the input.
                if (sql.at(j) == c) {
                    // A doubled quote is content: in 'it''s' the pair at j is skipped and scanning
                    // goes on.
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            tokens.push_back({c == u'\'' ? Kind::Text : Kind::Name, sql.mid(i, j - i)});
        } else if (c == u'[') {
            while (j < n && sql.at(j) != u']')
                ++j;
            // The name between the brackets; without a closing ] it takes the rest of the input.
            QString name = sql.mid(i + 1, j - i - 1);
            // Inner double quotes are doubled so the quoted form stays one name: [a"b] becomes
            // "a""b".
            name.replace(u'"', QStringLiteral("\"\""));
            tokens.push_back({Kind::Name, u'"' + name + u'"'});
            if (j < n)
                ++j;
        } else if (c.isSpace()) {
            while (j < n && sql.at(j).isSpace())
                ++j;
            tokens.push_back({Kind::Space, sql.mid(i, j - i)});
        } else if (IsWordChar(c)) {
            while (j < n && IsWordChar(sql.at(j)))
                ++j;
            tokens.push_back({Kind::Word, sql.mid(i, j - i)});
        } else {
            // Each other character is its own token, so <= or || become two tokens, which are
            // emitted back side by side unchanged.
            tokens.push_back({Kind::Punct, QString(c)});
        }
        i = j;
    }
    return tokens;
}

bool IsWord(const Token& t, const char* word) {
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool IsPunct(const Token& t, char16_t c) {
    return t.kind == Kind::Punct && t.text.size() == 1 && t.text.at(0) == c;
}

size_t SkipSpace(const std::vector<Token>& t, size_t i, size_t end) {
    while (i < end && t[i].kind == Kind::Space)
        ++i;
    return i;
}

// Index just past the ")" that closes the "(" at open (or end).
size_t CloseOf(const std::vector<Token>& t, size_t open, size_t end) {
    // Starting at the "(" itself takes depth to 1, so the matching ")" is the one that brings it
    // back to 0.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (IsPunct(t[i], u'('))
            ++depth;
        else if (IsPunct(t[i], u')') && --depth == 0)
            return i + 1;
    }
    return end;
}

// Marks every "ORDER BY ..." that is followed, on the same level, by UNION.
void DropOrderBeforeUnion(std::vector<Token>& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsWord(t[i], "order"))
            continue;
        // ORDER and BY may be separated by whitespace tokens.
        const size_t by = SkipSpace(t, i + 1, t.size());
        if (by >= t.size() || !IsWord(t[by], "by"))
            continue;
        // Depth is counted from the ORDER BY; a ")" that takes it below zero closes the enclosing
        // subquery, so a later UNION belongs to an outer level and is not matched.
        int depth = 0;
        for (size_t j = by + 1; j < t.size(); ++j) {
            if (IsPunct(t[j], u'('))
                ++depth;
            else if (IsPunct(t[j], u')') && --depth < 0)
                break;
            else if (depth == 0 && IsWord(t[j], "union")) {
                // The whitespace just before UNION is dropped too, and the prepended space keeps
                // UNION apart from the text before ORDER: "FROM t ORDER BY a UNION" gives "FROM t
                // UNION".
                for (size_t k = i; k < j; ++k)
                    t[k].dropped = true;
                t[j].text.prepend(u' ');
                break;
            }
        }
    }
}

// Declared ahead because Render and Translate call each other.
QString Translate(const std::vector<Token>& t, size_t begin, size_t end);

// An operand of + or &: a literal, a name, a word (a function call with its
// argument list), or a parenthesised group. Returns the index past it.
size_t OperandEnd(const std::vector<Token>& t, size_t i, size_t end) {
    if (IsPunct(t[i], u'('))
        return CloseOf(t, i, end);
    // A Word directly followed by "(" is a call and spans its argument list; with a space between,
    // the word stands alone.
    if (t[i].kind == Kind::Word && i + 1 < end && IsPunct(t[i + 1], u'('))
        return CloseOf(t, i + 1, end);
    return i + 1;
}

bool StartsOperand(const Token& t) {
    return t.kind == Kind::Text || t.kind == Kind::Name || t.kind == Kind::Word || IsPunct(t, u'(');
}

QString Render(const std::vector<Token>& t, size_t begin, size_t end) {
    // A group or a call: translate what is inside the parentheses.
    if (end - begin >= 2 && IsPunct(t[end - 1], u')')) {
        // A group starts with its "(" at begin; for a call, begin is the function word and its "("
        // follows at begin + 1.
        const size_t open = IsPunct(t[begin], u'(') ? begin : begin + 1;
        QString head;
        for (size_t k = begin; k < open; ++k)
            head += t[k].text;
        return head + u'(' + Translate(t, open + 1, end - 1) + u')';
    }
    QString out;
    for (size_t k = begin; k < end; ++k)
        out += t[k].text;
    return out;
}

QString Translate(const std::vector<Token>& t, size_t begin, size_t end) {
    QString out;
    size_t i = begin;
    while (i < end) {
        // Dropped tokens are skipped.
        if (t[i].dropped) {
            ++i;
            continue;
        }
        // Keywords are Words and so start chains too, but they end up as single-operand chains
        // unless a + or & follows them.
        if (!StartsOperand(t[i])) {
            out += t[i].text;
            ++i;
            continue;
        }
        // Collect a chain: operand (space? op space? operand)*.
        struct Piece { size_t b, e; };
        std::vector<Piece> operands;
        QString ops;
        size_t e = OperandEnd(t, i, end);
        operands.push_back({i, e});
        size_t next = e;
        for (;;) {
            const size_t op = SkipSpace(t, next, end);
            // Only + or & continues a chain; the whitespace around the operator is consumed and
            // not written out.
            if (op >= end || !(IsPunct(t[op], u'+') || IsPunct(t[op], u'&')))
                break;
            const size_t operand = SkipSpace(t, op + 1, end);
            // An operator with no operand after it ends the chain before the operator, which the
            // outer loop then emits as a plain token.
            if (operand >= end || !StartsOperand(t[operand]))
                break;
            const size_t operandEnd = OperandEnd(t, operand, end);
            ops += t[op].text;
            operands.push_back({operand, operandEnd});
            next = operandEnd;
        }
        bool anyText = false;
        for (const Piece& p : operands)
            anyText = anyText || t[p.b].kind == Kind::Text;
        // One & anywhere makes the whole chain a text join, even where the other operators are +.
        const bool ampersand = ops.contains(u'&');
        // Example: 'x' + a & b gives 'x'||COALESCE(a,'')||COALESCE(b,''), while 'x' + a gives
        // 'x'||a and keeps NULL.
        if (operands.size() > 1 && (ampersand || anyText)) {
            QStringList parts;
            for (const Piece& p : operands) {
                const QString text = Render(t, p.b, p.e);
                parts << (ampersand && t[p.b].kind != Kind::Text ? QStringLiteral("COALESCE(%1,'')").arg(text) : text);
            }
            out += parts.join(QStringLiteral("||"));
        } else if (operands.size() > 1) {
            // A numeric addition: keep it as written, operands translated.
            for (size_t k = 0; k < operands.size(); ++k) {
                // ops[k-1] is the operator between operands k-1 and k, and the spaces around it
                // are lost: "a + b" becomes "a+b".
                if (k > 0)
                    out += ops.at(static_cast<qsizetype>(k - 1));
                out += Render(t, operands[k].b, operands[k].e);
            }
        } else {
            out += Render(t, i, e);
        }
        // next is the end of the last operand, so the whitespace after a chain is emitted by the
        // outer loop.
        i = next;
    }
    return out;
}

}  // namespace

QString TranslateAccessSql(const QString& accessSql) {
    // The dropping pass needs the whole token list before Translate emits anything.
    std::vector<Token> tokens = Tokenize(accessSql);
    DropOrderBeforeUnion(tokens);
    return Translate(tokens, 0, tokens.size());
}

}  // namespace nv
