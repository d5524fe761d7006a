#pragma once
// Numbers in report texts, read the way the locale reads them.

#include <QLocale>
#include <QString>

namespace nv {

// True when the locale's single-precision conversion accepts "1.02".
bool LocaleDecimalPointIsDot(const QLocale& locale);

// The value of text when it is numeric in the locale's sense (blanks around
// it, a sign and digit grouping allowed); false otherwise.
bool LocaleNumber(const QLocale& locale, const QString& text, double& value);

}  // namespace nv
