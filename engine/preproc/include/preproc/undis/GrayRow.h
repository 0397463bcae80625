#pragma once

#include "foundation/util/CpuFeatures.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace imgproc {

// One row of BGRA pixels to gray as the image library's BGRA-to-gray
// conversion makes it, exactly: (3735 B + 19235 G + 9798 R + 2^14) >> 15.
// Made right after a row's colour, while the row is in the cache, instead
// of in a pass of its own over the frame. Eight pixels at a time on AVX2,
// four on SSE2, the rest one by one.
#if defined(__SSE2__)
// The same eight pixels at a time, on processors with AVX2: as the SSE2 loop
// below in each 128-bit half, pixels 0 to 3 in the lower half, 4 to 7 in the
// upper. Returns how many pixels it did.
__attribute__((target("avx2"))) inline std::size_t grayPixelsAvx2(
    const std::uint8_t* bgra, std::uint8_t* gray, std::size_t pixels)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi16(
        3735, 19235, 9798, 0, 3735, 19235, 9798, 0, 3735, 19235, 9798, 0, 3735, 19235, 9798, 0);
    const __m256i rounding = _mm256_set1_epi32(1 << 14);
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgra + 4 * i));
        const __m256i lowHalves = _mm256_madd_epi16(_mm256_unpacklo_epi8(in, zero), weights);
        const __m256i highHalves = _mm256_madd_epi16(_mm256_unpackhi_epi8(in, zero), weights);
        const __m256i low = _mm256_shuffle_epi32(
            _mm256_add_epi32(lowHalves, _mm256_srli_epi64(lowHalves, 32)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i high = _mm256_shuffle_epi32(
            _mm256_add_epi32(highHalves, _mm256_srli_epi64(highHalves, 32)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i values
            = _mm256_srli_epi32(_mm256_add_epi32(_mm256_unpacklo_epi64(low, high), rounding), 15);
        const __m256i words = _mm256_packs_epi32(values, values);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const int first = _mm256_extract_epi32(bytes, 0);
        const int second = _mm256_extract_epi32(bytes, 4);
        __builtin_memcpy(gray + i, &first, 4);
        __builtin_memcpy(gray + i + 4, &second, 4);
    }
    return i;
}
#endif

inline void grayRowFromBgra(const std::uint8_t* bgra, std::uint8_t* gray, std::size_t pixels)
{
    constexpr int kBlue = 3735;
    constexpr int kGreen = 19235;
    constexpr int kRed = 9798;
    constexpr int kShift = 15;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (pb_utilities::cpuHasAvx2())
        i = grayPixelsAvx2(bgra, gray, pixels);
    const __m128i zero = _mm_setzero_si128();
    // Per pixel the pairs (blue, green) and (red, alpha) of its 16-bit lanes.
    const __m128i weights = _mm_setr_epi16(kBlue, kGreen, kRed, 0, kBlue, kGreen, kRed, 0);
    const __m128i rounding = _mm_set1_epi32(1 << (kShift - 1));
    // The two half sums of each of two pixels, added: lanes 0 and 2.
    const auto sums = [&](__m128i twoPixels) {
        const __m128i halves = _mm_madd_epi16(twoPixels, weights);
        return _mm_add_epi32(halves, _mm_srli_epi64(halves, 32));
    };
    for (; i + 4 <= pixels; i += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra + 4 * i));
        const __m128i low = _mm_shuffle_epi32(sums(_mm_unpacklo_epi8(in, zero)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i high = _mm_shuffle_epi32(sums(_mm_unpackhi_epi8(in, zero)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i values = _mm_srli_epi32(_mm_add_epi32(_mm_unpacklo_epi64(low, high), rounding), kShift);
        const __m128i words = _mm_packs_epi32(values, values);
        const int four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        __builtin_memcpy(gray + i, &four, 4);
    }
#endif
    for (; i < pixels; ++i) {
        const std::uint8_t* p = bgra + 4 * i;
        gray[i] = std::uint8_t((kBlue * p[0] + kGreen * p[1] + kRed * p[2] + (1 << (kShift - 1))) >> kShift);
    }
}

} // namespace imgproc
