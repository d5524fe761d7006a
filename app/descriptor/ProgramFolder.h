#pragma once
// The program folder: where the analysis descriptors (DescLoad*.xml) and the
// spreadsheet templates they name are found.
//
// Looked up in this order:
//   1. the folder named by the environment variable ATREVO_PROGRAM_DIR (tests, the demo);
//   2. the folder of the executable, when it holds "descload.xml" (any case);
//   3. <prefix>/share/NV_Atrevo/ of an installed program (prefix = the
//      executable's folder's parent), when that folder exists;
//   4. the folder of the executable.
// The result always ends with "/".
//
// File names inside the folder are matched without regard to case, as the
// program's files were always named on a case-insensitive file system:
// ProgramFilePath("descload.xml") finds "DescLoad.xml".

#include <QString>

namespace nv {

QString ProgramFolder();

// folder + the name of the entry of folder whose name equals name ignoring
// case (an exact match wins); folder + name when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

// FindFileNoCase(ProgramFolder(), name).
QString ProgramFilePath(const QString& name);

}  // namespace nv
