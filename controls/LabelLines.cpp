#include "controls/LabelLines.h"

namespace vx {

namespace {

bool OnlyBlanks(const QString& text) {
    for (QChar c : text)
        if (!IsLabelBlank(c))
            return false;
    return true;
}

// A word as positions in its paragraph: [start, bodyEnd) is the word (with
// the blanks that open the paragraph, for the first word), [bodyEnd, tailEnd)
// the blanks after it.
struct Word {
    qsizetype start = 0;
    qsizetype bodyEnd = 0;
    qsizetype tailEnd = 0;
};

QList<Word> SplitWords(const QString& paragraph) {
    const qsizetype n = paragraph.size();
    if (OnlyBlanks(paragraph))
        return {Word{0, n, n}};
    QList<Word> words;
    qsizetype i = 0;
    Word word;
    while (i < n && IsLabelBlank(paragraph[i]))
        ++i;
    while (i < n) {
        while (i < n && !IsLabelBlank(paragraph[i]))
            ++i;
        word.bodyEnd = i;
        while (i < n && IsLabelBlank(paragraph[i]))
            ++i;
        word.tailEnd = i;
        words.append(word);
        word = Word{i, i, i};
    }
    return words;
}

// Greedy filling. Each word and each tail is measured once and a line's width
// is the sum of its pieces (no shaping reaches across a blank), so a paragraph
// costs time linear in its length however long its lines are.
void FillParagraph(const QString& paragraph, int width, const TextWidthFunction& measure, QStringList& lines) {
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    auto piece = [&](qsizetype from, qsizetype to) { return paragraph.mid(from, to - from); };
    qsizetype lineStart = -1;   // -1: the line is empty
    qsizetype lineEnd = 0;
    qreal lineWidth = 0;
    for (const Word& word : SplitWords(paragraph)) {
        const qreal bodyWidth = measure(piece(word.start, word.bodyEnd));
        const qreal tailWidth = word.tailEnd > word.bodyEnd ? measure(piece(word.bodyEnd, word.tailEnd)) : 0;
        if ((lineStart < 0 ? 0 : lineWidth) + bodyWidth <= width) {
            if (lineStart < 0) {
                lineStart = word.start;
                lineWidth = 0;
            }
            lineWidth += bodyWidth + tailWidth;
            lineEnd = word.tailEnd;
        } else if (lineStart >= 0) {
            lines.append(piece(lineStart, lineEnd));
            lineStart = word.start;
            lineEnd = word.tailEnd;
            lineWidth = bodyWidth + tailWidth;
        } else {
            // Too wide on its own: a line of its own, not cut.
            lines.append(piece(word.start, word.tailEnd));
        }
    }
    if (lineStart >= 0)
        lines.append(piece(lineStart, lineEnd));
}

}  // namespace

QStringList BreakLabelLines(const QString& text, int width, const QString& lineBreakChar,
                            const TextWidthFunction& measure) {
    if (OnlyBlanks(text))
        return {QString()};
    QString normalized = text;
    const QString cr(QLatin1Char('\r'));
    normalized.replace(QStringLiteral("\r\n"), cr);
    normalized.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (!lineBreakChar.isEmpty())
        normalized.replace(lineBreakChar, cr);
    QStringList lines;
    for (const QString& paragraph : normalized.split(QLatin1Char('\r')))
        FillParagraph(paragraph, width, measure, lines);
    return lines;
}

QString TrimLabelBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsLabelBlank(text[start]))
        ++start;
    while (end > start && IsLabelBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

}  // namespace vx
