// The controls library's reports (ComposeErrorReport, PropagateError,
// ReportError) and the hand-over to the sibling product's components.
#include "common/Components.h"
#include "common/ErrorHandling.h"
#include "tests/support/ScriptedUi.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace nv;

namespace {

// Records each call the fakes receive as argument lists in call order, while FailMessage makes the
// common-class fake raise instead of recording. Each fixture SetUp resets it, and the non-fixture
// test resets it at its start.
struct Calls {
    QList<QVariantList> Message;
    QList<QVariantList> ErrorMsgBox;
    int CloseSplash = 0;
    bool FailMessage = false;
};
// The fakes come from factories that take no arguments, so they report through this global rather
// than through anything the test hands them.
Calls g_calls;

class FakeCommonCls : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the component be called by method name through Qt's meta-object system.
    // When FailMessage is set, RaiseError throws before the append, so a failed call leaves no
    // record.
    Q_INVOKABLE void Message(const QString& text, int style, const QString& details) {
        if (g_calls.FailMessage)
            RaiseError(5, QStringLiteral("broken"));
        g_calls.Message.append({text, style, details});
    }
};

class FakeErrorHandler : public QObject {
    Q_OBJECT
public:
    // Arguments are stored as report, source, number, extra, so the tests read them by index 0 to
    // 3.
    Q_INVOKABLE void ErrorMsgBox(const QString& report, const QString& source, int number, const QString& extra) {
        g_calls.ErrorMsgBox.append({report, source, number, extra});
    }
};

class FakeSplash : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void CloseSplashImmediately() { ++g_calls.CloseSplash; }
};

class ErrorReport : public ::testing::Test {
protected:
    // Fixes the module name so every header starts with "VX_BasicControlsEx::" and selects the
    // controls-library flavour. TearDown undoes both, so later tests see the main-program flavour
    // and no module name.
    void SetUp() override {
        g_calls = Calls{};
        SetRunningModuleNameForTests(QStringLiteral("VX_BasicControlsEx"));
        SetErrorReportingFlavour(ErrorReportingFlavour::ControlsLibrary);
    }
    void TearDown() override {
        SetRunningModuleNameForTests(QString());
        SetErrorReportingFlavour(ErrorReportingFlavour::MainProgram);
    }
    // Members are built in declaration order, so ui exists before scope is given it and outlives
    // scope. Every message box raised in a test lands in ui.Messages.
    ScriptedUi ui;
    ScopedUi scope{ui};
};

}  // namespace

TEST_F(ErrorReport, HeaderNamesModuleProcedureAndLine) {
    struct Case {
        QString module, procedure, source, description;
        int line;
        QString expected;
    };
    // From these cases, the header is "[module::module.procedure (line)]". ".procedure" is dropped
    // when the procedure is empty, " (line)" when the line is 0, and both names become "?" when
    // empty. A non-empty source adds a "[source]" line. A description that already starts with
    // "\r\n" or "\n" is joined without adding another break, as cases three and four show.
    const QList<Case> cases = {
        {"DButton", "RecalcButtonPicture", "", "Invalid picture", 250,
         "[VX_BasicControlsEx::DButton.RecalcButtonPicture (250)]\r\nInvalid picture"},
        {"", "", "", "x", 0, "[VX_BasicControlsEx::?]\r\nx"},
        {"miDefaultCtrl", "GetDefaultFont", "stdole", "\r\n[inner]\r\ntext", 0,
         "[VX_BasicControlsEx::miDefaultCtrl.GetDefaultFont]\r\n[stdole]\r\n[inner]\r\ntext"},
        {"DFrame", "", "", "\nlf first", 120, "[VX_BasicControlsEx::DFrame (120)]\nlf first"},
    };
    for (const Case& c : cases) {
        // The number 380 is the same in every case and never appears in the header.
        ErrorInfo err{380, c.source, c.description, c.line};
        EXPECT_EQ(ComposeErrorReport(err, c.module, c.procedure), c.expected);
    }
}

TEST_F(ErrorReport, PropagatedReportsReadOutermostFirst) {
    int step = 0;
    try {
        try {
            // The step value 250 is passed as the line, so the inner header reads "(250)".
            step = 250;
            RaiseError(481, QStringLiteral("Invalid picture"), QStringLiteral("stdole"));
        } catch (...) {
            // PropagateError throws again, which the outer catch receives. By then the "[stdole]"
            // line sits in the description, so Source comes back empty while the number 481
            // survives.
            PropagateError(CurrentError(step), QStringLiteral("DButton"), QStringLiteral("RecalcButtonPicture"));
        }
    } catch (...) {
        ErrorInfo err = CurrentError(110);
        EXPECT_EQ(err.Source, QString());
        EXPECT_EQ(err.Number, 481);
        ReportError(err, QStringLiteral("DButton"), QStringLiteral("UserControl_Paint"));
    }
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.front().Title, QStringLiteral("Сбой программы"));
    EXPECT_EQ(ui.Messages.front().Icon(), mb::Critical);
    EXPECT_EQ(ui.Messages.front().Text,
              QStringLiteral("[VX_BasicControlsEx::DButton.UserControl_Paint (110)]"
                             "\r\n[VX_BasicControlsEx::DButton.RecalcButtonPicture (250)]"
                             "\r\n[stdole]\r\nInvalid picture"));
    EXPECT_GE(ui.DefaultCursorCount, 2);   // the controls reset the pointer when propagating too
}

TEST_F(ErrorReport, InstalledComponentsReceiveTheReport) {
    // With the error-handler component registered, ReportError hands the report to its ErrorMsgBox
    // instead of opening a box, and calls the splash component's CloseSplashImmediately once.
    RegisterBuiltinComponent(QStringLiteral("VX_Errors.NVErrorHandler"), [] { return new FakeErrorHandler; });
    RegisterBuiltinComponent(QStringLiteral("VX_SplashWindow.SplashWindow"), [] { return new FakeSplash; });
    ReportError(ErrorInfo{53, QStringLiteral("src"), QStringLiteral("File not found"), 0}, QStringLiteral("DLabel"),
                QStringLiteral("UserControl_Paint"));
    EXPECT_TRUE(ui.Messages.isEmpty());
    ASSERT_EQ(g_calls.ErrorMsgBox.size(), 1);
    EXPECT_EQ(g_calls.ErrorMsgBox[0][0].toString(),
              QStringLiteral("[VX_BasicControlsEx::DLabel.UserControl_Paint]\r\n[src]\r\nFile not found"));
    // The source goes both into the report's "[src]" line and separately as the second argument.
    EXPECT_EQ(g_calls.ErrorMsgBox[0][1].toString(), QStringLiteral("src"));
    EXPECT_EQ(g_calls.ErrorMsgBox[0][2].toInt(), 53);
    EXPECT_EQ(g_calls.CloseSplash, 1);

    // Unattended: no pointer reset, no splash closing.
    ui.Unattended = true;
    ReportError(ErrorInfo{53, {}, QStringLiteral("x"), 0}, QStringLiteral("DLabel"), QString());
    EXPECT_EQ(g_calls.CloseSplash, 1);
}

TEST(ErrorMessageComponent, CommonClassShowsTheMessageOrPlainBoxTakesOver) {
    // This test uses no fixture, so it resets the recorded calls and installs its own scripted UI.
    g_calls = Calls{};
    ScriptedUi ui;
    ScopedUi scope(ui);
    RegisterBuiltinComponent(QStringLiteral("NRW_Common.NRW_CommonCls"), [] { return new FakeCommonCls; });
    const ErrorInfo err{9, QString(), QStringLiteral("Subscript out of range"), 104};
    ShowErrorMessage(err, QString(), QStringLiteral("AtrevoXML:frmMain.Form_Load"));
    ASSERT_EQ(g_calls.Message.size(), 1);
    EXPECT_TRUE(ui.Messages.isEmpty());
    // The text reads "Ошибка: number,  Line =line, description". The details start with "
    // \r\n[procedure] " followed by the same tail.
    EXPECT_EQ(g_calls.Message[0][0].toString(), QStringLiteral("Ошибка: 9,  Line =104, Subscript out of range"));
    EXPECT_EQ(g_calls.Message[0][1].toInt(), 16);
    EXPECT_EQ(g_calls.Message[0][2].toString(),
              QStringLiteral(" \r\n[AtrevoXML:frmMain.Form_Load] 9,  Line =104, Subscript out of range"));

    // A component whose call fails: the plain box titled "Ошибка" shows it.
    g_calls.FailMessage = true;
    // The component now raises inside Message, so ShowErrorMessage falls back to the plain message
    // box.
    ShowErrorMessage(err, QString(), QStringLiteral("AtrevoXML:frmMain.Form_Load"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.front().Title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(ui.Messages.front().Text.startsWith(QStringLiteral("Ошибка: 9,  Line =104, ")));
    // The factory is registered again with nullptr once the fake is no longer needed.
    RegisterBuiltinComponent(QStringLiteral("NRW_Common.NRW_CommonCls"), nullptr);
}

#include "ErrorReportTests.moc"
