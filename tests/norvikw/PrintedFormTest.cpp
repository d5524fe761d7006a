// The printed form: accounting statements as tables with line codes and
// their columns, other forms as sections of values.

#include "norvikw/PrintedForm.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace nv::norvikw {
namespace {

XmlDocumentRef Load(const char* pattern) {
    QDirIterator it(QStringLiteral(SAMPLES_DIR "/plant"), {QString::fromLatin1(pattern)}, QDir::Files);
    XmlParseError error;
    return it.hasNext() ? XmlDocument::LoadFile(it.next(), &error) : nullptr;
}

// The plain text of the rendered form, one table cell per line.
QString PlainText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

TEST(PrintedForm, StatementsShowBalanceAndIncomeLinesWithCodesAndEveryColumn) {
    const XmlDocumentRef report = Load("NO_BUHOTCH_*_20210325_*.xml");
    ASSERT_TRUE(report);
    const QString html = PrintedFormHtml(report);
    // Intangible assets: code 1110, the reporting date, a year before, two years before.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral(
        "Нематериальные активы</td><td[^>]*>1110</td><td[^>]*>180</td><td[^>]*>140</td><td[^>]*>110</td>"))));
    // Financial investments appear twice, each under its own code.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral(">1170</td><td[^>]*>2500</td><td[^>]*>2500</td><td[^>]*>2000<"))));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral(">1240</td><td[^>]*>3500</td><td[^>]*>3000</td><td[^>]*>2200<"))));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("Выручка</td><td[^>]*>2110</td><td[^>]*>112800</td><td[^>]*>106500</td>"))));
    const QString text = PlainText(html);
    EXPECT_TRUE(text.contains(QStringLiteral("Бухгалтерский баланс")));
    EXPECT_TRUE(text.contains(QStringLiteral("Отчет о финансовых результатах")));
    EXPECT_TRUE(text.contains(QStringLiteral("ООО \"Вымышленный станкостроительный завод\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("7799904177")));
}

TEST(PrintedForm, OtherFormsShowTheirSectionsValuesAndCodes) {
    const XmlDocumentRef report = Load("NO_NDS_*_20190424_*.xml");
    ASSERT_TRUE(report);
    const QString text = PlainText(PrintedFormHtml(report));
    EXPECT_TRUE(text.contains(QStringLiteral("Налоговая декларация по налогу на добавленную стоимость")));
    EXPECT_TRUE(text.contains(QStringLiteral("СумУплНП")));
    EXPECT_TRUE(text.contains(QStringLiteral("18210301000011000110")));   // КБК
    EXPECT_TRUE(text.contains(QStringLiteral("4899000")));
    EXPECT_FALSE(text.contains(QStringLiteral("Образцов")));   // the signatory is no section of the form
}

}  // namespace
}  // namespace nv::norvikw
