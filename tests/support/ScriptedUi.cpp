/*
 * Records each message box and open-file request, then answers from the front of the matching
 * queue the test filled beforehand, falling back to a default answer once that queue runs out.
 */
#include "tests/support/ScriptedUi.h"

namespace nv {

int ScriptedUi::MsgBox(const QString& text, int flags, const QString& title) {
    Messages.append({text, flags, title});
    PushedDepthDuringLastMessage = PushedCursorDepth;
    if (!Answers.empty()) {
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // With the answer queue empty, Yes/No and Yes/No/Cancel boxes get Yes, and any other buttons
    // get OK.
    const int buttons = flags & mb::ButtonsMask;
    if (buttons == mb::YesNo || buttons == mb::YesNoCancel)
        return mb::AnswerYes;
    return mb::AnswerOK;
}

QStringList ScriptedUi::GetOpenFileNames(const OpenFileRequest& request) {
    FileRequests.append(request);
    if (FileChoices.empty())
        return {};
    QStringList choice = FileChoices.front();
    FileChoices.pop_front();
    return choice;
}

}  // namespace nv
