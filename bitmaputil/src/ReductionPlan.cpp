/*
 * Plans how a 1-bit source is reduced onto destination columns, and derives the per-band factors
 * the kernels multiply sums by. MapAxis gives each destination index one contiguous run of source
 * indexes. PlanColumns then gives every distinct column width a class and cuts the columns into
 * ordered, gap-free spans: long uniform runs of width 1, 2, 4 or 8, paired runs of narrow mixed
 * columns, and columns summed one by one. PlanGroupedCounting may then mark spans for nibble
 * counting. ComputeCoverageFactors turns the width classes and a band height into multipliers and
 * small tables. PlanColumns must run before the other two, which read its classes and spans.
 */
#include "ReductionPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace nvq {

// destinationLength must be at least 1, since it divides. Example: source 10 onto 3 gives halfStep
// 3*(10/6) = 3, firsts 0, (10+3+2)/3 = 5 and (20+3+2)/3 = 8, so counts 5, 3, 2.
void MapAxis(int64_t sourceLength, int64_t destinationLength, AxisSegments& segments) {
    segments.first.assign(static_cast<size_t>(destinationLength), 0);
    segments.count.assign(static_cast<size_t>(destinationLength), 0);
    // The target of x reaches d >= 1 exactly when x * destinationLength -
    // halfStep >= d * sourceLength, so run d starts at the ceiling of
    // (d * sourceLength + halfStep) / destinationLength: one division per
    // destination index instead of one per source index.
    const int64_t halfStep = destinationLength * (sourceLength / (2 * destinationLength));
    for (int64_t d = 1; d < destinationLength; ++d) {
        const int64_t first = (d * sourceLength + halfStep + destinationLength - 1) / destinationLength;
        // The clamp keeps starts inside the source when destinationLength exceeds sourceLength.
        // Such runs can then be empty: 2 onto 4 gives counts 1, 0, 1, 0.
        segments.first[size_t(d)] = std::min(first, sourceLength);
    }
    for (int64_t d = 0; d < destinationLength; ++d) {
        // The last run ends at sourceLength, so the runs tile the whole source.
        const int64_t end = d + 1 < destinationLength ? segments.first[size_t(d + 1)] : sourceLength;
        segments.count[size_t(d)] = end - segments.first[size_t(d)];
    }
}

namespace {

bool HasVectorKernel(int64_t width) { return width == 1 || width == 2 || width == 4 || width == 8; }

// Classes are numbered in first-seen order; counts 5, 3, 2 give classWidth {5, 3, 2} and
// widthClass {0, 1, 2}.
void ClassifyWidths(ColumnPlan& plan) {
    const size_t columns = plan.columns.count.size();
    plan.widthClass.assign(columns, 0);
    plan.classWidth.clear();
    for (size_t d = 0; d < columns; ++d) {
        const int64_t width = plan.columns.count[d];
        size_t k = 0;
        while (k < plan.classWidth.size() && plan.classWidth[k] != width) ++k;
        if (k == plan.classWidth.size()) {
            // Cannot happen for this mapping (see ColumnPlan); refuse rather
            // than wrap the class index.
            if (k > std::numeric_limits<uint8_t>::max()) throw std::length_error("too many column widths");
            plan.classWidth.push_back(width);
        }
        plan.widthClass[d] = static_cast<uint8_t>(k);
    }
}

// Splits a run of mixed columns into paired spans (runs of columns 1 to 8
// pixels wide) and spans summed one by one.
void AddMixedSpans(ColumnPlan& plan, int64_t begin, int64_t end) {
    const auto& count = plan.columns.count;
    const auto& first = plan.columns.first;
    // Paired kernels hold the factors of at most kMaxPairedClasses classes.
    const bool pairable = plan.classWidth.size() <= kMaxPairedClasses;
    // Empty columns are never narrow, so they always end up in a one-by-one span.
    auto narrow = [&](int64_t d) { return count[size_t(d)] >= 1 && count[size_t(d)] <= 8; };
    int64_t d = begin, singlesStart = begin;
    auto closeSingles = [&](int64_t stop) {
        if (stop > singlesStart) plan.spans.push_back({singlesStart, stop - singlesStart, first[size_t(singlesStart)], 0});
    };
    while (d < end) {
        int64_t runEnd = d;
        while (runEnd < end && narrow(runEnd)) ++runEnd;
        // At least kMinPairedRun consecutive narrow columns become one paired span; pending
        // singles before it are closed first.
        if (pairable && runEnd - d >= kMinPairedRun) {
            closeSingles(d);
            ColumnSpan span{d, runEnd - d, first[size_t(d)], 0};
            span.firstPair = static_cast<int64_t>(plan.pairs.size());
            // Each pair covers columns a and a + 1; a run of odd length leaves the last pair's
            // second half as 0x80 bytes, which shuffle to zero.
            for (int64_t a = d; a < runEnd; a += 2) {
                ColumnPair pair{};
                const int64_t widthA = count[size_t(a)];
                const int64_t widthB = a + 1 < runEnd ? count[size_t(a + 1)] : 0;
                for (int64_t i = 0; i < 8; ++i) {
                    pair.shuffle[i] = i < widthA ? uint8_t(i) : 0x80;
                    // The second column's counters follow the first's directly, so they start at
                    // byte widthA. For widths 3 and 5, bytes 8-12 take counters 3-7.
                    pair.shuffle[8 + i] = i < widthB ? uint8_t(widthA + i) : 0x80;
                }
                plan.pairs.push_back(pair);
            }
            plan.spans.push_back(span);
            singlesStart = runEnd;
            d = runEnd;
        } else {
            // Advancing by at least one keeps a non-narrow column from stalling the loop; it stays
            // in the singles run.
            d = std::max(runEnd, d + 1);
        }
    }
    closeSingles(end);
}

// Runs of equal width are found first. Only runs of a kernel width and at least kMinUniformRun
// columns become uniform spans; everything between them goes to AddMixedSpans.
void GroupSpans(ColumnPlan& plan) {
    plan.spans.clear();
    plan.pairs.clear();
    const auto& count = plan.columns.count;
    const auto& first = plan.columns.first;
    const int64_t columns = static_cast<int64_t>(count.size());
    int64_t d = 0;
    int64_t mixedStart = 0;
    auto closeMixed = [&](int64_t end) {
        if (end > mixedStart) AddMixedSpans(plan, mixedStart, end);
    };
    while (d < columns) {
        const int64_t width = count[size_t(d)];
        int64_t end = d + 1;
        while (end < columns && count[size_t(end)] == width) ++end;
        if (HasVectorKernel(width) && end - d >= kMinUniformRun) {
            closeMixed(d);
            plan.spans.push_back({d, end - d, first[size_t(d)], width});
            mixedStart = end;
        }
        d = end;
    }
    closeMixed(columns);
}

}  // namespace

// ClassifyWidths must precede GroupSpans, because AddMixedSpans reads how many classes exist.
void PlanColumns(int64_t sourceWidth, int64_t destinationWidth, ColumnPlan& plan) {
    MapAxis(sourceWidth, destinationWidth, plan.columns);
    ClassifyWidths(plan);
    GroupSpans(plan);
}

namespace {

// Whether a span can be counted in nibbles of rows shifted left by `shift`.
bool FitsNibbles(const ColumnSpan& span, int64_t shift) {
    // Width-8 columns starting on a multiple of 4 are two whole nibbles without shifting.
    if (span.uniformWidth == 8) return shift == 0 && span.firstSource % 4 == 0;
    // Width-4 columns become whole nibbles once shifted by firstSource mod 8; for example,
    // firstSource 13 needs shift 5.
    if (span.uniformWidth == 4) return span.firstSource % 8 == shift;
    return false;
}

}  // namespace

void PlanGroupedCounting(ColumnPlan& plan, int64_t tallestBand) {
    plan.groupPixels = 0;
    const auto columns = static_cast<int64_t>(plan.columns.count.size());
    int64_t bestShift = 0, bestCovered = 0;
    // Every shift is tried; the strict comparison keeps the smallest shift on ties.
    for (int64_t shift = 0; shift < 8; ++shift) {
        int64_t covered = 0;
        for (const ColumnSpan& span : plan.spans)
            if (FitsNibbles(span, shift)) covered += span.columnCount;
        if (covered > bestCovered) {
            bestShift = shift;
            bestCovered = covered;
        }
    }
    // At least 90% of the columns must be covered, e.g. 900 of 1000.
    if (bestCovered * 10 < columns * 9) return;
    int64_t widestColumn = 0;
    for (const ColumnSpan& span : plan.spans)
        if (FitsNibbles(span, bestShift)) widestColumn = std::max(widestColumn, span.uniformWidth);
    // Nibble counts accumulate in bytes. Width 8 allows 31 rows (248) but not 32 (256).
    if (tallestBand * widestColumn > 255) return;

    plan.groupPixels = 4;
    plan.groupShift = bestShift;
    // Begin starts at the maximum so that the first min takes the span's own value.
    plan.groupedByteBegin = std::numeric_limits<int64_t>::max();
    plan.groupedByteEnd = 0;
    for (ColumnSpan& span : plan.spans) {
        span.groupPixels = FitsNibbles(span, bestShift) ? 4 : 0;
        if (!span.groupPixels) continue;
        // Pixel x of the source is pixel x - shift of the shifted rows.
        const int64_t first = span.firstSource - bestShift;
        const int64_t end = first + span.columnCount * span.uniformWidth;
        plan.groupedByteBegin = std::min(plan.groupedByteBegin, first / 8);
        // Rounding outward keeps partial bytes at either end inside the counted range.
        plan.groupedByteEnd = std::max(plan.groupedByteEnd, (end + 7) / 8);
    }
}

void ComputeCoverageFactors(const ColumnPlan& plan, int64_t bandHeight, CoverageFactors& factors) {
    const size_t classes = plan.classWidth.size();
    factors.wide.resize(classes);
    factors.narrow.resize(classes);
    factors.table.resize(classes);
    factors.hasTable.resize(classes);
    for (size_t k = 0; k < classes; ++k) {
        const double pixels = double(plan.classWidth[k]) * double(bandHeight);
        // Classes with no pixels get factor 0.
        const double quotient = pixels > 0 ? 255.0 / pixels : 0.0;
        factors.wide[k] = std::nextafter(quotient, std::numeric_limits<double>::infinity());
        // One float step up covers both the float and the double rounding.
        factors.narrow[k] = std::nextafter(static_cast<float>(quotient), std::numeric_limits<float>::infinity());
        const auto pixelCount = static_cast<int64_t>(pixels);
        factors.hasTable[k] = pixelCount > 0 && pixelCount <= kMaxTablePixels;
        factors.table[k].fill(0);
        if (factors.hasTable[k])
            for (int64_t set = 0; set < 16 && set <= pixelCount; ++set)
                factors.table[k][size_t(set)] = static_cast<uint8_t>(set * 255 / pixelCount);
    }
}

}  // namespace nvq
