#include "common/ErrorHandling.h"

#include "common/Components.h"
#include "common/Ui.h"

#include <dlfcn.h>

namespace nv {

namespace {

ErrorReportingFlavour g_flavour = ErrorReportingFlavour::MainProgram;
QString g_moduleNameOverride;

const QString kCrLf = QStringLiteral("\r\n");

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
    // The number is written once, by the innermost level: an outer level sees
    // the "]" of the pieces below it.
    if (!err.Description.contains(QLatin1Char(']')))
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
            // The part after the last "]" is the innermost error.
            const qsizetype bracket = core.lastIndexOf(QLatin1Char(']'));
            shortText = QStringLiteral("Ошибка: ") + (bracket < 0 ? core : core.mid(bracket + 1));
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
