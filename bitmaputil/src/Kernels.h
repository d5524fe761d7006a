// The inner loops of the reduction, in one set per instruction-set level.
//
// A band is the run of source rows that falls on one destination row. Its
// pixels are first counted per source column into byte counters (at most 255
// rows at a time), then the counters are summed over each destination
// column's source columns and turned into coverage bytes. Where the columns
// allow it (ColumnPlan::groupPixels), pixels are counted per group of 2 or 4
// instead, which is cheaper still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ReductionPlan.h"

namespace nvq {

// Most rows added to byte counters before they could overflow.
constexpr int kMaxRowsPerCounterPass = 255;

// Spare bytes after the counters: kernels may read whole vectors past the
// last pixel (never past this slack).
constexpr size_t kVectorSlack = 128;

// Bytes of counters for a source row of `rowBytes` bytes: 8 counters per
// byte, the row rounded up to whole 8-byte words, plus the slack.
inline size_t CounterBytes(size_t rowBytes) { return (rowBytes + 7) / 8 * 64 + kVectorSlack; }

// How far ahead of the bytes being counted the vector kernels ask for the
// source to be fetched into the cache. The hardware prefetchers alone leave
// the counting waiting for memory much of the time. (Prefetching never
// faults, so running past the end of the bitmap is harmless.)
constexpr size_t kPrefetchStreamAhead = 4096;  // within one row read end to end
constexpr size_t kPrefetchRowAhead = 512;      // within each of a band's rows read side by side

inline void PrefetchSource(const uint8_t* address) { __builtin_prefetch(address, 0, 3); }

// Likewise for the destination, which is written only: asking for its lines
// ahead of the stores keeps them from stalling.
constexpr size_t kPrefetchOutputAhead = 2048;

inline void PrefetchDestination(uint8_t* address) { __builtin_prefetch(address, 1, 3); }

// Distance between the planar fields of grouped counting.
inline size_t GroupFieldStride(size_t rowBytes) { return (rowBytes + 63) / 64 * 64 + kVectorSlack; }

struct KernelSet {
    const char* name;

    // Counts the pixels of `rowCount` (1 .. kMaxRowsPerCounterPass) source
    // rows, `stride` bytes apart, in one byte counter per pixel, starting from
    // zero (whatever the counters held). Reads exactly `rowBytes` bytes of
    // each row. The counters may be kept in a kernel's own order until
    // restorePixelOrder runs.
    void (*countRows)(uint8_t* counters, const uint8_t* firstRow, std::ptrdiff_t stride, int rowCount,
                      size_t rowBytes);

    // Puts the counters of a `rowBytes`-byte row into pixel order (counter x
    // counts source column x). Null when countRows already keeps pixel order.
    void (*restorePixelOrder)(uint8_t* counters, size_t rowBytes);

    // Writes one coverage byte per destination column into exactly
    // out[0 .. columns): 255 for a column on which no source column falls,
    // else the sum of its counters times its class's factor, truncated. Reads
    // counters up to kVectorSlack bytes past the last pixel.
    void (*reduceColumns)(const uint8_t* counters, const ColumnPlan& plan, const CoverageFactors& factors,
                          uint8_t* out);

    // Grouped counting (ColumnPlan::groupPixels); both null when the set has
    // none. countGroups shifts each of `rowCount` rows left by `shift` (0..7)
    // pixels and counts, for every byte i in [byteBegin, byteEnd) of the
    // shifted row, the set pixels of its high nibble into fields[i] and of its
    // low nibble into fields[fieldStride + i]. Reads no source byte at or past
    // `rowBytes`; may write up to 64 bytes past byteEnd in each field.
    void (*countGroups)(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                        int rowCount, size_t rowBytes, size_t byteBegin, size_t byteEnd, int shift);
    // Writes the coverage bytes of one span whose groupPixels is set, from
    // the fields, with the span's float factor or, when not null, its
    // coverage table.
    void (*reduceGroupedSpan)(const uint8_t* fields, size_t fieldStride, int64_t shift, const ColumnSpan& span,
                              float factor, const uint8_t* table, uint8_t* out);
};

const KernelSet& PortableKernels();
// Null when the build target has no such kernels (they are built for x86-64
// only).
const KernelSet* Avx2Kernels();
const KernelSet* Avx512Kernels();

}  // namespace nvq
