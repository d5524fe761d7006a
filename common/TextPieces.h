#pragma once
// Small pieces of text the modules write alike.

#include <QString>

namespace nv {

// The line break of messages and of the text files the program writes.
inline const QString kCrLf = QStringLiteral("\r\n");

// text between double quotes, as messages name files and values.
inline QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// folder with one "/" at its end (added when missing).
inline QString WithTrailingSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace nv
