// AVX2 kernels that the AVX2 and the AVX-512 kernel sets share: grouped
// counting (ColumnPlan::groupPixels; counting the 4 pixels of a nibble is one
// table lookup, where counting single pixels takes several operations per
// pixel), columns summed one by one, paired mixed columns
// (ColumnSpan::firstPair) and coverage tables.
#include "SharedKernelsAvx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#define NVQ_AVX2 __attribute__((target("avx2")))

namespace nvq {
namespace {

NVQ_AVX2 inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
NVQ_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Bytes 0..15 of a row of 0xFF then 0x00: a 16-byte load at offset 16 - n
// keeps the first n bytes of a vector.
alignas(16) constexpr uint8_t kLeadingBytesMask[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

// The sum of `width` counters from c; reads whole 16-byte vectors, up to 15
// bytes past the last counter.
NVQ_AVX2 inline uint64_t SumCounters(const uint8_t* c, int64_t width) {
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    for (; width >= 16; width -= 16, c += 16)
        total = _mm_add_epi64(total, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)), zero));
    if (width > 0) {
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLeadingBytesMask + 16 - width));
        const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)), keep);
        total = _mm_add_epi64(total, _mm_sad_epu8(bytes, zero));
    }
    return static_cast<uint64_t>(_mm_cvtsi128_si64(total)) + static_cast<uint64_t>(_mm_extract_epi64(total, 1));
}

// 32 bytes of a row shifted left by `shift` pixels: byte i takes the low
// bits of source byte i and the top bits of byte i + 1.
class ShiftedRow {
public:
    NVQ_AVX2 explicit ShiftedRow(int shift)
        : shift_(shift),
          left_(_mm_cvtsi32_si128(shift)),
          right_(_mm_cvtsi32_si128(8 - shift)),
          keepHigh_(_mm256_set1_epi8(static_cast<char>(0xFF << shift))),
          keepLow_(_mm256_set1_epi8(static_cast<char>(0xFF >> (8 - shift)))) {}

    // Source bytes needed for 32 shifted bytes.
    size_t BytesNeeded() const { return shift_ ? 33 : 32; }

    NVQ_AVX2 __m256i Load(const uint8_t* source) const {
        const __m256i bytes = Load32(source);
        if (shift_ == 0) return bytes;
        const __m256i next = Load32(source + 1);
        return _mm256_or_si256(_mm256_and_si256(_mm256_sll_epi16(bytes, left_), keepHigh_),
                               _mm256_and_si256(_mm256_srl_epi16(next, right_), keepLow_));
    }

private:
    int shift_;
    __m128i left_, right_;
    __m256i keepHigh_, keepLow_;
};

// Adds the nibble counts of 32 bytes to the two fields (or stores them for a
// band's first row): field 0 the high nibbles, field 1 the low ones.
template <bool FirstRow>
NVQ_AVX2 inline void CountNibbles(__m256i bytes, uint8_t* fields, size_t fieldStride) {
    const __m256i bitsInNibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                                  0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_shuffle_epi8(bitsInNibble, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low4));
    const __m256i low = _mm256_shuffle_epi8(bitsInNibble, _mm256_and_si256(bytes, low4));
    uint8_t* second = fields + fieldStride;
    Store32(fields, FirstRow ? high : _mm256_add_epi8(Load32(fields), high));
    Store32(second, FirstRow ? low : _mm256_add_epi8(Load32(second), low));
}

// One row, 32 shifted bytes per step. Where a step would need source bytes
// at or past rowBytes, the bytes there are copied out first (zeros beyond).
template <bool FirstRow>
NVQ_AVX2 void CountRowNibbles(uint8_t* fields, size_t fieldStride, const uint8_t* row, size_t rowBytes,
                              size_t byteBegin, size_t byteEnd, const ShiftedRow& shifted) {
    size_t i = byteBegin;
    for (; i < byteEnd && i + shifted.BytesNeeded() <= rowBytes; i += 32) {
        PrefetchSource(row + i + kPrefetchStreamAhead);
        CountNibbles<FirstRow>(shifted.Load(row + i), fields + i, fieldStride);
    }
    for (; i < byteEnd; i += 32) {
        alignas(32) uint8_t partial[64] = {};
        std::memcpy(partial, row + i, std::min<size_t>(rowBytes - i, 33));
        CountNibbles<FirstRow>(shifted.Load(partial), fields + i, fieldStride);
    }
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

// Coverage of column j of a span by its nibble counts, one at a time.
inline uint8_t NibbleColumn(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, int64_t shift,
                            int64_t j, float factor) {
    const int64_t perColumn = span.uniformWidth / 4;
    const int64_t firstNibble = (span.firstSource - shift) / 4 + j * perColumn;
    unsigned sum = 0;
    for (int64_t q = firstNibble; q < firstNibble + perColumn; ++q) sum += fields[size_t(q % 2) * fieldStride + size_t(q / 2)];
    return static_cast<uint8_t>(float(sum) * factor);
}

// Columns of 8 pixels (unshifted rows): the two nibbles of one byte (q0
// even) or a low nibble and the next byte's high nibble.
NVQ_AVX2 void ReduceNibblePairSpan(const uint8_t* fields, size_t fieldStride, const ColumnSpan& span, float factor,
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
    for (; j < span.columnCount; ++j) o[j] = NibbleColumn(fields, fieldStride, span, 0, j, factor);
}

// Columns of 4 pixels, which the shift has aligned to whole bytes' nibbles:
// even columns are high nibbles, odd ones low nibbles of the same byte.
NVQ_AVX2 void ReduceSingleNibbleSpan(const uint8_t* fields, size_t fieldStride, int64_t shift,
                                     const ColumnSpan& span, float factor, const uint8_t* table, uint8_t* out) {
    const int64_t m0 = (span.firstSource - shift) / 8;
    const uint8_t* highs = fields + m0;
    const uint8_t* lows = fields + fieldStride + m0;
    const __m256 factors = _mm256_set1_ps(factor);
    uint8_t* o = out + span.firstColumn;
    int64_t j = 0;
    for (int64_t t = 0; j + 64 <= span.columnCount; j += 64, t += 32) {
        PrefetchDestination(o + j + kPrefetchOutputAhead);
        const __m256i even = Load32(highs + t);
        const __m256i odd = Load32(lows + t);
        // unpack works within 128-bit lanes; the permutes restore the order.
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
    for (; j < span.columnCount; ++j) o[j] = NibbleColumn(fields, fieldStride, span, shift, j, factor);
}

}  // namespace

NVQ_AVX2 void CountGroupsAvx2(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow, std::ptrdiff_t stride,
                              int rowCount, size_t rowBytes, size_t byteBegin, size_t byteEnd, int shift) {
    // Rows one after the other, which streams from memory faster than
    // interleaving them; the fields stay in the first-level cache.
    const ShiftedRow shifted(shift);
    CountRowNibbles<true>(fields, fieldStride, firstRow, rowBytes, byteBegin, byteEnd, shifted);
    for (int row = 1; row < rowCount; ++row)
        CountRowNibbles<false>(fields, fieldStride, firstRow + row * stride, rowBytes, byteBegin, byteEnd, shifted);
}

NVQ_AVX2 void ReduceGroupedSpanAvx2(const uint8_t* fields, size_t fieldStride, int64_t shift, const ColumnSpan& span,
                                    float factor, const uint8_t* table, uint8_t* out) {
    if (span.uniformWidth == 8)
        ReduceNibblePairSpan(fields, fieldStride, span, factor, table, out);
    else
        ReduceSingleNibbleSpan(fields, fieldStride, shift, span, factor, table, out);
}

NVQ_AVX2 void ReduceColumnsOneByOneAvx2(const uint8_t* counters, const ColumnPlan& plan, const double* factors,
                                        int64_t firstColumn, int64_t endColumn, uint8_t* out) {
    for (int64_t d = firstColumn; d < endColumn; ++d) {
        const int64_t width = plan.columns.count[size_t(d)];
        out[d] = width == 0 ? 255
                            : static_cast<uint8_t>(double(SumCounters(counters + plan.columns.first[size_t(d)], width)) *
                                                   factors[plan.widthClass[size_t(d)]]);
    }
}

// Four columns (two pairs) -> four sums, in the low dword of each qword.
NVQ_AVX2 inline __m256i SumTwoPairs(const uint8_t* counters, int64_t firstA, int64_t firstB, const ColumnPair* pair) {
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(counters + firstA))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(counters + firstB)), 1);
    const __m256i shuffle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pair));
    return _mm256_sad_epu8(_mm256_shuffle_epi8(bytes, shuffle), _mm256_setzero_si256());
}

// Eight columns per step: four pairs, each gathered into one 16-byte lane and
// summed with one byte-sum instruction; each column's factor comes from its
// width class.
NVQ_AVX2 void ReducePairedSpanAvx2(const uint8_t* counters, const ColumnPlan& plan, const ColumnSpan& span,
                                   const float* classFactors, uint8_t* out) {
    alignas(32) float factorTable[kMaxPairedClasses] = {};
    for (size_t k = 0; k < plan.classWidth.size(); ++k) factorTable[k] = classFactors[k];
    const __m256 factorByClass = _mm256_load_ps(factorTable);
    // Sums of columns 0 4 1 5 | 2 6 3 7 (low dwords) -> 0 1 2 3 4 5 6 7.
    const __m256i inOrder = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const int64_t* first = plan.columns.first.data() + span.firstColumn;
    const uint8_t* widthClass = plan.widthClass.data() + span.firstColumn;
    const ColumnPair* pair = plan.pairs.data() + span.firstPair;
    uint8_t* o = out + span.firstColumn;
    int64_t j = 0;
    for (; j + 8 <= span.columnCount; j += 8, pair += 4) {
        const __m256i low = SumTwoPairs(counters, first[j], first[j + 2], pair);
        const __m256i high = SumTwoPairs(counters, first[j + 4], first[j + 6], pair + 2);
        const __m256i sums =
            _mm256_permutevar8x32_epi32(_mm256_or_si256(low, _mm256_slli_epi64(high, 32)), inOrder);
        const __m256i classes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(widthClass + j)));
        const __m256 factors = _mm256_permutevar8x32_ps(factorByClass, classes);
        const __m256i quotients = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), factors));
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(quotients), _mm256_extracti128_si256(quotients, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + j), _mm_packus_epi16(words, words));
    }
    for (; j < span.columnCount; ++j) {
        unsigned sum = 0;
        for (int64_t i = 0; i < plan.columns.count[size_t(span.firstColumn + j)]; ++i) sum += counters[first[j] + i];
        o[j] = static_cast<uint8_t>(float(sum) * classFactors[widthClass[j]]);
    }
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
