/*
 * Table-driven checks of ParseCommandLine and CommandLineText. Each case gives a line and expects
 * a kind, a failure, an output kind, an input path and an output folder. The cases cover "/f
 * <path>" to show a result, "/c <kind> <input> [<folder>]" to save one, "/a <id>" for an account,
 * and anything else as a plain path. The joining tests check that CommandLineText, given a whole
 * command line as one argument, yields text that ParseCommandLine reads as if it had been typed.
 */
#include "app/shell/CommandLine.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nv;
using Kind = ParsedCommandLine::Kind;
using Failure = ParsedCommandLine::Failure;

// Output kinds map xls to 1, csv to 2 and pdf to 3, and the match is case-sensitive; an unknown
// kind fails with C2_OutputKind and leaves OutputKind at 0. The folder ends in "/": "/out" and
// "/out/  " both give "/out/", and "D:\\out\\" gives "D:\\out/". A quoted input with no folder
// falls back to "./". An unquoted input with no folder, an unclosed quote or "" fails with
// C1_InputFileName.
TEST(CommandLine, GrammarOfTheSwitches) {
    struct Case {
        const char* line;
        Kind kind;
        Failure failure;
        int outputKind;
        const char* input;    // Path for "/f " and plain paths, BatchInputFile for "/c "
        const char* folder;
    } cases[] = {
        {"", Kind::Empty, Failure::None, 0, "", ""},
        {"   ", Kind::Empty, Failure::None, 0, "", ""},
        {"/f /in/NO_X.xml", Kind::ShowResult, Failure::None, 0, "/in/NO_X.xml", ""},
        {"/f \"/in dir/NO_X.xml\"", Kind::ShowResult, Failure::None, 0, "/in dir/NO_X.xml", ""},
        {"/f", Kind::Path, Failure::None, 0, "/f", ""},   // no blank: a path
        {"/c csv /in/NO_X.xml /out", Kind::SaveResult, Failure::None, 2, "/in/NO_X.xml", "/out/"},
        {"/c csv /in/NO_X.xml /out/  ", Kind::SaveResult, Failure::None, 2, "/in/NO_X.xml", "/out/"},
        {"/c xls \"/in dir/NO X.xml\" \"/out dir\"", Kind::SaveResult, Failure::None, 1, "/in dir/NO X.xml", "/out dir/"},
        {"/c xls C:\\in\\NO_X.xml D:\\out\\", Kind::SaveResult, Failure::None, 1, "C:\\in\\NO_X.xml", "D:\\out/"},
        {"/c csv \"/in/NO_X.xml\"", Kind::SaveResult, Failure::None, 2, "/in/NO_X.xml", "./"},
        {"/c csv /in/NO_X.xml", Kind::SaveResult, Failure::C1_InputFileName, 2, "", ""},
        {"/c csv \"/in/NO_X.xml /out", Kind::SaveResult, Failure::C1_InputFileName, 2, "", ""},
        {"/c pdf /in/NO_X.xml /out", Kind::SaveResult, Failure::None, 3, "/in/NO_X.xml", "/out/"},
        {"/c doc /in/NO_X.xml /out", Kind::SaveResult, Failure::C2_OutputKind, 0, "", ""},
        {"/c PDF /in/NO_X.xml /out", Kind::SaveResult, Failure::C2_OutputKind, 0, "", ""},
        {"/c csv \"\" /out", Kind::SaveResult, Failure::C1_InputFileName, 2, "", ""},   // "" names no file
        {"/c CSV /in/NO_X.xml /out", Kind::SaveResult, Failure::C2_OutputKind, 0, "", ""},
        {"/a 17", Kind::Account, Failure::None, 0, "", ""},
        {"\"/in dir/NO_X.xml\"", Kind::Path, Failure::None, 0, "/in dir/NO_X.xml", ""},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parsed.kind, c.kind) << c.line;
        EXPECT_EQ(parsed.failure, c.failure) << c.line;
        EXPECT_EQ(parsed.OutputKind, c.outputKind) << c.line;
        // Save lines report their input in BatchInputFile and every other kind in Path; failing
        // cases expect both this and the folder to stay empty.
        const QString input = c.kind == Kind::SaveResult ? parsed.BatchInputFile : parsed.Path;
        EXPECT_EQ(input, QString::fromUtf8(c.input)) << c.line;
        EXPECT_EQ(parsed.BatchOutputFolder, QString::fromUtf8(c.folder)) << c.line;
    }
    // The table has no column for AccountId, so the "/a 17" case is checked once more here.
    EXPECT_EQ(ParseCommandLine(QStringLiteral("/a 17")).AccountId, QStringLiteral("17"));
}

// Several arguments are joined with blanks, and any one that holds a blank is wrapped in quotes,
// so "/in dir/a.xml" stays one word when the text is parsed again.
TEST(CommandLine, ArgumentsWithBlanksAreQuotedWhenJoined) {
    EXPECT_EQ(CommandLineText({QStringLiteral("/c"), QStringLiteral("csv"), QStringLiteral("/in dir/a.xml"), QStringLiteral("/out")}),
              QStringLiteral("/c csv \"/in dir/a.xml\" /out"));
    // A whole command line handed over as one argument is taken as written.
    EXPECT_EQ(CommandLineText({QStringLiteral("/c xls \"/in dir/a.xml\" \"/o\"")}), QStringLiteral("/c xls \"/in dir/a.xml\" \"/o\""));
}

// A launcher or another program often hands the whole command line over as
// one argument, with or without quotes in it: it reads as if typed.
TEST(CommandLine, AWholeCommandLineAsOneArgumentIsTakenAsWritten) {
    const ParsedCommandLine batch = ParseCommandLine(CommandLineText({QStringLiteral("/c csv /in/r.xml /out")}));
    EXPECT_EQ(batch.kind, ParsedCommandLine::Kind::SaveResult);
    EXPECT_EQ(batch.failure, ParsedCommandLine::Failure::None);
    EXPECT_EQ(batch.OutputKind, 2);
    EXPECT_EQ(batch.BatchInputFile, QStringLiteral("/in/r.xml"));
    EXPECT_EQ(batch.BatchOutputFolder, QStringLiteral("/out/"));

    // After "/f", the rest of the line is one path even when it holds an unquoted blank.
    const ParsedCommandLine show = ParseCommandLine(CommandLineText({QStringLiteral("/f /in dir/r.xml")}));
    EXPECT_EQ(show.kind, ParsedCommandLine::Kind::ShowResult);
    EXPECT_EQ(show.Path, QStringLiteral("/in dir/r.xml"));

    // The account id is also the rest of the line, blank included.
    const ParsedCommandLine account = ParseCommandLine(CommandLineText({QStringLiteral("/a 7701234567 01")}));
    EXPECT_EQ(account.kind, ParsedCommandLine::Kind::Account);
    EXPECT_EQ(account.AccountId, QStringLiteral("7701234567 01"));

    // A report path with a blank is still one path, however it starts.
    const ParsedCommandLine path = ParseCommandLine(CommandLineText({QStringLiteral("/in dir/r.xml")}));
    EXPECT_EQ(path.kind, ParsedCommandLine::Kind::Path);
    EXPECT_EQ(path.Path, QStringLiteral("/in dir/r.xml"));
}
