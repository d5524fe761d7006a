#include "common/AskYesNo.h"

namespace nv {

bool AskYesNo(const QString& text, const QString& title, int iconFlags) {
    Ui& ui = CurrentUi();
    ui.SetDefaultCursor();
    return ui.MsgBox(text, iconFlags | mb::YesNo | mb::Question, title) == mb::AnswerYes;
}

}  // namespace nv
