// The main program's error chain: ReRaiseError composing the description
// level by level, and ShowErrorMessage picking out the innermost error.
#include "common/ErrorHandling.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {

// A file utility failing at step 100 with error 53, as the file functions do.
void FailingIsFileExists() {
    // step records the line reached, and CurrentError(step) stores it as the error's Line.
    int step = 0;
    try {
        step = 100;
        RaiseError(53, QStringLiteral("File not found"));
    } catch (...) {
        // Adds the mNVFiles level with IsFileExists as the extra text, then raises again.
        ReRaiseError(CurrentError(step), QStringLiteral("mNVFiles"), QStringLiteral("IsFileExists"));
    }
}

void FindFile() {
    int step = 0;
    try {
        step = 102;
        // The call happens at step 104, so this level is reported as Line =104.
        step = 104;
        FailingIsFileExists();
    } catch (...) {
        ReRaiseError(CurrentError(step), QStringLiteral("AtrevoXML:frmMain.FindFile"));
    }
}

}  // namespace

TEST(ErrorChain, InnermostErrorThroughTwoHandlersIsShownOnce) {
    ScriptedUi ui;
    ScopedUi scope(ui);
    int step = 0;
    try {
        step = 102;
        FindFile();
        FAIL() << "FindFile did not raise";
    } catch (...) {
        const ErrorInfo err = CurrentError(step);
        EXPECT_EQ(err.Number, 53);
        EXPECT_EQ(err.Source, QStringLiteral("AtrevoXML:frmMain.FindFile"));
        ShowErrorMessage(err, QString(), QStringLiteral("AtrevoXML:frmMain.DButton5_Click"));
    }
    ASSERT_EQ(ui.Messages.size(), 1);
    const ShownMessage& shown = ui.Messages.front();
    // The first line repeats the innermost error. Below it each level appears from outer to inner,
    // and the FindFile level, which wraps another level, writes no number.
    const QString expected = QStringLiteral(
        "Ошибка:  53,  Line =100, File not found (IsFileExists)\r\n"
        " \r\n[AtrevoXML:frmMain.DButton5_Click] 53,  Line =102, "
        "\r\n[AtrevoXML:frmMain.FindFile]  Line =104, "
        "\r\n[mNVFiles] 53,  Line =100, File not found (IsFileExists)");
    EXPECT_EQ(shown.Text, expected);
    EXPECT_EQ(shown.Icon(), mb::Critical);
    EXPECT_EQ(shown.Buttons(), mb::OKOnly);
    EXPECT_EQ(shown.Title, QStringLiteral("Norvik: Финансовый анализ"));
    // The cursor must have been reset to the default at least once while the message was shown.
    EXPECT_GE(ui.DefaultCursorCount, 1);
}

struct ReRaiseCase {
    const char* name;
    int number;
    const char* description;
    int line;
    const char* source;
    const char* extra;
    const char* expected;
};

// Makes gtest print only the case name instead of the struct's bytes.
void PrintTo(const ReRaiseCase& c, std::ostream* os) {
    *os << c.name;
}

class ReRaiseDescription : public ::testing::TestWithParam<ReRaiseCase> {};

TEST_P(ReRaiseDescription, ComposesPiecesInOrder) {
    const ReRaiseCase& c = GetParam();
    // Aggregate order is Number, Source, Description, Line, as in the other tests.
    ErrorInfo err{c.number, QString(), QString::fromUtf8(c.description), c.line};
    try {
        ReRaiseError(err, QString::fromUtf8(c.source), QString::fromUtf8(c.extra));
    } catch (const VbError& e) {
        EXPECT_EQ(e.Description(), QString::fromUtf8(c.expected));
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Source(), QString::fromUtf8(c.source));
        return;
    }
    // Reached only if ReRaiseError returned instead of raising.
    FAIL() << "ReRaiseError returned";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReRaiseDescription,
    ::testing::Values(
        ReRaiseCase{"empty_description_takes_extra_plain", 91, "", 110, "mNVFiles", "CopyFile",
                    "\r\n[mNVFiles] 91,  Line =110, CopyFile"},
        ReRaiseCase{"line_zero_leaves_out_line", 5, "Bad call", 0, "AtrevoXML:colFilesXML.Sort", "",
                    "\r\n[AtrevoXML:colFilesXML.Sort] 5, Bad call"},
        ReRaiseCase{"outer_level_writes_no_number", 53, "\r\n[mNVFiles] 53, x", 104, "AtrevoXML:frmMain.FindFile",
                    "", "\r\n[AtrevoXML:frmMain.FindFile]  Line =104, \r\n[mNVFiles] 53, x"},
        ReRaiseCase{"extra_in_parentheses", 76, "Path not found", 0, "NVTempFolderKeeper", "CreateTempFolder",
                    "\r\n[NVTempFolderKeeper] 76, Path not found (CreateTempFolder)"},
        ReRaiseCase{"negative_number", -2147467259, "Failed", 120, "AtrevoXML:mCommon.xmlLoad", "",
                    "\r\n[AtrevoXML:mCommon.xmlLoad] -2147467259,  Line =120, Failed"}),
    [](const ::testing::TestParamInfo<ReRaiseCase>& info) { return std::string(info.param.name); });

TEST(ErrorChain, ErrorRaisedInTopHandlerShowsWholeCore) {
    ScriptedUi ui;
    ScopedUi scope(ui);
    // With no level in the description, the first line shows the number and description directly.
    ShowErrorMessage(ErrorInfo{13, QString(), QStringLiteral("Type mismatch"), 0}, QString(),
                     QStringLiteral("AtrevoXML:frmMain.Form_Load"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.front().Text,
              QStringLiteral("Ошибка: 13, Type mismatch\r\n \r\n[AtrevoXML:frmMain.Form_Load] 13, Type mismatch"));
}

// A "]" of the error's own text (a folder "[2021]") is no piece of the chain:
// the innermost level still writes the number, and the short text still
// shows the whole innermost error.
TEST(ErrorChain, BracketInTheErrorTextKeepsNumberAndText) {
    // The brackets in the folder name sit inside the error text and are not read as a level.
    const QString text = QStringLiteral("Файл не найден: /data/Отчёты [2021]/NO_NDS.xml");
    const QString innermost = QStringLiteral(" 53,  Line =100, ") + text + QStringLiteral(" (IsFileExists)");
    ScriptedUi ui;
    ScopedUi scope(ui);
    try {
        try {
            RaiseError(53, text);
        } catch (...) {
            ReRaiseError(CurrentError(100), QStringLiteral("mNVFiles"), QStringLiteral("IsFileExists"));
        }
    } catch (...) {
        const ErrorInfo err = CurrentError(104);
        EXPECT_EQ(err.Description, QStringLiteral("\r\n[mNVFiles]") + innermost);
        ShowErrorMessage(err, QString(), QStringLiteral("AtrevoXML:frmMain.DButton5_Click"));
    }
    // Raised in the top handler itself: the whole core is the short text.
    ShowErrorMessage(ErrorInfo{76, QString(), text, 0}, QString(), QStringLiteral("AtrevoXML:frmMain.Form_Load"));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("Ошибка: ") + innermost + QStringLiteral("\r\n")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("Ошибка: 76, ") + text + QStringLiteral("\r\n")))
        << ui.Messages[1].Text.toStdString();
}

TEST(ErrorChain, GivenShortTextIsKept) {
    ScriptedUi ui;
    ScopedUi scope(ui);
    // A non-empty short text replaces the composed first line, and the level below still lists
    // number, line and description.
    ShowErrorMessage(ErrorInfo{7, QString(), QStringLiteral("Out of memory"), 3}, QStringLiteral("Сбой"),
                     QStringLiteral("S"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.front().Text, QStringLiteral("Сбой\r\n \r\n[S] 7,  Line =3, Out of memory"));
}

TEST(CurrentErrorTest, MapsForeignExceptions) {
    struct Case {
        std::function<void()> raise;
        int number;
        QString description;
    };
    // VbError keeps its number and text. std::bad_alloc becomes OutOfMemory, any other
    // std::exception takes its what() as InvalidProcedureCall, and anything else becomes
    // InternalError.
    const std::vector<Case> cases = {
        {[] { throw VbError(429, QStringLiteral("x"), QStringLiteral("src")); }, 429, QStringLiteral("x")},
        {[] { throw std::bad_alloc(); }, err::OutOfMemory, QStringLiteral("Out of memory")},
        {[] { throw std::runtime_error("boom"); }, err::InvalidProcedureCall, QStringLiteral("boom")},
        {[] { throw 42; }, err::InternalError, QStringLiteral("Internal error")},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
        } catch (...) {
            const ErrorInfo info = CurrentError(150);
            EXPECT_EQ(info.Number, c.number);
            EXPECT_EQ(info.Description, c.description);
            // The line is the step passed to CurrentError, whatever was thrown.
            EXPECT_EQ(info.Line, 150);
        }
    }
}
