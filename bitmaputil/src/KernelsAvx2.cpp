// AVX2 kernels. Compiled with per-function target attributes (not a per-file
// -mavx2) so that no AVX2 code can leak into functions shared with the other
// paths; they only run after the dispatcher has seen AVX2 on the CPU.
#include "SharedKernelsAvx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

#define NVQ_AVX2 __attribute__((target("avx2")))

namespace nvq {
namespace {

// --- Counting the pixels of a band -----------------------------------------

// 32 pixels (the 4 source bytes of a broadcast 64-bit word that `spread`
// picks) as 32 bytes of 0xFF (set) or 0x00, in pixel order.
NVQ_AVX2 inline __m256i SetPixelMask(__m256i broadcastWord, __m256i spread, __m256i bitOfPixel) {
    const __m256i bytes = _mm256_shuffle_epi8(broadcastWord, spread);
    return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bitOfPixel), bitOfPixel);
}

// Counts one 64-bit source word per row (64 pixels) into a block of 64
// counters. `loadWord(row)` yields the word of each row.
template <typename LoadWord>
NVQ_AVX2 inline void CountWordsIntoBlock(uint8_t* block, int rowCount, LoadWord loadWord) {
    // Byte i of the word goes to counters 8i .. 8i+7; each 128-bit lane of the
    // broadcast word holds all 8 source bytes, so in-lane shuffles suffice.
    const __m256i spreadLow = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                               2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i spreadHigh = _mm256_add_epi8(spreadLow, _mm256_set1_epi8(4));
    // Counter 8i+p tests bit 7-p: the leftmost pixel is the top bit.
    const __m256i bitOfPixel = _mm256_set1_epi64x(0x0102040810204080LL);

    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    for (int row = 0; row < rowCount; ++row) {
        const __m256i word = _mm256_set1_epi64x(static_cast<long long>(loadWord(row)));
        // A set pixel is 0xFF (-1): subtracting counts it.
        low = _mm256_sub_epi8(low, SetPixelMask(word, spreadLow, bitOfPixel));
        high = _mm256_sub_epi8(high, SetPixelMask(word, spreadHigh, bitOfPixel));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(block), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + 32), high);
}

NVQ_AVX2 void CountRowsAvx2(uint8_t* counters, const uint8_t* firstRow, std::ptrdiff_t stride, int rowCount,
                          size_t rowBytes) {
    const size_t wholeWords = rowBytes / 8;
    for (size_t w = 0; w < wholeWords; ++w) {
        const uint8_t* source = firstRow + 8 * w;
        if (w % 8 == 0)  // once per cache line of each row
            for (int row = 0; row < rowCount; ++row) PrefetchSource(source + row * stride + kPrefetchRowAhead);
        CountWordsIntoBlock(counters + 64 * w, rowCount, [source, stride](int row) {
            uint64_t word;
            std::memcpy(&word, source + row * stride, 8);
            return word;
        });
    }
    // The last bytes of a row may end anywhere: never read past them.
    if (const size_t tail = rowBytes % 8) {
        const uint8_t* source = firstRow + 8 * wholeWords;
        CountWordsIntoBlock(counters + 64 * wholeWords, rowCount, [source, stride, tail](int row) {
            uint64_t word = 0;
            std::memcpy(&word, source + row * stride, tail);
            return word;
        });
    }
}

// --- Summing counters per destination column -------------------------------

// Uniform runs have w <= 8 and h <= 255, so w*h stays within the range in
// which the float factors are exact.
NVQ_AVX2 inline __m256i Quotients8(__m256i sums, __m256 factor) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), factor));
}

// 16 column sums (8 + 8, in order) -> 16 coverage bytes.
NVQ_AVX2 inline void StoreCoverage16(__m256i first8, __m256i next8, __m256 factor, uint8_t* out) {
    // packus works within 128-bit lanes; the permute restores the order.
    const __m256i words = _mm256_permute4x64_epi64(
        _mm256_packus_epi32(Quotients8(first8, factor), Quotients8(next8, factor)), 0xD8);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

NVQ_AVX2 inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Sums of 4 consecutive counters, 8 of them from 32 counters, in order.
NVQ_AVX2 inline __m256i SumsOf4(const uint8_t* c) {
    return _mm256_madd_epi16(_mm256_maddubs_epi16(Load32(c), _mm256_set1_epi8(1)), _mm256_set1_epi16(1));
}

// Columns that each take `Width` source columns back to back: 16 per step.
template <int Width>
NVQ_AVX2 void ReduceUniformSpan(const uint8_t* counters, const ColumnSpan& span, __m256 factor, uint8_t* out) {
    const uint8_t* c = counters + span.firstSource;
    uint8_t* o = out + span.firstColumn;
    const int64_t steps = span.columnCount / 16;
    for (int64_t s = 0; s < steps; ++s, c += 16 * Width, o += 16) {
        if (s % 4 == 0) PrefetchDestination(o + kPrefetchOutputAhead);  // once per cache line
        __m256i first8, next8;
        if constexpr (Width == 1) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
            first8 = _mm256_cvtepu8_epi32(bytes);
            next8 = _mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8));
        } else if constexpr (Width == 2) {
            const __m256i pairs = _mm256_maddubs_epi16(Load32(c), _mm256_set1_epi8(1));
            first8 = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(pairs));
            next8 = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(pairs, 1));
        } else if constexpr (Width == 4) {
            first8 = SumsOf4(c);
            next8 = SumsOf4(c + 32);
        } else {
            static_assert(Width == 8);
            // hadd interleaves the 128-bit lanes; the permute puts them back.
            first8 = _mm256_permute4x64_epi64(_mm256_hadd_epi32(SumsOf4(c), SumsOf4(c + 32)), 0xD8);
            next8 = _mm256_permute4x64_epi64(_mm256_hadd_epi32(SumsOf4(c + 64), SumsOf4(c + 96)), 0xD8);
        }
        StoreCoverage16(first8, next8, factor, o);
    }
}

NVQ_AVX2 void ReduceColumnsAvx2(const uint8_t* counters, const ColumnPlan& plan, const CoverageFactors& factors,
                                uint8_t* out) {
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
        const __m256 factor = _mm256_set1_ps(factors.narrow[plan.widthClass[size_t(span.firstColumn)]]);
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
        ReduceColumnsOneByOneAvx2(counters, plan, factors.wide.data(), end - span.columnCount % 16, end, out);
    }
}

constexpr KernelSet kAvx2{"avx2", CountRowsAvx2, nullptr, ReduceColumnsAvx2, CountGroupsAvx2, ReduceGroupedSpanAvx2};

}  // namespace

const KernelSet* Avx2Kernels() { return &kAvx2; }

}  // namespace nvq

#else

namespace nvq {
const KernelSet* Avx2Kernels() { return nullptr; }
}  // namespace nvq

#endif
