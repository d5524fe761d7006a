/*
 * SumTable filters are tested with recordset filter texts: comparisons of a column with a quoted
 * value, joined by AND and OR, with parentheses. Text the parser cannot take is refused, and every
 * row stays visible. Chains of 200000 clauses are accepted, while nesting 1000000 parentheses deep
 * is refused.
 */
#include "app/analysis/SumTable.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nv;

TEST(SumTable, FilterSelectsRowsAsTheRecordsetFilterDoes) {
    SumTable table({QStringLiteral("kod_dohod"), QStringLiteral("sum_dohod")});
    table.AddRow({QStringLiteral("2000"), QStringLiteral("100")});
    table.AddRow({QStringLiteral("2010"), QStringLiteral("200")});
    table.AddRow({QStringLiteral("2000"), QStringLiteral("300")});
    table.AddRow({QStringLiteral("4800"), QStringLiteral("400")});
    // The cases show that LIKE takes both * and % as the wildcard, that column names ignore case
    // and may be bracketed, and that double quotes also delimit a value. A filter that matches
    // nothing joins to "".
    struct Case {
        const char* filter;
        const char* sums;   // the sum_dohod values that pass, joined by ","
    } cases[] = {
        {"kod_dohod = '2000'", "100,300"},
        {"kod_dohod='2000' OR kod_dohod='4800'", "100,300,400"},
        {"[kod_dohod] <> '2000'", "200,400"},
        {"kod_dohod >= '2010' and sum_dohod < '400'", "200"},
        {"kod_dohod > '2000' AND kod_dohod <= '4800'", "200,400"},
        {"(kod_dohod = '2000' OR kod_dohod = '2010') AND sum_dohod <> '100'", "200,300"},
        {"kod_dohod = '2000' OR kod_dohod = '2010' AND sum_dohod = '100'", "100,300"},   // AND binds tighter
        {"kod_dohod LIKE '20*'", "100,200,300"},
        {"KOD_DOHOD like '4%'", "400"},
        {"kod_dohod = \"4800\"", "400"},
        {"kod_dohod = '9999'", ""},
    };
    // Each case filters a fresh copy, so filters never pile up; VisibleCount must equal the number
    // of visible sum_dohod values.
    for (const Case& c : cases) {
        SumTable filtered = table;
        ASSERT_TRUE(filtered.SetFilter(QString::fromUtf8(c.filter))) << c.filter;
        EXPECT_EQ(filtered.VisibleValues(QStringLiteral("sum_dohod")).join(QLatin1Char(',')), QString::fromUtf8(c.sums))
            << c.filter;
        EXPECT_EQ(filtered.VisibleCount(), filtered.VisibleValues(QStringLiteral("sum_dohod")).size());
    }
}

TEST(SumTable, TextItCannotParseIsRefused) {
    SumTable table({QStringLiteral("kod_dohod"), QStringLiteral("sum_dohod")});
    table.AddRow({QStringLiteral("2000"), QStringLiteral("100")});
    // Refused: an unclosed quote, ==, a missing operator, an unknown column, an unclosed
    // parenthesis, a trailing AND, XOR, and empty or blank text.
    for (const char* filter : {"kod_dohod = '2000", "kod_dohod == '2000'", "kod_dohod '2000'", "kod = '2000'",
                               "(kod_dohod = '2000'", "kod_dohod = '2000' AND", "kod_dohod = '2000' XOR sum_dohod = '1'",
                               "", "   "}) {
        SumTable copy = table;
        EXPECT_FALSE(copy.SetFilter(QString::fromUtf8(filter))) << filter;
        EXPECT_EQ(copy.VisibleCount(), 1) << filter;
    }
}

TEST(SumTable, LongChainsAreTakenAndNestingBeyondAnyRealFilterIsRefused) {
    SumTable table({QStringLiteral("kod_dohod"), QStringLiteral("sum_dohod")});
    table.AddRow({QStringLiteral("2000"), QStringLiteral("100")});
    QStringList clauses;
    for (int i = 0; i < 200000; ++i)
        clauses.append(QStringLiteral("kod_dohod = '2000'"));
    // Both keywords must take a 200000-clause chain, and the one row stays visible.
    for (const char* keyword : {" AND ", " OR "}) {
        SumTable chained = table;
        ASSERT_TRUE(chained.SetFilter(clauses.join(QString::fromLatin1(keyword)))) << keyword;
        EXPECT_EQ(chained.VisibleCount(), 1) << keyword;
    }
    // nested(2) gives "((kod_dohod = '2000'))".
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("kod_dohod = '2000'") + QString(depth, QLatin1Char(')'));
    };
    SumTable shallow = table;
    EXPECT_TRUE(shallow.SetFilter(nested(20)));
    SumTable deep = table;
    EXPECT_FALSE(deep.SetFilter(nested(1000000)));
    // The refused filter leaves the single row visible.
    EXPECT_EQ(deep.VisibleCount(), 1);
}
