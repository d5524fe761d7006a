#pragma once
// The current error as a failing operation leaves it for the handler of the
// procedure that catches it, and the exception that carries it outward.
//
// Every procedure that can fail keeps a step variable that each numbered
// statement updates (100, 110, ... or 100, 102, ... in the main window) and
// wraps its body in try/catch; the handler reads the error with
// CurrentError(step) and passes it on (ReRaiseError / PropagateError) or shows
// it (ShowErrorMessage / ReportError):
//
//     int step = 0;
//     try {
//         step = 100; ...
//         step = 110; ...
//     } catch (...) {
//         ReRaiseError(CurrentError(step), QStringLiteral("mNVFiles"), QStringLiteral("IsFileExists"));
//     }

#include <QString>
#include <cstdint>
#include <exception>

namespace nv {

struct ErrorInfo {
    int32_t Number = 0;
    QString Source;
    QString Description;
    int32_t Line = 0;   // last numbered statement reached in the handling procedure
};

// Error numbers the program raises or relies on.
namespace err {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t InternalError = 51;
constexpr int32_t FileNotFound = 53;
constexpr int32_t PathNotFound = 76;
constexpr int32_t ObjectRequired = 424;
constexpr int32_t CannotCreateObject = 429;
constexpr int32_t ObjectDoesntSupportMember = 438;
constexpr int32_t ZeroSystemCode = 1001;   // system call failed without an error code
}

// The exception every failure of the program travels as. Line is not part of
// it: each handler supplies its own step number when it reads the error.
class VbError : public std::exception {
public:
    VbError(int32_t number, QString description, QString source = {});

    int32_t Number() const { return number_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int32_t number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

// Raises an error with the given number, description and source.
[[noreturn]] void RaiseError(int32_t number, const QString& description, const QString& source = {});

// Inside a catch block: the error being handled, with Line = step. A VbError
// keeps its fields; std::bad_alloc becomes error 7, any other std::exception
// error 5 with its what() text, anything else error 51.
ErrorInfo CurrentError(int32_t step = 0);

// Raises the error described by info (Number, Source, Description).
[[noreturn]] void RaiseError(const ErrorInfo& info);

}  // namespace nv
