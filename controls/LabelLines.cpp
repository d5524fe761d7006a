#include "controls/LabelLines.h"

namespace vx {

namespace {

struct Word {
    QString body;   // leading blanks of the paragraph (first word only) and the word
    QString tail;   // the blanks after it
};

bool OnlyBlanks(const QString& text) {
    for (QChar c : text)
        if (!IsLabelBlank(c))
            return false;
    return true;
}

QList<Word> SplitWords(const QString& paragraph) {
    QList<Word> words;
    if (OnlyBlanks(paragraph)) {
        words.append({paragraph, QString()});
        return words;
    }
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    Word word;
    // Blanks that open the paragraph stay in front of the first word.
    while (i < n && IsLabelBlank(paragraph[i]))
        word.body += paragraph[i++];
    while (i < n) {
        while (i < n && !IsLabelBlank(paragraph[i]))
            word.body += paragraph[i++];
        while (i < n && IsLabelBlank(paragraph[i]))
            word.tail += paragraph[i++];
        words.append(word);
        word = Word();
    }
    return words;
}

void FillParagraph(const QString& paragraph, int width, const TextWidthFunction& measure, QStringList& lines) {
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    QString line;
    for (const Word& word : SplitWords(paragraph)) {
        if (measure(line + word.body) <= width) {
            line += word.body + word.tail;
        } else if (!line.isEmpty()) {
            lines.append(line);
            line = word.body + word.tail;
        } else {
            // Too wide on its own: a line of its own, not cut.
            lines.append(word.body + word.tail);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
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
