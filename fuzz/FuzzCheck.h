#pragma once
// The fuzz targets' own findings: an invariant of the code under test that
// an input broke.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Stops the run with the message: the fuzzer keeps the input that led here as
// a crash, like any sanitizer finding.
[[noreturn]] inline void Fail(const char* what) {
    fprintf(stderr, "fuzz invariant broken: %s\n", what);
    abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition)
        Fail(what);
}

}  // namespace fuzz
