#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imgproc {

// One row of BGRA pixels to gray as the image library's BGRA-to-gray
// conversion makes it, exactly: (3735 B + 19235 G + 9798 R + 2^14) >> 15.
// Made right after a row's colour, while the row is in the cache, instead
// of in a pass of its own over the frame. Four pixels at a time on SSE2,
// the rest one by one.
inline void grayRowFromBgra(const std::uint8_t* bgra, std::uint8_t* gray, std::size_t pixels)
{
    constexpr int kBlue = 3735;
    constexpr int kGreen = 19235;
    constexpr int kRed = 9798;
    constexpr int kShift = 15;
    std::size_t i = 0;
#if defined(__SSE2__)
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
