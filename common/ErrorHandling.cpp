#include "common/ErrorHandling.h"

#include "common/Components.h"
#include "common/TextPieces.h"
#include "common/Ui.h"

#include <QRegularExpression>

#include <dlfcn.h>

namespace nv {

namespace {

ErrorReportingFlavour g_flavour = ErrorReportingFlavour::MainProgram;
QString g_moduleNameOverride;

QString ErrorHandlerProgId() {
    return g_flavour == ErrorReportingFlavour::ControlsLibrary ? QStringLiteral("VX_Errors.NVErrorHandler")
                                                               : QStringLiteral("NV_Errors.NVErrorHandler");
}

QString SplashProgId() {
    return g_flavour == ErrorReportingFlavour::ControlsLibrary ? QStringLiteral("VX_SplashWindow.SplashWindow")
                                                               : QStringLiteral("NV_SplashWindow.SplashWindow");
}

// Resets the pointer and removes a splash window, so that the message that
// follows is seen. Nothing here may fail the report.
void PrepareScreenForMessage() {
    Ui& ui = CurrentUi();
    if (ui.IsUnattended())
        return;
    try {
        ui.SetDefaultCursor();
        if (ComponentRef splash = TryCreateObject(SplashProgId()))
            CallMember(splash.get(), "CloseSplashImmediately");
    } catch (...) {
    }
}

void AnchorForDladdr() {}

// The length of the chain piece "\r\n[" + source + "]" that text starts
// with, 0 when it starts with none. A piece is what ReRaiseError puts in
// front; a "]" anywhere else (a folder "[2021]" in a path) is the error's own
// text.
qsizetype ChainPieceHeadLength(QStringView text) {
    if (!text.startsWith(u"\r\n["))
        return 0;
    const qsizetype close = text.indexOf(u"] ", 3);
    if (close < 0 || text.left(close).indexOf(u'\n', 3) >= 0)
        return 0;
    return close + 1;
}

// The innermost error of a chained core text: the part after the "]" of its
// last piece; the whole core when it is no chain. The pieces follow one
// another: each level's text is its number (innermost only) and line, then
// the text of the level below.
QString InnermostOfCore(const QString& core) {
    QStringView rest(core);
    // The core itself starts with the number and line of the outermost error.
    const qsizetype first = rest.indexOf(u"\r\n[");
    if (first < 0 || ChainPieceHeadLength(rest.mid(first)) == 0)
        return core;
    // Only number and line may stand before the first piece.
    static const QRegularExpression numberAndLine(QStringLiteral("^-?\\d+, ( Line =-?\\d+, )?$"));
    if (!numberAndLine.match(rest.left(first)).hasMatch())
        return core;
    rest = rest.mid(first);
    for (;;) {
        const qsizetype head = ChainPieceHeadLength(rest);
        QStringView body = rest.mid(head);
        // Past the piece's number and line, another piece or the innermost text.
        static const QRegularExpression prefix(QStringLiteral("^ (-?\\d+, )?( Line =-?\\d+, )?"));
        const QRegularExpressionMatch match = prefix.match(body);
        const QStringView below = body.mid(match.capturedLength());
        if (ChainPieceHeadLength(below) == 0)
            return body.toString();
        rest = below;
    }
}

}  // namespace

void SetErrorReportingFlavour(ErrorReportingFlavour flavour) {
    g_flavour = flavour;
}

ErrorReportingFlavour GetErrorReportingFlavour() {
    return g_flavour;
}

QString RunningModuleName() {
    if (!g_moduleNameOverride.isEmpty())
        return g_moduleNameOverride;
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&AnchorForDladdr), &info) == 0 || info.dli_fname == nullptr)
        return QStringLiteral("?");
    QString name = QString::fromLocal8Bit(info.dli_fname);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype so = name.indexOf(QStringLiteral(".so"));
    if (so > 0) {
        name.truncate(so);
        if (name.startsWith(QStringLiteral("lib")))
            name.remove(0, 3);
    } else {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
    }
    return name;
}

void SetRunningModuleNameForTests(const QString& name) {
    g_moduleNameOverride = name;
}

QString ComposeReRaisedDescription(const ErrorInfo& err, const QString& source, const QString& extra) {
    QString text = kCrLf + QLatin1Char('[') + source + QStringLiteral("] ");
    // The number is written once, by the innermost level: an outer level
    // finds the description already starting with a piece of the chain.
    if (ChainPieceHeadLength(err.Description) == 0)
        text += QString::number(err.Number) + QStringLiteral(", ");
    if (err.Line != 0)
        text += QStringLiteral(" Line =") + QString::number(err.Line) + QStringLiteral(", ");
    text += err.Description;
    if (err.Description.isEmpty())
        text += extra;
    else if (!extra.isEmpty())
        text += QStringLiteral(" (") + extra + QLatin1Char(')');
    return text;
}

void ReRaiseError(const ErrorInfo& err, const QString& source, const QString& extra) {
    throw VbError(err.Number, ComposeReRaisedDescription(err, source, extra), source);
}

void ShowErrorMessage(const ErrorInfo& err, const QString& text, const QString& source) {
    Ui& ui = CurrentUi();
    QString core = QString::number(err.Number) + QStringLiteral(", ");
    if (err.Line != 0)
        core += QStringLiteral(" Line =") + QString::number(err.Line) + QStringLiteral(", ");
    core += err.Description;

    QString shortText = text;
    const QString details = QStringLiteral(" ") + kCrLf + QLatin1Char('[') + source + QStringLiteral("] ") + core;
    try {
        if (shortText.isEmpty()) {
            shortText = QStringLiteral("Ошибка: ") + InnermostOfCore(core);
        }
        ComponentRef common = TryCreateObject(QStringLiteral("NRW_Common.NRW_CommonCls"));
        if (!common)
            ui.MsgBox(shortText + kCrLf + details, mb::Critical | mb::OKOnly, DefaultMessageTitle());
        else
            CallMember(common.get(), "Message", {shortText, 16, details});
    } catch (...) {
        ui.MsgBox(shortText + kCrLf + details, mb::Critical | mb::OKOnly, QStringLiteral("Ошибка"));
    }
    ui.SetDefaultCursor();
}

QString ComposeErrorReport(const ErrorInfo& err, const QString& moduleName, const QString& procedureName) {
    QString report = QLatin1Char('[') + RunningModuleName();
    report += moduleName.isEmpty() ? QStringLiteral("::?") : QStringLiteral("::") + moduleName;
    if (!procedureName.isEmpty())
        report += QLatin1Char('.') + procedureName;
    if (err.Line != 0)
        report += QStringLiteral(" (") + QString::number(err.Line) + QLatin1Char(')');
    report += QLatin1Char(']');
    if (!err.Source.isEmpty())
        report += kCrLf + QLatin1Char('[') + err.Source + QLatin1Char(']');
    const bool startsWithBreak = !err.Description.isEmpty() &&
                                 (err.Description.front() == QLatin1Char('\r') || err.Description.front() == QLatin1Char('\n'));
    report += startsWithBreak ? err.Description : kCrLf + err.Description;
    return report;
}

void PropagateError(const ErrorInfo& err, const QString& moduleName, const QString& procedureName) {
    const QString report = ComposeErrorReport(err, moduleName, procedureName);
    if (g_flavour == ErrorReportingFlavour::ControlsLibrary)
        PrepareScreenForMessage();
    throw VbError(err.Number, report, QString());
}

void ReportError(const ErrorInfo& err, const QString& moduleName, const QString& procedureName) {
    const QString report = ComposeErrorReport(err, moduleName, procedureName);
    PrepareScreenForMessage();
    bool shown = false;
    try {
        if (ComponentRef handler = TryCreateObject(ErrorHandlerProgId())) {
            CallMember(handler.get(), "ErrorMsgBox", {report, err.Source, err.Number, QString()});
            shown = true;
        }
    } catch (...) {
        shown = false;
    }
    if (!shown) {
        Ui& ui = CurrentUi();
        ui.SetDefaultCursor();
        ui.MsgBox(report, mb::Critical | mb::OKOnly, QStringLiteral("Сбой программы"));
    }
}

}  // namespace nv
