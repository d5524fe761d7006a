#pragma once
// The folder the open-file dialog for report files starts in: the program's
// setting DirFilesXML of section CommonData (empty by default), written back
// after every choice.

#include <QString>

namespace nv {

QString LoadDialogFolder();
void SaveDialogFolder(const QString& folder);

}  // namespace nv
