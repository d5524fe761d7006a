/*
 * Checks two period helpers against fixed cases. ComposePeriodText appends a cumulative-period
 * name to the texts of quarters two to four. It returns an empty string for every text in the
 * table that is not a quarter. DocumentSortKey joins the year to the quarter's number, using zero
 * for a whole year.
 */
#include "app/intake/PeriodText.h"

#include <gtest/gtest.h>

using namespace nv;

TEST(ComposePeriodText, NamesQuartersHalfYearNineMonthsAndYear) {
    // Each row gives the first argument, the input text and the expected result; the lower-case "i
    // кв" row expecting an empty result shows the quarter match is case-sensitive.
    const struct { bool fromTenth; const char16_t* text; const char16_t* expected; } cases[] = {
        {false, u"I кв", u"I кв"},
        {false, u"II кв", u"II кв, полугодие"},
        {false, u"III кв", u"III кв, 9 месяцев"},
        {false, u"IV кв", u"IV кв, год"},
        {false, u"Год", u""},
        {false, u"i кв", u""},
        {false, u"", u""},
        {true, u"2020 год III квартал", u"2020 год III квартал, 9 месяцев"},
        {true, u"2021 год I квартал", u"2021 год I квартал"},
        {true, u"2020 год", u""},
    };
    // The input text is streamed with each failure so the failing row can be told apart within the
    // single loop.
    for (const auto& c : cases)
        EXPECT_EQ(ComposePeriodText(c.fromTenth, QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(DocumentSortKey, IsTheYearFollowedByTheQuarterDigit) {
    EXPECT_EQ(DocumentSortKey(2020, QStringLiteral("III кв")), QStringLiteral("20203"));
    EXPECT_EQ(DocumentSortKey(2020, QStringLiteral("IV кв")), QStringLiteral("20204"));
    EXPECT_EQ(DocumentSortKey(2020, QStringLiteral("Год")), QStringLiteral("20200"));
    EXPECT_EQ(DocumentSortKey(2021, QStringLiteral("I кв")), QStringLiteral("20211"));
}
