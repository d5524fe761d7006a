// Chooses the kernel set of ReduceBitmap at run time from the CPU's features.
#pragma once

#include <vector>

#include "Kernels.h"

namespace nvq {

enum class KernelLevel { Portable, Avx2, Avx512 };

// The kernel set in use: the best the CPU supports, unless the environment
// variable NVQUTILS_KERNELS (portable, avx2, avx512; read once) or
// UseKernelLevel asks for another one.
const KernelSet& ActiveKernels();

// Levels this CPU (and this build) can run, portable first.
std::vector<KernelLevel> SupportedKernelLevels();

// Switches ReduceBitmap to `level` for the whole process (tests and
// benchmarks compare the paths this way). Returns false, changing nothing,
// when the CPU cannot run it.
bool UseKernelLevel(KernelLevel level);

const char* KernelLevelName(KernelLevel level);

}  // namespace nvq
