#pragma once
// Texts between Qt and UNO: both are UTF-16, so the conversion copies the
// code units as they are.

#include <rtl/ustring.hxx>

#include <QString>

namespace nv {

inline rtl::OUString ToOU(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

inline QString ToQ(const rtl::OUString& text) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

}  // namespace nv
