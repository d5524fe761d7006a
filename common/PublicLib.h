#pragma once
// Small routines shared by the program's modules (module mPublicLib).

#include <QString>
#include <type_traits>

namespace nv::mPublicLib {

// Everything up to and including the last "/" (or "\", turned into "/");
// "./" for a bare name.
QString GetFolderPart(const QString& path);

// The first value when it is greater than the second, else the second.
template <typename A, typename B>
std::common_type_t<A, B> MaxOf(const A& first, const B& second) {
    return first > second ? first : second;
}

}  // namespace nv::mPublicLib
