/*
 * Checks InterpretCellInput case by case against a table of input texts, each with the kind it
 * must recognise, the number it must carry and, for text and formulas, the text it must store.
 * Both date spellings must give the same number, 44270. An impossible date, a second dot, a blank
 * between digit groups and a lone '=' all fall back to text, and a leading apostrophe is stripped
 * from the stored text.
 */
#include "app/spreadsheet/CellInput.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nv;
using Kind = CellInput::Kind;

TEST(CellInput, RecognisesWhatAValueAssignmentRecognises) {
    struct Case {
        const char* text;
        Kind kind;
        double number;
        const char* stored;
    } cases[] = {
        {"", Kind::Empty, 0, ""},
        {"100.50", Kind::Number, 100.5, ""},
        {"100,50", Kind::Number, 100.5, ""},
        {" -7 ", Kind::Number, -7, ""},
        {"1.5E3", Kind::Number, 1500, ""},
        {"054101001", Kind::Number, 54101001, ""},
        {"15.03.2021", Kind::Date, 44270, ""},
        {"2021-03-15", Kind::Date, 44270, ""},
        {"31.02.2021", Kind::Text, 0, "31.02.2021"},
        {"1.2.3", Kind::Text, 0, "1.2.3"},
        {"1 000", Kind::Text, 0, "1 000"},
        {"=B2*2", Kind::Formula, 0, "=B2*2"},
        {"=", Kind::Text, 0, "="},
        {"'0541", Kind::Text, 0, "0541"},
        {"ООО \"Ромашка\"", Kind::Text, 0, "ООО \"Ромашка\""},
    };
    for (const Case& c : cases) {
        const CellInput input = InterpretCellInput(QString::fromUtf8(c.text));
        EXPECT_EQ(input.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(input.number, c.number) << c.text;
        // The number is checked for every case, so text, formulas and empty input must carry 0;
        // the stored text is compared only for text and formulas, the kinds whose table entries
        // fill it in.
        if (c.kind == Kind::Text || c.kind == Kind::Formula) {
            EXPECT_EQ(input.text, QString::fromUtf8(c.stored)) << c.text;
        }
    }
}
