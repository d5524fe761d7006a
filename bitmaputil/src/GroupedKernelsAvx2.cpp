// AVX2 kernels of grouped counting (ColumnPlan::groupPixels), used by the
// AVX2 and the AVX-512 kernel sets. Counting a group of 4 pixels is one table
// lookup of a nibble, a group of 2 pixels a few shifts and masks, where
// counting single pixels takes several operations per pixel byte.
#include "GroupedKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>
#include <utility>

#define NVQ_AVX2 __attribute__((target("avx2")))

namespace nvq {
namespace {

NVQ_AVX2 inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
NVQ_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Adds `part` to the field at `field` (or stores it for a band's first row).
template <bool FirstRow>
NVQ_AVX2 inline void AddToField(uint8_t* field, __m256i part) {
    Store32(field, FirstRow ? part : _mm256_add_epi8(Load32(field), part));
}

// Fields: 0 = high nibble (pixels 8i .. 8i+3), 1 = low nibble.
struct NibbleCounter {
    template <bool FirstRow>
    NVQ_AVX2 static void Add(__m256i bytes, uint8_t* fields, size_t fieldStride) {
        const __m256i bitsInNibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                                      0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
        const __m256i low4 = _mm256_set1_epi8(0x0F);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low4);
        AddToField<FirstRow>(fields, _mm256_shuffle_epi8(bitsInNibble, high));
        AddToField<FirstRow>(fields + fieldStride, _mm256_shuffle_epi8(bitsInNibble, _mm256_and_si256(bytes, low4)));
    }
};

// Fields 0..3: pixel pairs from the most significant bits down.
struct PairCounter {
    template <bool FirstRow>
    NVQ_AVX2 static void Add(__m256i bytes, uint8_t* fields, size_t fieldStride) {
        const __m256i three = _mm256_set1_epi8(3);
        // Each 2-bit field becomes the count of its two bits.
        const __m256i pairs =
            _mm256_sub_epi8(bytes, _mm256_and_si256(_mm256_srli_epi16(bytes, 1), _mm256_set1_epi8(0x55)));
        AddToField<FirstRow>(fields, _mm256_and_si256(_mm256_srli_epi16(pairs, 6), three));
        AddToField<FirstRow>(fields + fieldStride, _mm256_and_si256(_mm256_srli_epi16(pairs, 4), three));
        AddToField<FirstRow>(fields + 2 * fieldStride, _mm256_and_si256(_mm256_srli_epi16(pairs, 2), three));
        AddToField<FirstRow>(fields + 3 * fieldStride, _mm256_and_si256(pairs, three));
    }
};

// One row, 32 source bytes per step. A last step of fewer bytes is copied out
// first so that nothing past byteEnd is read.
template <typename Counter, bool FirstRow>
NVQ_AVX2 void CountGroupRow(uint8_t* fields, size_t fieldStride, const uint8_t* row, size_t byteBegin,
                            size_t byteEnd) {
    size_t i = byteBegin;
    for (; i + 32 <= byteEnd; i += 32) {
        PrefetchSource(row + i + kPrefetchStreamAhead);
        Counter::template Add<FirstRow>(Load32(row + i), fields + i, fieldStride);
    }
    if (i < byteEnd) {
        alignas(32) uint8_t partial[32] = {};
        std::memcpy(partial, row + i, byteEnd - i);
        Counter::template Add<FirstRow>(Load32(partial), fields + i, fieldStride);
    }
}

// Rows one after the other, which streams from memory faster than
// interleaving them; the fields stay in the first-level cache.
template <typename Counter>
NVQ_AVX2 void CountGroupsWith(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                              int rowCount, size_t byteBegin, size_t byteEnd) {
    CountGroupRow<Counter, true>(fields, fieldStride, firstRow, byteBegin, byteEnd);
    for (int row = 1; row < rowCount; ++row)
        CountGroupRow<Counter, false>(fields, fieldStride, firstRow + row * stride, byteBegin, byteEnd);
}

// 32 byte sums -> 32 coverage bytes. Grouped bands keep w*h below 256, well
// within the range in which the float factors are exact.
NVQ_AVX2 inline __m256i Quotients8(__m128i eightSums, __m256 factor) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(eightSums)), factor));
}

NVQ_AVX2 inline __m128i Coverage16(__m128i sums, __m256 factor) {
    const __m256i words = _mm256_permute4x64_epi64(
        _mm256_packus_epi32(Quotients8(sums, factor), Quotients8(_mm_srli_si128(sums, 8), factor)), 0xD8);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

NVQ_AVX2 inline void StoreCoverage32(__m256i sums, __m256 factor, uint8_t* out) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Coverage16(_mm256_castsi256_si128(sums), factor));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), Coverage16(_mm256_extracti128_si256(sums, 1), factor));
}

// Byte sums (each at most 16) -> coverage bytes through a 16-entry table; a
// sum of 16 can only be a full column.
NVQ_AVX2 inline __m256i LookUpCoverage(__m256i sums, __m256i table) {
    const __m256i full = _mm256_cmpeq_epi8(sums, _mm256_set1_epi8(16));
    return _mm256_or_si256(_mm256_shuffle_epi8(table, sums), full);
}

NVQ_AVX2 inline __m256i BroadcastTable(const uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// Column j of the span takes groups q0 + 2j and q0 + 2j + 1; group q lies in
// field q % fieldCount of source byte q / fieldCount.
inline uint8_t GroupedColumn(const uint8_t* fields, size_t fieldStride, int64_t fieldCount, int64_t q0, int64_t j,
                             float factor) {
    unsigned sum = 0;
    for (int64_t q = q0 + 2 * j; q < q0 + 2 * j + 2; ++q) sum += fields[size_t(q % fieldCount) * fieldStride + size_t(q / fieldCount)];
    return static_cast<uint8_t>(float(sum) * factor);
}

// Groups of 4 (2 fields): the two groups of a column are the two nibbles of
// one byte (q0 even) or a low nibble and the next byte's high nibble.
NVQ_AVX2 void ReduceNibbleSpan(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, float factor,
                               const uint8_t* table, uint8_t* out) {
    const int64_t q0 = span.firstSource / 4;
    const int64_t m0 = q0 / 2;
    const uint8_t* a = q0 % 2 == 0 ? fields + m0 : fields + fieldStride + m0;
    const uint8_t* b = q0 % 2 == 0 ? fields + fieldStride + m0 : fields + m0 + 1;
    const __m256 factors = _mm256_set1_ps(factor);
    uint8_t* o = out + span.firstColumn;
    int64_t j = 0;
    if (table) {
        const __m256i lookup = BroadcastTable(table);
        for (; j + 32 <= span.columnCount; j += 32) {
            PrefetchDestination(o + j + kPrefetchOutputAhead);
            Store32(o + j, LookUpCoverage(_mm256_add_epi8(Load32(a + j), Load32(b + j)), lookup));
        }
    }
    for (; j + 32 <= span.columnCount; j += 32) {
        PrefetchDestination(o + j + kPrefetchOutputAhead);
        StoreCoverage32(_mm256_add_epi8(Load32(a + j), Load32(b + j)), factors, o + j);
    }
    for (; j < span.columnCount; ++j) o[j] = GroupedColumn(fields, fieldStride, 2, q0, j, factor);
}

// Groups of 2 (4 fields): even and odd columns follow two patterns, each the
// sum of two fields, which are computed 32 at a time and interleaved.
NVQ_AVX2 void ReducePairSpan(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, float factor,
                             const uint8_t* table, uint8_t* out) {
    const int64_t q0 = span.firstSource / 2;
    // Sum of groups s and s+1 of byte t (s + 1 == 4 continues in byte t + 1).
    auto pairSum = [&](int64_t s, int64_t t) {
        const uint8_t* first = fields + size_t(s) * fieldStride + t;
        const uint8_t* second = s < 3 ? fields + size_t(s + 1) * fieldStride + t : fields + t + 1;
        return std::pair{first, second};
    };
    const auto [evenA, evenB] = pairSum(q0 % 4, q0 / 4);
    const auto [oddA, oddB] = pairSum((q0 + 2) % 4, (q0 + 2) / 4);
    const __m256 factors = _mm256_set1_ps(factor);
    uint8_t* o = out + span.firstColumn;
    int64_t j = 0;
    for (int64_t t = 0; j + 64 <= span.columnCount; j += 64, t += 32) {
        PrefetchDestination(o + j + kPrefetchOutputAhead);
        const __m256i even = _mm256_add_epi8(Load32(evenA + t), Load32(evenB + t));
        const __m256i odd = _mm256_add_epi8(Load32(oddA + t), Load32(oddB + t));
        const __m256i low = _mm256_unpacklo_epi8(even, odd);
        const __m256i high = _mm256_unpackhi_epi8(even, odd);
        const __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
        const __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
        if (table) {
            const __m256i lookup = BroadcastTable(table);
            Store32(o + j, LookUpCoverage(first, lookup));
            Store32(o + j + 32, LookUpCoverage(second, lookup));
        } else {
            StoreCoverage32(first, factors, o + j);
            StoreCoverage32(second, factors, o + j + 32);
        }
    }
    for (; j < span.columnCount; ++j) o[j] = GroupedColumn(fields, fieldStride, 4, q0, j, factor);
}

}  // namespace

NVQ_AVX2 void CountGroupsAvx2(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                              int rowCount, size_t byteBegin, size_t byteEnd, int groupPixels) {
    if (groupPixels == 4)
        CountGroupsWith<NibbleCounter>(fields, fieldStride, firstRow, stride, rowCount, byteBegin, byteEnd);
    else
        CountGroupsWith<PairCounter>(fields, fieldStride, firstRow, stride, rowCount, byteBegin, byteEnd);
}

NVQ_AVX2 void ReduceGroupedSpanAvx2(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, float factor,
                                    const uint8_t* table, uint8_t* out) {
    if (span.groupPixels == 4)
        ReduceNibbleSpan(fields, fieldStride, span, factor, table, out);
    else
        ReducePairSpan(fields, fieldStride, span, factor, table, out);
}

// 64 counters -> 32 pair sums (bytes) -> 32 coverage bytes per step; the
// last columns one by one.
NVQ_AVX2 void ReducePairColumnsWithTableAvx2(const uint8_t* counters, const ColumnSpan& span, const uint8_t* table,
                                             uint8_t* out) {
    const uint8_t* c = counters + span.firstSource;
    uint8_t* o = out + span.firstColumn;
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i lookup = BroadcastTable(table);
    int64_t j = 0;
    for (; j + 32 <= span.columnCount; j += 32, c += 64) {
        PrefetchDestination(o + j + kPrefetchOutputAhead);
        const __m256i first = _mm256_maddubs_epi16(Load32(c), ones);
        const __m256i second = _mm256_maddubs_epi16(Load32(c + 32), ones);
        // packus interleaves the 128-bit lanes; the permute restores the order.
        const __m256i sums = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
        Store32(o + j, LookUpCoverage(sums, lookup));
    }
    for (; j < span.columnCount; ++j, c += 2) {
        const int sum = c[0] + c[1];
        o[j] = sum == 16 ? 255 : table[sum];
    }
}

}  // namespace nvq

#endif
