#include "common/SystemError.h"

#include "common/ErrorInfo.h"
#include "common/TextPieces.h"

#include <cstring>

namespace nv {

namespace {
}

QString SystemErrorMessage(int code) {
    // strerrordesc_np knows which codes have a text (it returns null for the
    // others, where strerror would invent "Unknown error N"); strerror_r gives
    // that text in the user's language.
    if (code != 0 && strerrordesc_np(code) != nullptr) {
        char buffer[256];
        const char* text = strerror_r(code, buffer, sizeof buffer);
        if (text != nullptr && *text != '\0')
            return QString::fromLocal8Bit(text);
    }
    return QStringLiteral("Unknown API error ") + QString::number(code) + QStringLiteral(" (0x") +
           QString::number(static_cast<uint32_t>(code), 16).toUpper() + QLatin1Char(')');
}

QString ComposeSystemErrorDescription(int code, const QString& operationText) {
    const QString message = code == 0 ? QStringLiteral("Unknown API error.") : SystemErrorMessage(code);
    if (operationText.isEmpty())
        return message;
    return operationText + kCrLf + message;
}

int32_t SystemErrorNumber(int code) {
    return code == 0 ? err::ZeroSystemCode : code;
}

void RaiseSystemError(int code, const QString& operationText, const QString& source) {
    RaiseError(SystemErrorNumber(code), ComposeSystemErrorDescription(code, operationText), source);
}

}  // namespace nv
