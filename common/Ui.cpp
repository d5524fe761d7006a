/*
 * Keeps the process-wide Ui pointer and the console fallback that CurrentUi returns while none is
 * installed, and implements ConsoleUi's answers that never wait for a person.
 */
#include "common/Ui.h"

#include <cstdio>

namespace nv {

namespace {
ConsoleUi& ConsoleFallback() {
    // Created on first use and lives until the process ends.
    static ConsoleUi console;
    return console;
}
Ui* g_ui = nullptr;
}  // namespace

QString DefaultMessageTitle() {
    return QStringLiteral("Norvik: Финансовый анализ");
}

Ui& CurrentUi() {
    return g_ui ? *g_ui : ConsoleFallback();
}

Ui* SetCurrentUi(Ui* ui) {
    Ui* previous = g_ui;
    g_ui = ui;
    return previous;
}

int ConsoleUi::MsgBox(const QString& text, int flags, const QString& title) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString shownTitle = title.isEmpty() ? DefaultMessageTitle() : title;
    std::fprintf(stderr, "[%s] %s\n", shownTitle.toUtf8().constData(), shown.toUtf8().constData());
    std::fflush(stderr);
    const int buttons = flags & mb::ButtonsMask;
    // Only the YesNo and YesNoCancel button sets get the configured answer; OKOnly and OKCancel
    // always get AnswerOK.
    if (buttons == mb::YesNo || buttons == mb::YesNoCancel)
        return answer_;
    return mb::AnswerOK;
}

QStringList ConsoleUi::GetOpenFileNames(const OpenFileRequest&) {
    return {};
}

}  // namespace nv
