// System errors as raised: the code as number, the operation's text, a line
// break and the system's message; the fallbacks for unknown and zero codes.
#include "common/ErrorInfo.h"
#include "common/SystemError.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace nv;

namespace {

// Returns the error RaiseSystemError threw, read while its exception is being handled, or a
// default ErrorInfo when none was thrown.
ErrorInfo Raised(int code, const QString& operation) {
    try {
        RaiseSystemError(code, operation);
    } catch (...) {
        return CurrentError();
    }
    return {};
}

}  // namespace

TEST(SystemError, KnownCodeGivesTheSystemsMessage) {
    const ErrorInfo err = Raised(ENOENT, QStringLiteral("Ошибка при копировании файла \"a\" в файл \"b\":"));
    EXPECT_EQ(err.Number, ENOENT);
    // The operation text comes first, then "\r\n" and strerror's message decoded with the local
    // 8-bit encoding.
    EXPECT_EQ(err.Description, QStringLiteral("Ошибка при копировании файла \"a\" в файл \"b\":\r\n") +
                                   QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(SystemError, CodeWithoutSystemTextIsNamedInDecimalAndHex) {
    EXPECT_EQ(SystemErrorMessage(123456), QStringLiteral("Unknown API error 123456 (0x1E240)"));
    // A negative code is shown in hex as its 32-bit two's-complement pattern: -1 gives 0xFFFFFFFF.
    EXPECT_EQ(SystemErrorMessage(-1), QStringLiteral("Unknown API error -1 (0xFFFFFFFF)"));
    const ErrorInfo err = Raised(123456, QStringLiteral("op:"));
    EXPECT_EQ(err.Number, 123456);
    EXPECT_EQ(err.Description, QStringLiteral("op:\r\nUnknown API error 123456 (0x1E240)"));
}

TEST(SystemError, ZeroCodeIsError1001) {
    const ErrorInfo err = Raised(0, QStringLiteral("Ошибка при удалении файла \"x\":\r\n"));
    EXPECT_EQ(err.Number, 1001);
    // The operation already ends in "\r\n" and another is added, which leaves a blank line before
    // the fallback text.
    EXPECT_EQ(err.Description, QStringLiteral("Ошибка при удалении файла \"x\":\r\n\r\nUnknown API error."));
}
