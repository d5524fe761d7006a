// AVX-512 (F + BW) kernels, with per-function target attributes like the
// AVX2 ones. A 64-bit source word loads straight into a mask register, so one
// masked byte add counts 64 pixels; the counters then hold each byte's pixels
// in reverse order until restorePixelOrder swaps them back once per band.
#include "SharedKernelsAvx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

// GCC 12's AVX-512 headers seed some intrinsics with deliberately undefined
// vectors and then warn about them (fixed in GCC 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define NVQ_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace nvq {
namespace {

// --- Counting the pixels of a band -----------------------------------------

// Mask bit j is bit j%8 of source byte j/8, i.e. counter 8i+b counts pixel
// 8i+7-b. The first row of a band stores its counts, later rows add theirs;
// rows are read one after the other, which streams from memory faster than
// interleaving the rows of a band.
template <bool FirstRow>
NVQ_AVX512 inline void CountWord(uint8_t* block, uint64_t word) {
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i counts = FirstRow ? _mm512_setzero_si512() : _mm512_loadu_si512(block);
    _mm512_storeu_si512(block, _mm512_mask_add_epi8(counts, _cvtu64_mask64(word), counts, one));
}

template <bool FirstRow>
NVQ_AVX512 inline void CountRow(uint8_t* counters, const uint8_t* row, size_t rowBytes) {
    const size_t wholeWords = rowBytes / 8;
    for (size_t w = 0; w < wholeWords; ++w) {
        if (w % 8 == 0) PrefetchSource(row + 8 * w + kPrefetchStreamAhead);  // once per cache line
        uint64_t word;
        std::memcpy(&word, row + 8 * w, 8);
        CountWord<FirstRow>(counters + 64 * w, word);
    }
    // The last bytes of a row may end anywhere: never read past them.
    if (const size_t tail = rowBytes % 8) {
        uint64_t word = 0;
        std::memcpy(&word, row + 8 * wholeWords, tail);
        CountWord<FirstRow>(counters + 64 * wholeWords, word);
    }
}

NVQ_AVX512 void CountRowsAvx512(uint8_t* counters, const uint8_t* firstRow, std::ptrdiff_t stride, int rowCount,
                                size_t rowBytes) {
    CountRow<true>(counters, firstRow, rowBytes);
    for (int row = 1; row < rowCount; ++row) CountRow<false>(counters, firstRow + row * stride, rowBytes);
}

NVQ_AVX512 void RestorePixelOrderAvx512(uint8_t* counters, size_t rowBytes) {
    const __m512i reverseEachByteGroup = _mm512_set_epi8(
        8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7,  //
        8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
    const size_t blocks = (rowBytes + 7) / 8;
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* block = counters + 64 * b;
        _mm512_storeu_si512(block, _mm512_shuffle_epi8(_mm512_loadu_si512(block), reverseEachByteGroup));
    }
}

// --- Grouped counting (see SharedKernelsAvx2.cpp) --------------------------

// 64 bytes of a row shifted left by `shift` pixels.
class ShiftedRow {
public:
    NVQ_AVX512 explicit ShiftedRow(int shift)
        : shift_(shift),
          left_(_mm_cvtsi32_si128(shift)),
          right_(_mm_cvtsi32_si128(8 - shift)),
          keepHigh_(_mm512_set1_epi8(static_cast<char>(0xFF << shift))),
          keepLow_(_mm512_set1_epi8(static_cast<char>(0xFF >> (8 - shift)))) {}

    size_t BytesNeeded() const { return shift_ ? 65 : 64; }

    NVQ_AVX512 __m512i Load(const uint8_t* source) const {
        const __m512i bytes = _mm512_loadu_si512(source);
        if (shift_ == 0) return bytes;
        const __m512i next = _mm512_loadu_si512(source + 1);
        return _mm512_or_si512(_mm512_and_si512(_mm512_sll_epi16(bytes, left_), keepHigh_),
                               _mm512_and_si512(_mm512_srl_epi16(next, right_), keepLow_));
    }

private:
    int shift_;
    __m128i left_, right_;
    __m512i keepHigh_, keepLow_;
};

template <bool FirstRow>
NVQ_AVX512 inline void CountNibbles(__m512i bytes, uint8_t* fields, size_t fieldStride) {
    const __m512i bitsInNibble = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4));
    const __m512i low4 = _mm512_set1_epi8(0x0F);
    const __m512i high = _mm512_shuffle_epi8(bitsInNibble, _mm512_and_si512(_mm512_srli_epi16(bytes, 4), low4));
    const __m512i low = _mm512_shuffle_epi8(bitsInNibble, _mm512_and_si512(bytes, low4));
    uint8_t* second = fields + fieldStride;
    _mm512_storeu_si512(fields, FirstRow ? high : _mm512_add_epi8(_mm512_loadu_si512(fields), high));
    _mm512_storeu_si512(second, FirstRow ? low : _mm512_add_epi8(_mm512_loadu_si512(second), low));
}

template <bool FirstRow>
NVQ_AVX512 void CountRowNibbles(uint8_t* fields, size_t fieldStride, const uint8_t* row, size_t rowBytes,
                                size_t byteBegin, size_t byteEnd, const ShiftedRow& shifted) {
    size_t i = byteBegin;
    for (; i < byteEnd && i + shifted.BytesNeeded() <= rowBytes; i += 64) {
        PrefetchSource(row + i + kPrefetchStreamAhead);
        CountNibbles<FirstRow>(shifted.Load(row + i), fields + i, fieldStride);
    }
    for (; i < byteEnd; i += 64) {
        alignas(64) uint8_t partial[128] = {};
        std::memcpy(partial, row + i, rowBytes - i < 65 ? rowBytes - i : 65);
        CountNibbles<FirstRow>(shifted.Load(partial), fields + i, fieldStride);
    }
}

NVQ_AVX512 void CountGroupsAvx512(uint8_t* fields, size_t fieldStride, const uint8_t* firstRow,
                                  std::ptrdiff_t stride, int rowCount, size_t rowBytes, size_t byteBegin,
                                  size_t byteEnd, int shift) {
    const ShiftedRow shifted(shift);
    CountRowNibbles<true>(fields, fieldStride, firstRow, rowBytes, byteBegin, byteEnd, shifted);
    for (int row = 1; row < rowCount; ++row)
        CountRowNibbles<false>(fields, fieldStride, firstRow + row * stride, rowBytes, byteBegin, byteEnd, shifted);
}

// --- Summing counters per destination column -------------------------------

// 16 column sums -> 16 coverage bytes. Uniform runs have w <= 8 and
// h <= 255, so w*h stays within the range in which the float factors are
// exact.
NVQ_AVX512 inline void StoreCoverage16(__m512i sums, __m512 factor, uint8_t* out) {
    const __m512i quotients = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(sums), factor));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm512_cvtepi32_epi8(quotients));
}

NVQ_AVX512 inline __m512i Load64(const uint8_t* p) { return _mm512_loadu_si512(p); }

// Sums of 8 consecutive counters, 16 of them from 128 counters, in order:
// sad sums each 8 bytes into a 64-bit lane, then narrowed to 32 bits.
NVQ_AVX512 inline __m512i SumsOf8(const uint8_t* c) {
    const __m512i zero = _mm512_setzero_si512();
    const __m256i low = _mm512_cvtepi64_epi32(_mm512_sad_epu8(Load64(c), zero));
    const __m256i high = _mm512_cvtepi64_epi32(_mm512_sad_epu8(Load64(c + 64), zero));
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Columns that each take `Width` source columns back to back: 32 per step.
template <int Width>
NVQ_AVX512 void ReduceUniformSpan(const uint8_t* counters, const ColumnSpan& span, __m512 factor, uint8_t* out) {
    const uint8_t* c = counters + span.firstSource;
    uint8_t* o = out + span.firstColumn;
    const __m512i ones8 = _mm512_set1_epi8(1);
    const __m512i ones16 = _mm512_set1_epi16(1);
    const int64_t steps = span.columnCount / 32;
    for (int64_t s = 0; s < steps; ++s, c += 32 * Width, o += 32) {
        if (s % 2 == 0) PrefetchDestination(o + kPrefetchOutputAhead);  // once per cache line
        __m512i first16, next16;
        if constexpr (Width == 1) {
            first16 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
            next16 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16)));
        } else if constexpr (Width == 2) {
            const __m512i pairs = _mm512_maddubs_epi16(Load64(c), ones8);
            first16 = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(pairs));
            next16 = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(pairs, 1));
        } else if constexpr (Width == 4) {
            first16 = _mm512_madd_epi16(_mm512_maddubs_epi16(Load64(c), ones8), ones16);
            next16 = _mm512_madd_epi16(_mm512_maddubs_epi16(Load64(c + 64), ones8), ones16);
        } else {
            static_assert(Width == 8);
            first16 = SumsOf8(c);
            next16 = SumsOf8(c + 128);
        }
        StoreCoverage16(first16, factor, o);
        StoreCoverage16(next16, factor, o + 16);
    }
}

NVQ_AVX512 void ReduceColumnsAvx512(const uint8_t* counters, const ColumnPlan& plan,
                                    const CoverageFactors& factors, uint8_t* out) {
    for (const ColumnSpan& span : plan.spans) {
        const int64_t end = span.firstColumn + span.columnCount;
        if (span.firstPair >= 0) {
            ReducePairedSpanAvx2(counters, plan, span, factors.narrow.data(), out);
            continue;
        }
        if (span.uniformWidth == 0) {
            ReduceColumnsOneByOneAvx2(counters, plan, factors.wide.data(), span.firstColumn, end, out);
            continue;
        }
        const __m512 factor = _mm512_set1_ps(factors.narrow[plan.widthClass[size_t(span.firstColumn)]]);
        switch (span.uniformWidth) {
            case 1: ReduceUniformSpan<1>(counters, span, factor, out); break;
            case 2:
                if (factors.hasTable[plan.widthClass[size_t(span.firstColumn)]]) {
                    ReducePairColumnsWithTableAvx2(counters, span,
                                                   factors.table[plan.widthClass[size_t(span.firstColumn)]].data(), out);
                    continue;
                }
                ReduceUniformSpan<2>(counters, span, factor, out);
                break;
            case 4: ReduceUniformSpan<4>(counters, span, factor, out); break;
            case 8: ReduceUniformSpan<8>(counters, span, factor, out); break;
        }
        ReduceColumnsOneByOneAvx2(counters, plan, factors.wide.data(), end - span.columnCount % 32, end, out);
    }
}

// The grouped spans' columns are few; their AVX2 reduction serves here too.
constexpr KernelSet kAvx512{"avx512",          CountRowsAvx512, RestorePixelOrderAvx512, ReduceColumnsAvx512,
                            CountGroupsAvx512, ReduceGroupedSpanAvx2};

}  // namespace

const KernelSet* Avx512Kernels() { return &kAvx512; }

}  // namespace nvq

#else

namespace nvq {
const KernelSet* Avx512Kernels() { return nullptr; }
}  // namespace nvq

#endif
