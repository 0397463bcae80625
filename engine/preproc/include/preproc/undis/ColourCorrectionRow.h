#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imgproc {

// One row of the CPU undistorter's colour correction, byte by byte:
//   out = clamp((((in << 8) * slope) >> 16 + intercept) >> 1, 0, 255)
// with the slope in Q9 (at most 60 * 512) and the intercept in Q1 carrying the
// rounding half (|intercept| at most 16001), so that the product's high half
// is in * slope * 2. Sixteen bytes at a time on SSE2: the high half of the
// 16-bit multiply is the product, the halved sum is taken without leaving 16
// bits, and the pack clamps; the rest byte by byte, with the same result.
inline void correctColourRow(
    std::uint8_t* pixels, const std::uint16_t* slopes, const std::int16_t* intercepts, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    // floor((a + b) / 2) = (a >> 1) + (b >> 1) + (a & b & 1), exact in 16 bits.
    const auto halvedSum = [one](__m128i a, __m128i b) {
        const __m128i carry = _mm_and_si128(_mm_and_si128(a, b), one);
        return _mm_add_epi16(_mm_add_epi16(_mm_srai_epi16(a, 1), _mm_srai_epi16(b, 1)), carry);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i low = _mm_mulhi_epu16(
            _mm_unpacklo_epi8(zero, in), _mm_loadu_si128(reinterpret_cast<const __m128i*>(slopes + i)));
        const __m128i high = _mm_mulhi_epu16(
            _mm_unpackhi_epi8(zero, in), _mm_loadu_si128(reinterpret_cast<const __m128i*>(slopes + i + 8)));
        const __m128i lowValue
            = halvedSum(low, _mm_loadu_si128(reinterpret_cast<const __m128i*>(intercepts + i)));
        const __m128i highValue
            = halvedSum(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(intercepts + i + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lowValue, highValue));
    }
#endif
    for (; i < count; ++i) {
        const int product = int((std::uint32_t(pixels[i]) << 8) * slopes[i] >> 16);
        const int value = (product + intercepts[i]) >> 1;
        pixels[i] = std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

} // namespace imgproc
