#pragma once
// Whether two encoding names of XML declarations mean one encoding.

#include <QString>

namespace nv {

// True when the XML parser reads bytes alike in both encodings: the same
// name in any case, or two names of one character set ("cp1251" and
// "windows-1251"). Names the parser does not know are equal only to
// themselves (without regard to case).
bool SameXmlEncoding(const QString& first, const QString& second);

}  // namespace nv
