/*
 * Checks LocateBasicMacro against a fixed set of Basic library sources. Where turns each name into
 * 'library.module.macro', or '-' when nothing is found, and the table lists which name forms of
 * Run must resolve and to what. Bare names look in Standard before the other libraries, a module
 * or library prefix narrows the search, and a quoted book prefix ending in '!' is ignored.
 * Anything beyond a plain name, such as parentheses, comments or a query string, finds nothing.
 */
#include "app/spreadsheet/libreoffice/BasicMacroLocator.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {

// Standard's Module1 names a Sub only in a REM line, and Module2 declares in lower case, with
// leading blanks and a Cyrillic name. Module3 has parameters and a trailing comment, 'Bad Module'
// has a blank in its name, and Extra's Mark is a Private Function; each shapes a case below.
QList<BasicLibrarySource> Libraries() {
    return {
        {QStringLiteral("Extra"),
         {{QStringLiteral("Module1"), QStringLiteral("Sub Main\nEnd Sub\n")},
          {QStringLiteral("Tools"), QStringLiteral("Private Function Mark(x)\nEnd Function\n")}}},
        {QStringLiteral("Standard"),
         {{QStringLiteral("Module1"), QStringLiteral("REM Sub Hidden is a comment\nSub Main\nEnd Sub\n")},
          {QStringLiteral("Module2"), QStringLiteral("  sub MainSecond()\nend sub\nSub Отчёт\nEnd Sub\n")},
          {QStringLiteral("Module3"), QStringLiteral("Sub Calc(x As Integer) ' see Shell(\"sh\")\nEnd Sub\n")},
          {QStringLiteral("Bad Module"), QStringLiteral("Sub Elsewhere\nEnd Sub\n")}}},
    };
}

QString Where(const QString& name) {
    const auto location = LocateBasicMacro(Libraries(), name);
    return location ? location->library + QLatin1Char('.') + location->module + QLatin1Char('.') + location->macro
                    : QStringLiteral("-");
}

}  // namespace

// 'main' must come back spelled as asked, not as declared. 'Elsewhere' is declared, but only in a
// module whose name has a blank, so it is not found.
TEST(BasicMacroLocator, FindsMacrosByTheNameFormsOfRun) {
    struct Case {
        const char* name;
        const char* where;
    } cases[] = {
        {"Main", "Standard.Module1.Main"},               // library Standard first
        {"main", "Standard.Module1.main"},
        {"MainSecond", "Standard.Module2.MainSecond"},   // whole names only
        {"Отчёт", "Standard.Module2.Отчёт"},
        {"Mark", "Extra.Tools.Mark"},                    // other libraries after Standard
        {"Module1.Main", "Standard.Module1.Main"},
        {"Tools.Mark", "Extra.Tools.Mark"},
        {"Extra.Module1.Main", "Extra.Module1.Main"},
        {"'Book 1.xlsm'!Module2.MainSecond", "Standard.Module2.MainSecond"},
        {"Hidden", "-"},                                 // a comment is no declaration
        {"Module2.Main", "-"},
        {"Extra.Module2.MainSecond", "-"},
        {"A.B.C.D", "-"},
        {"Calc", "Standard.Module3.Calc"},
        // Only names: the text goes into a Basic routine and a script URL.
        {"Calc(x", "-"},
        {"Calc(x As Integer) ' see Shell", "-"},
        {"Elsewhere", "-"},                              // a module name that is no name
        {"Module1.Main?language=Basic", "-"},
        {"", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Where(QString::fromUtf8(c.name)), QString::fromUtf8(c.where)) << c.name;
}

// The location's three names are joined with dots into a document Basic script URL.
TEST(BasicMacroLocator, ScriptUriNamesTheDocumentBasicRoutine) {
    EXPECT_EQ((BasicMacroLocation{QStringLiteral("Standard"), QStringLiteral("Module1"), QStringLiteral("Main")}.ScriptUri()),
              QStringLiteral("vnd.sun.star.script:Standard.Module1.Main?language=Basic&location=document"));
}
