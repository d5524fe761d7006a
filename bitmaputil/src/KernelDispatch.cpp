/*
 * Picks the KernelSet that ReduceBitmap uses and caches it in one atomic pointer. On its first
 * call, ActiveKernels takes the level named by NVQUTILS_KERNELS if the CPU can run it, and
 * otherwise the widest level that can run. UseKernelLevel may replace the choice at any time.
 * CpuRuns gates each level on both the build having the set and the CPU having the features, so
 * KernelsOf can dereference Avx2Kernels or Avx512Kernels without a null check.
 */
#include "KernelDispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace nvq {
namespace {

bool CpuRuns(KernelLevel level) {
    switch (level) {
        case KernelLevel::Portable: return true;
#if defined(__x86_64__)
        // __builtin_cpu_supports also checks that the OS saves the wide
        // registers.
        case KernelLevel::Avx2: return Avx2Kernels() && __builtin_cpu_supports("avx2");
        // The AVX-512 set needs both the foundation and the byte/word instructions.
        case KernelLevel::Avx512:
            return Avx512Kernels() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
        case KernelLevel::Avx2:
        case KernelLevel::Avx512: return false;
#endif
    }
    return false;
}

const KernelSet& KernelsOf(KernelLevel level) {
    switch (level) {
        case KernelLevel::Avx2: return *Avx2Kernels();
        case KernelLevel::Avx512: return *Avx512Kernels();
        case KernelLevel::Portable: break;
    }
    return PortableKernels();
}

KernelLevel BestLevel() {
    // An unknown name, or a level the CPU lacks, falls through to the automatic choice instead of
    // failing.
    if (const char* forced = std::getenv("NVQUTILS_KERNELS")) {
        for (KernelLevel level : {KernelLevel::Portable, KernelLevel::Avx2, KernelLevel::Avx512})
            if (std::strcmp(forced, KernelLevelName(level)) == 0 && CpuRuns(level)) return level;
    }
    if (CpuRuns(KernelLevel::Avx512)) return KernelLevel::Avx512;
    if (CpuRuns(KernelLevel::Avx2)) return KernelLevel::Avx2;
    return KernelLevel::Portable;
}

// Null until the first ActiveKernels or UseKernelLevel call; the release store and acquire load
// mean that a thread seeing the pointer also sees the set it points to.
std::atomic<const KernelSet*> active{nullptr};

}  // namespace

const char* KernelLevelName(KernelLevel level) {
    switch (level) {
        case KernelLevel::Portable: return "portable";
        case KernelLevel::Avx2: return "avx2";
        case KernelLevel::Avx512: return "avx512";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

const KernelSet& ActiveKernels() {
    const KernelSet* kernels = active.load(std::memory_order_acquire);
    if (!kernels) {
        // Two threads may both choose on their first call; they choose alike.
        kernels = &KernelsOf(BestLevel());
        active.store(kernels, std::memory_order_release);
    }
    return *kernels;
}

std::vector<KernelLevel> SupportedKernelLevels() {
    std::vector<KernelLevel> levels;
    for (KernelLevel level : {KernelLevel::Portable, KernelLevel::Avx2, KernelLevel::Avx512})
        if (CpuRuns(level)) levels.push_back(level);
    return levels;
}

bool UseKernelLevel(KernelLevel level) {
    if (!CpuRuns(level)) return false;
    active.store(&KernelsOf(level), std::memory_order_release);
    return true;
}

}  // namespace nvq
