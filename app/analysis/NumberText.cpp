/*
 * Thin wrappers over QLocale parsing: one tests the locale's decimal point, the other reads a
 * trimmed number.
 */
#include "app/analysis/NumberText.h"

namespace nv {

bool LocaleDecimalPointIsDot(const QLocale& locale) {
    bool ok = false;
    locale.toFloat(QStringLiteral("1.02"), &ok);
    return ok;
}

bool LocaleNumber(const QLocale& locale, const QString& text, double& value) {
    bool ok = false;
    value = locale.toDouble(text.trimmed(), &ok);
    return ok;
}

}  // namespace nv
