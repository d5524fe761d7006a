// Which source columns and rows fall on each destination column and row, and
// how the destination columns are grouped for the column-summing kernels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nvq {

// The mapping of one axis of `sourceLength` source pixels onto
// `destinationLength` destination pixels: source index x falls on
//     (x * destinationLength - halfStep) / sourceLength,
// truncated toward zero and clamped to 0 .. destinationLength - 1, where
// halfStep = destinationLength * floor(sourceLength / (2 * destinationLength))
// shifts every source pixel back by half a reduction step, so the first
// destination pixel collects the extra half step. The target never decreases
// with x, so every destination index receives one contiguous run of source
// indexes (possibly empty).
struct AxisSegments {
    std::vector<int64_t> first;
    std::vector<int64_t> count;
};

// Fills `segments` for one axis. May throw std::bad_alloc.
void MapAxis(int64_t sourceLength, int64_t destinationLength, AxisSegments& segments);

// A run of destination columns handled alike. `uniformWidth` > 0: every
// column of the run takes that many source columns, back to back, starting at
// source column `firstSource`; 0: columns of mixed widths, summed one by one.
// `groupPixels` > 0: the run is counted in groups of that many pixels (see
// PlanGroupedCounting). `firstPair` >= 0: a mixed run of columns 1 to 8
// pixels wide, summed two columns at a time through ColumnPlan::pairs from
// that index on.
struct ColumnSpan {
    int64_t firstColumn = 0;
    int64_t columnCount = 0;
    int64_t firstSource = 0;
    int64_t uniformWidth = 0;
    int64_t groupPixels = 0;
    int64_t firstPair = -1;
};

// Two neighbouring columns of a mixed run, at most 8 pixels each: their
// counters lie in the 16 bytes from `firstSource`; `shuffle` moves the first
// column's counters to bytes 0-7 and the second's to bytes 8-15 (the rest
// zero), so that one byte-sum instruction yields both column sums.
struct ColumnPair {
    alignas(16) uint8_t shuffle[16];
};

// Mixed runs shorter than this are summed one column at a time.
constexpr int64_t kMinPairedRun = 8;
// Paired runs look their columns' factors up in one 8-entry vector.
constexpr size_t kMaxPairedClasses = 8;

// Uniform runs shorter than this are not worth a vector kernel.
constexpr int64_t kMinUniformRun = 32;

struct ColumnPlan {
    AxisSegments columns;
    // Columns of equal width share one divisor per band: widthClass[d] indexes
    // classWidth. An axis has at most four distinct widths (the first and last
    // columns and the two interior widths around the reduction factor).
    std::vector<uint8_t> widthClass;
    std::vector<int64_t> classWidth;
    std::vector<ColumnSpan> spans;
    // The column pairs of all paired spans, each span's pairs in order.
    std::vector<ColumnPair> pairs;

    // Grouped counting (groupPixels 0 = off): the pixels per group, how many
    // pixels the rows are shifted left before they are counted, and the bytes
    // of the shifted rows that the grouped spans cover.
    int64_t groupPixels = 0;
    int64_t groupShift = 0;
    int64_t groupedByteBegin = 0;
    int64_t groupedByteEnd = 0;
};

// Builds the plan for `sourceWidth` -> `destinationWidth` columns. May throw
// std::bad_alloc.
void PlanColumns(int64_t sourceWidth, int64_t destinationWidth, ColumnPlan& plan);

// Grouped counting: where most columns take 8 source columns starting on a
// multiple of 4, or 4 source columns starting alike modulo 8, the band's
// pixels can be counted per nibble (group of 4 pixels) instead of per pixel,
// which is several times cheaper: a column is then two nibble counts, or one
// nibble count of the rows shifted left by the columns' common offset.
// Marks the spans it serves when they cover at least 90% of the columns and
// a column's count over a band of `tallestBand` rows fits a byte; otherwise
// leaves grouped counting off.
void PlanGroupedCounting(ColumnPlan& plan, int64_t tallestBand);

// Per band of h source rows and per width class w, a factor r with
// floor(set * r) == set * 255 / (w * h) (integer division) for every
// 0 <= set <= w * h, so that no pixel needs a division. r is 255/(w*h)
// rounded up by one unit in the last place: the product never falls below
// the true quotient, and it exceeds it by less than 255 * 2^-50 (double) or
// 255 * 2^-22 (float), which stays below the 1/(w*h) gap to the next
// integer while w*h < 2^42 (double) or w*h <= kMaxNarrowPixels (float).
constexpr int64_t kMaxNarrowPixels = 8192;

// Where w*h <= kMaxTablePixels, the coverage of every possible sum below 16
// comes from a 16-entry table (a sum of 16 can only mean all set: 255).
constexpr int64_t kMaxTablePixels = 16;
using CoverageTable = std::array<uint8_t, 16>;

struct CoverageFactors {
    std::vector<double> wide;    // per width class
    std::vector<float> narrow;   // per width class; exact only up to kMaxNarrowPixels
    std::vector<CoverageTable> table;  // per width class; filled only up to kMaxTablePixels
    std::vector<uint8_t> hasTable;     // per width class
};

void ComputeCoverageFactors(const ColumnPlan& plan, int64_t bandHeight, CoverageFactors& factors);

}  // namespace nvq
