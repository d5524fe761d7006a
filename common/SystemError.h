#pragma once
// Errors of system calls as the program raises them: the system's error code
// as the error number and, as description, what the program was doing
// followed on the next line by the system's message for that code.

#include <QString>
#include <cstdint>

namespace nv {

// The system's message for an errno value (in the user's language), or
// "Unknown API error <code> (0x<HEX>)" when the system has no text for it.
QString SystemErrorMessage(int code);

// operationText + "\r\n" + the system's message. A zero code (a call that
// failed without saying why) gives operationText + "\r\n" + "Unknown API error.".
// An empty operationText gives the message alone.
QString ComposeSystemErrorDescription(int code, const QString& operationText);

// The error number a system code is raised with: the code itself, 1001 for zero.
int32_t SystemErrorNumber(int code);

// Raises the system error: number SystemErrorNumber(code), description
// ComposeSystemErrorDescription(code, operationText).
[[noreturn]] void RaiseSystemError(int code, const QString& operationText, const QString& source = {});

}  // namespace nv
