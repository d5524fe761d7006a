#pragma once
// Passing an error outward with where it happened, and showing it once at the
// top of a user action.
//
// The main program uses ReRaiseError / ShowErrorMessage; the controls library
// uses PropagateError / ReportError. The texts they compose are read by users
// and by the sibling product's error component, so their layout is fixed.

#include "common/ErrorInfo.h"

#include <QString>

namespace nv {

// Which deliverable this copy of the common library is built into: decides
// the sibling components the reports go to ("NV_…" or "VX_…") and whether
// PropagateError also resets the pointer and closes the splash window.
enum class ErrorReportingFlavour { MainProgram, ControlsLibrary };
void SetErrorReportingFlavour(ErrorReportingFlavour flavour);
ErrorReportingFlavour GetErrorReportingFlavour();

// Main program. Raises err again with its number and the source, the
// description prefixed by "\r\n[" + source + "] ", the number (innermost level
// only), " Line =" + line, and the extra text appended.
[[noreturn]] void ReRaiseError(const ErrorInfo& err, const QString& source, const QString& extra = {});

// The description ReRaiseError gives the raised error.
QString ComposeReRaisedDescription(const ErrorInfo& err, const QString& source, const QString& extra);

// Main program, top of a user action: shows err through the sibling product's
// message component or a plain message box. text is the short message; empty
// derives it from the innermost error.
void ShowErrorMessage(const ErrorInfo& err, const QString& text, const QString& source);

// The header-and-description report of the controls library's handlers.
QString ComposeErrorReport(const ErrorInfo& err, const QString& moduleName, const QString& procedureName);

// Controls library: raises err again with an empty source and the composed report.
[[noreturn]] void PropagateError(const ErrorInfo& err, const QString& moduleName, const QString& procedureName);

// Shows the composed report through the error-handler component or a plain
// message box titled "Сбой программы".
void ReportError(const ErrorInfo& err, const QString& moduleName, const QString& procedureName);

// The file name, without folder and extension (and without a "lib" prefix of a
// shared library), of the binary this code runs in: "NV_Atrevo",
// "VX_BasicControlsEx". Tests may override it.
QString RunningModuleName();
void SetRunningModuleNameForTests(const QString& name);

}  // namespace nv
