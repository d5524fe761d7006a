#pragma once
// The error trap every procedure of the controls sets: the body numbers its
// statements through the step it is given; a failure is passed outward with
// the module and procedure names (PropagateError), or, in handlers of events
// that the user or the container drive, shown (ReportError).

#include "common/ErrorHandling.h"

#include <QString>
#include <utility>

namespace vx {

template <class Body>
auto PropagatingTrap(const char* moduleName, const char* procedureName, Body&& body) -> decltype(body(std::declval<int&>())) {
    int step = 0;
    try {
        return body(step);
    } catch (...) {
        nv::PropagateError(nv::CurrentError(step), QString::fromLatin1(moduleName), QString::fromLatin1(procedureName));
    }
}

template <class Body>
void ReportingTrap(const char* moduleName, const char* procedureName, Body&& body) {
    int step = 0;
    try {
        body(step);
    } catch (...) {
        nv::ReportError(nv::CurrentError(step), QString::fromLatin1(moduleName), QString::fromLatin1(procedureName));
    }
}

// For the few procedures whose failures are ignored.
template <class Body>
void IgnoringTrap(Body&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace vx
