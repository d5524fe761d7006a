/*
 * Asks a modal Yes/No question with the default pointer pushed while it shows, popping it again
 * even when the box throws.
 */
#include "common/AskYesNo.h"

namespace nv {

bool AskYesNo(const QString& text, const QString& title, int iconFlags) {
    Ui& ui = CurrentUi();
    ui.PushDefaultCursor();
    int answer = mb::AnswerNo;
    try {
        answer = ui.MsgBox(text, iconFlags | mb::YesNo | mb::Question, title);
    } catch (...) {
        ui.PopCursor();
        throw;
    }
    ui.PopCursor();
    return answer == mb::AnswerYes;
}

}  // namespace nv
