/*
 * Tests the text-to-number helpers. Val reads the leading number after spaces, with fractions and
 * exponents, and gives 0 when none is found. ToInt32 and ToInt16 give nothing unless the whole
 * text, spaces aside, is a number in range; fractions round half to even.
 */
#include "app/descriptor/NumberConversion.h"

#include <gtest/gtest.h>

using namespace nv;

TEST(NumberConversion, ValTakesTheLeadingNumber) {
    const struct { const char16_t* text; double value; } cases[] = {
        {u"12", 12}, {u"  7abc", 7}, {u"2.5x", 2.5}, {u"-3", -3}, {u"abc", 0}, {u"", 0}, {u".5", 0.5}, {u"1e2", 100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(NumberConversion, ConversionsRefuseTextsThatAreNotNumbers) {
    EXPECT_EQ(ToInt32(QStringLiteral("2020")), 2020);
    EXPECT_EQ(ToInt32(QStringLiteral(" 34 ")), 34);
    EXPECT_EQ(ToInt32(QStringLiteral("2.5")), 2);   // half to even
    EXPECT_EQ(ToInt32(QStringLiteral("3.5")), 4);
    EXPECT_FALSE(ToInt32(QStringLiteral("")));
    EXPECT_FALSE(ToInt32(QStringLiteral("20x0")));
    EXPECT_FALSE(ToInt32(QStringLiteral("x")));
    // The text is numeric but beyond the 32-bit range, so it is refused.
    EXPECT_FALSE(ToInt32(QStringLiteral("99999999999")));
    EXPECT_EQ(ToInt16(QStringLiteral("32767")), 32767);
    EXPECT_FALSE(ToInt16(QStringLiteral("32768")));
}
