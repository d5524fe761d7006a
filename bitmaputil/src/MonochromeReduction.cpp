/*
 * Reduces a 1-bit bitmap to 8-bit coverage bytes, one destination row (band) at a time.
 * BandReducer maps source columns and rows onto the destination once and allocates all buffers in
 * its constructor; Run then walks the bands. Short bands are counted into per-pixel byte counters
 * by the kernel set and reduced per destination column, with coverage factors recomputed only when
 * the band height changes. When the plan groups pixels, grouped field counting replaces that path.
 * Taller bands are counted in passes into 32-bit counters and divided exactly, and empty bands or
 * columns become 255.
 */
#include "MonochromeReduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "ReductionPlan.h"

namespace nvq {
namespace {

// A zeroed byte buffer whose data starts on a 64-byte boundary.
class AlignedBytes {
public:
    // The 63 spare bytes let data_ move forward up to 63 bytes and still have `size` bytes. For
    // example, an address at 40 mod 64 gives an offset of 24, and an already aligned address gives
    // (64 - 0) % 64 = 0.
    explicit AlignedBytes(size_t size) : storage_(size + 63, 0) {
        const auto address = reinterpret_cast<uintptr_t>(storage_.data());
        data_ = storage_.data() + ((64 - address % 64) % 64);
    }
    uint8_t* data() { return data_; }

private:
    std::vector<uint8_t> storage_;
    uint8_t* data_ = nullptr;
};

// Set bits of each byte value (std::popcount is a library call where the
// build target has no popcount instruction).
constexpr std::array<uint8_t, 256> kBitsInByte = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) table[value] = static_cast<uint8_t>(std::popcount(value));
    return table;
}();

// Set pixels of columns [x, x + width) in `rows` rows, straight from the
// source bits; for the few columns outside the grouped spans.
uint64_t CountSetPixels(const uint8_t* firstRow, int64_t stride, int64_t rows, int64_t x, int64_t width) {
    // Worked example for x = 5, width = 6 (pixels 5..10): firstByte 0 and lastByte 1. firstMask is
    // 0xFF >> 5 = 0x07, which keeps pixels 5..7 because the top bit is the leftmost pixel.
    // lastMask is 0xFF << 5, truncated to 0xE0, which keeps pixels 8..10. When both ends fall in
    // one byte, both masks apply to it.
    const int64_t firstByte = x / 8, lastByte = (x + width - 1) / 8;
    const auto firstMask = static_cast<uint8_t>(0xFFu >> (x % 8));
    const auto lastMask = static_cast<uint8_t>(0xFFu << (7 - (x + width - 1) % 8));
    uint64_t set = 0;
    for (int64_t row = 0; row < rows; ++row) {
        const uint8_t* bytes = firstRow + row * stride;
        for (int64_t i = firstByte; i <= lastByte; ++i) {
            uint8_t byte = bytes[i];
            if (i == firstByte) byte &= firstMask;
            if (i == lastByte) byte &= lastMask;
            set += kBitsInByte[byte];
        }
    }
    return set;
}

// set * 255 / pixels for 0 <= set <= pixels < 2^63, where set * 255 itself
// may not fit 64 bits: long division by pixels while multiplying by
// 255 = 0b11111111 one bit at a time (the remainder stays below pixels).
uint8_t ExactCoverage(uint64_t set, uint64_t pixels) {
    // A column with no pixels reads as 255, like the other empty cases, and a full column
    // saturates at 255.
    if (pixels == 0) return 255;
    if (set >= pixels) return 255;
    uint64_t quotient = 0, remainder = 0;
    // Each step doubles the partial result and adds set once more, so after 8 steps quotient =
    // floor(set * 255 / pixels). For set 1 and pixels 2, quotient runs 0, 1, 3, ..., 127. The
    // remainder stays below pixels, so nothing overflows.
    for (int bit = 0; bit < 8; ++bit) {
        quotient *= 2;
        remainder *= 2;
        if (remainder >= pixels) remainder -= pixels, ++quotient;
        remainder += set;
        if (remainder >= pixels) remainder -= pixels, ++quotient;
    }
    return static_cast<uint8_t>(quotient);
}

class BandReducer {
public:
    // rowBytes_ rounds the width up to whole bytes, so width 13 gives 2. wideCounters_ is sized
    // only if some band exceeds one counter pass, and fields_ is allocated only when the plan
    // groups pixels. Grouped counting is planned only for kernel sets that provide countGroups.
    BandReducer(const ReductionRequest& request, const KernelSet& kernels)
        : request_(request),
          kernels_(kernels),
          rowBytes_(static_cast<size_t>((request.sourceWidth + 7) / 8)),
          counterBytes_(CounterBytes(rowBytes_)),
          counters_(counterBytes_) {
        PlanColumns(request.sourceWidth, request.destinationWidth, columns_);
        MapAxis(request.sourceHeight, request.destinationHeight, rows_);
        factors_.wide.reserve(columns_.classWidth.size());
        factors_.narrow.reserve(columns_.classWidth.size());
        factors_.table.reserve(columns_.classWidth.size());
        factors_.hasTable.reserve(columns_.classWidth.size());
        const int64_t tallestBand = *std::max_element(rows_.count.begin(), rows_.count.end());
        if (tallestBand > kMaxRowsPerCounterPass) wideCounters_.resize(static_cast<size_t>(request.sourceWidth));
        if (kernels.countGroups) PlanGroupedCounting(columns_, tallestBand);
        if (columns_.groupPixels) {
            fieldStride_ = GroupFieldStride(rowBytes_);
            fields_.emplace(fieldStride_ * 2);
        }
    }

    void Run() {
        const auto columns = static_cast<size_t>(request_.destinationWidth);
        // -1 matches no height, so the first counted band always computes factors. Later bands of
        // equal height reuse them.
        int64_t factorsHeight = -1;
        for (int64_t band = 0; band < request_.destinationHeight; ++band) {
            const int64_t firstRow = rows_.first[size_t(band)];
            const int64_t height = rows_.count[size_t(band)];
            // With flipRows, band 0 of a 10-row destination goes to row 9.
            const int64_t destinationRow = request_.flipRows ? request_.destinationHeight - 1 - band : band;
            uint8_t* destination = request_.destination + destinationRow * request_.destinationStride;
            const uint8_t* source = request_.source + firstRow * request_.sourceStride;
            // A band mapped to no source rows is written as 255 across its columns, the value used
            // for empty columns.
            if (height == 0) {
                std::memset(destination, 255, columns);
            } else if (height <= kMaxRowsPerCounterPass) {
                if (height != factorsHeight) {
                    ComputeCoverageFactors(columns_, height, factors_);
                    factorsHeight = height;
                }
                if (fields_) {
                    ReduceBandInGroups(source, static_cast<int>(height), destination);
                } else {
                    CountBand(source, static_cast<int>(height));
                    kernels_.reduceColumns(counters_.data(), columns_, factors_, destination);
                }
            } else {
                ReduceTallBand(source, height, destination);
            }
        }
    }

private:
    void CountBand(const uint8_t* source, int height) {
        kernels_.countRows(counters_.data(), source, static_cast<std::ptrdiff_t>(request_.sourceStride), height,
                         rowBytes_);
        // Of the kernel sets shown, only the AVX-512 one leaves each byte's counters reversed. The
        // reversal must be undone before any reduction reads counters_.
        if (kernels_.restorePixelOrder) kernels_.restorePixelOrder(counters_.data(), rowBytes_);
    }

    void ReduceBandInGroups(const uint8_t* source, int height, uint8_t* destination) {
        const auto stride = static_cast<std::ptrdiff_t>(request_.sourceStride);
        // The fields are filled once per band for bytes [groupedByteBegin, groupedByteEnd).
        // Grouped spans then read those fields, while the remaining columns are counted straight
        // from the source bits.
        kernels_.countGroups(fields_->data(), fieldStride_, source, stride, height, rowBytes_,
                             size_t(columns_.groupedByteBegin), size_t(columns_.groupedByteEnd),
                             int(columns_.groupShift));
        const auto& first = columns_.columns.first;
        const auto& count = columns_.columns.count;
        for (const ColumnSpan& span : columns_.spans) {
            if (span.groupPixels) {
                const size_t k = columns_.widthClass[size_t(span.firstColumn)];
                kernels_.reduceGroupedSpan(fields_->data(), fieldStride_, columns_.groupShift, span, factors_.narrow[k],
                                           factors_.hasTable[k] ? factors_.table[k].data() : nullptr, destination);
                continue;
            }
            for (int64_t d = span.firstColumn; d < span.firstColumn + span.columnCount; ++d) {
                if (count[size_t(d)] == 0) {
                    destination[d] = 255;
                    continue;
                }
                const uint64_t set = CountSetPixels(source, request_.sourceStride, height, first[size_t(d)],
                                                    count[size_t(d)]);
                // Like the portable reduction's non-table case, the set count is scaled by the
                // wide factor of the column's width class.
                destination[d] = static_cast<uint8_t>(double(set) * factors_.wide[columns_.widthClass[size_t(d)]]);
            }
        }
    }

    // More rows than byte counters hold: count in passes of up to 255 rows,
    // carried into 32-bit counters, and divide exactly in wide integers.
    void ReduceTallBand(const uint8_t* source, int64_t height, uint8_t* destination) {
        // The wide counters accumulate across passes, so each tall band starts them from zero.
        std::fill(wideCounters_.begin(), wideCounters_.end(), 0u);
        for (int64_t done = 0; done < height;) {
            // For a height of 600, the passes are 255, 255 and 90 rows.
            const int pass = static_cast<int>(std::min<int64_t>(kMaxRowsPerCounterPass, height - done));
            CountBand(source + done * request_.sourceStride, pass);
            // After CountBand, and any order restore, counters_ byte x holds the set count of
            // source pixel column x for this pass.
            for (size_t x = 0; x < wideCounters_.size(); ++x) wideCounters_[x] += counters_.data()[x];
            done += pass;
        }
        const auto& first = columns_.columns.first;
        const auto& count = columns_.columns.count;
        for (size_t d = 0; d < count.size(); ++d) {
            uint64_t set = 0;
            for (int64_t x = first[d]; x < first[d] + count[d]; ++x) set += wideCounters_[size_t(x)];
            // The column's pixel count is width times band height; for example, 3 columns by 600
            // rows gives 1800.
            destination[d] = ExactCoverage(set, static_cast<uint64_t>(count[d]) * static_cast<uint64_t>(height));
        }
    }

    const ReductionRequest& request_;
    const KernelSet& kernels_;
    const size_t rowBytes_;
    const size_t counterBytes_;
    AlignedBytes counters_;
    ColumnPlan columns_;
    AxisSegments rows_;
    CoverageFactors factors_;
    std::vector<uint32_t> wideCounters_;
    // Grouped counting, when the plan uses it.
    size_t fieldStride_ = 0;
    std::optional<AlignedBytes> fields_;
};

}  // namespace

// Constructing the reducer performs every allocation before Run reads or writes any pixel.
void ReduceMonochrome(const ReductionRequest& request, const KernelSet& kernels) {
    BandReducer reducer(request, kernels);
    reducer.Run();
}

}  // namespace nvq
