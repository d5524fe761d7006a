/*
 * Copies the expression character by character, tracking quoted literals, and appends child::
 * after each slash outside them whose next non-space character is a non-ASCII letter, so "//Файл"
 * becomes "//child::Файл".
 */
#include "common/XmlXPathAxis.h"

namespace nv {

QString WithExplicitChildAxis(const QString& xpath) {
    QString result;
    result.reserve(xpath.size() + 16);
    QChar quote;
    for (qsizetype i = 0; i < xpath.size(); ++i) {
        const QChar c = xpath.at(i);
        result.append(c);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char('/'))
            continue;
        // Spaces after the slash are looked past for the test but kept, so "/ Файл" gives
        // "/child:: Файл".
        qsizetype next = i + 1;
        while (next < xpath.size() && xpath.at(next).isSpace())
            ++next;
        if (next < xpath.size() && xpath.at(next).unicode() >= 0x80 && xpath.at(next).isLetter())
            result.append(QStringLiteral("child::"));
    }
    return result;
}

}  // namespace nv
