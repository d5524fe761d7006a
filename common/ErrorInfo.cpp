/*
 * Raises numbered errors as VbError exceptions and turns whatever exception is being handled back
 * into an ErrorInfo.
 */
#include "common/ErrorInfo.h"

#include <new>

namespace nv {

VbError::VbError(int32_t number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_((QString::number(number) + QStringLiteral(", ") + description_).toUtf8()) {}

void RaiseError(int32_t number, const QString& description, const QString& source) {
    throw VbError(number, description, source);
}

void RaiseError(const ErrorInfo& info) {
    throw VbError(info.Number, info.Description, info.Source);
}

// Must run inside a catch handler: the bare throw rethrows the active exception to classify it,
// and with none active std::terminate is called. step becomes the error's Line.
ErrorInfo CurrentError(int32_t step) {
    ErrorInfo info;
    info.Line = step;
    try {
        throw;
    } catch (const VbError& e) {
        info.Number = e.Number();
        info.Source = e.Source();
        info.Description = e.Description();
    } catch (const std::bad_alloc&) {
        info.Number = err::OutOfMemory;
        info.Description = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        info.Number = err::InvalidProcedureCall;
        info.Description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        info.Number = err::InternalError;
        info.Description = QStringLiteral("Internal error");
    }
    return info;
}

}  // namespace nv
