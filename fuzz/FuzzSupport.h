#pragma once
// Helpers of the fuzz targets that work on Qt text.

#include "FuzzCheck.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input read as UTF-8 (invalid sequences become U+FFFD, as a text read
// from a file or a command line would).
inline QString Utf8(const uint8_t* data, size_t size) { return QString::fromUtf8(Bytes(data, size)); }

}  // namespace fuzz
