// Plain C++ kernels: the path for CPUs without the vector extensions and the
// yardstick the vector paths are tested against.
#include <array>
#include <bit>
#include <cstring>

#include "Kernels.h"

namespace nvq {
namespace {

// For each byte value, eight counter increments (0 or 1) in pixel order as
// they lie in memory: the most significant bit is the leftmost pixel.
constexpr std::array<uint64_t, 256> MakeIncrementTable() {
    std::array<uint64_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        uint64_t increments = 0;
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            const uint64_t bit = (value >> (7 - pixel)) & 1u;
            const unsigned byteInWord = std::endian::native == std::endian::little ? pixel : 7 - pixel;
            increments |= bit << (8 * byteInWord);
        }
        table[value] = increments;
    }
    return table;
}

constexpr std::array<uint64_t, 256> kIncrements = MakeIncrementTable();

// Eight counters are one 64-bit word; as no counter exceeds 255, one add
// updates all eight without carries between them.
void CountRowsPortable(uint8_t* counters, const uint8_t* firstRow, std::ptrdiff_t stride, int rowCount,
                       size_t rowBytes) {
    for (size_t i = 0; i < rowBytes; ++i) {
        uint64_t word = 0;
        const uint8_t* pixel = firstRow + i;
        for (int row = 0; row < rowCount; ++row, pixel += stride) word += kIncrements[*pixel];
        std::memcpy(counters + 8 * i, &word, 8);
    }
}

void ReduceColumnsPortable(const uint8_t* counters, const ColumnPlan& plan, const CoverageFactors& factors,
                           uint8_t* out) {
    const auto& first = plan.columns.first;
    const auto& count = plan.columns.count;
    const size_t columns = count.size();
    for (size_t d = 0; d < columns; ++d) {
        const int64_t width = count[d];
        if (width == 0) {
            out[d] = 255;
            continue;
        }
        const uint8_t* c = counters + first[d];
        uint64_t sum = 0;
        for (int64_t i = 0; i < width; ++i) sum += c[i];
        const size_t k = plan.widthClass[d];
        if (factors.hasTable[k])
            out[d] = sum >= 16 ? 255 : factors.table[k][sum];
        else
            out[d] = static_cast<uint8_t>(double(sum) * factors.wide[k]);
    }
}

constexpr KernelSet kPortable{"portable", CountRowsPortable, nullptr, ReduceColumnsPortable, nullptr, nullptr};

}  // namespace

const KernelSet& PortableKernels() { return kPortable; }

}  // namespace nvq
