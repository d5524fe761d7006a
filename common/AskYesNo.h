#pragma once
// The program's Yes/No question.

#include "common/Ui.h"

#include <QString>

namespace nv {

// Shows a modal Yes/No message box with the question icon bits added to
// iconFlags (the main window passes mb::Exclamation) through CurrentUi(), with
// the default mouse pointer while it is shown. True for Yes.
bool AskYesNo(const QString& text, const QString& title, int iconFlags = 0);

}  // namespace nv
