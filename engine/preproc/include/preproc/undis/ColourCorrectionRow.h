#pragma once

#include "foundation/util/CpuFeatures.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace imgproc {

// One row of the CPU undistorter's colour correction, byte by byte:
//   out = clamp((((in << 8) * slope) >> 16 + intercept) >> 1, 0, 255)
// with the slope in Q9 (at most 60 * 512) and the intercept in Q1 carrying the
// rounding half (|intercept| at most 16001), so that the product's high half
// is in * slope * 2. Sixteen bytes at a time on SSE2: the high half of the
// 16-bit multiply is the product, the halved sum is taken without leaving 16
// bits, and the pack clamps (thirty-two bytes at a time on AVX2); the rest
// byte by byte, with the same result.
#if defined(__SSE2__)
// Thirty-two bytes at a time on processors with AVX2, as the SSE2 loop below
// does sixteen: the unpacks work within 128-bit halves, so the slopes and
// intercepts are regrouped to match. Returns how many bytes it did.
__attribute__((target("avx2"))) inline std::size_t correctColourBytesAvx2(
    std::uint8_t* pixels, const std::uint16_t* slopes, const std::int16_t* intercepts, std::size_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slopes + i));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slopes + i + 16));
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(intercepts + i));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(intercepts + i + 16));
        // Bytes 0-7 and 16-23 (low), 8-15 and 24-31 (high).
        const __m256i low
            = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, in), _mm256_permute2x128_si256(s0, s1, 0x20));
        const __m256i high
            = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, in), _mm256_permute2x128_si256(s0, s1, 0x31));
        const __m256i lowIntercepts = _mm256_permute2x128_si256(c0, c1, 0x20);
        const __m256i highIntercepts = _mm256_permute2x128_si256(c0, c1, 0x31);
        // floor((a + b) / 2) = (a >> 1) + (b >> 1) + (a & b & 1), exact in 16 bits.
        const __m256i lowValue = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_srai_epi16(low, 1), _mm256_srai_epi16(lowIntercepts, 1)),
            _mm256_and_si256(_mm256_and_si256(low, lowIntercepts), one));
        const __m256i highValue = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_srai_epi16(high, 1), _mm256_srai_epi16(highIntercepts, 1)),
            _mm256_and_si256(_mm256_and_si256(high, highIntercepts), one));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), _mm256_packus_epi16(lowValue, highValue));
    }
    return i;
}
#endif

inline void correctColourRow(
    std::uint8_t* pixels, const std::uint16_t* slopes, const std::int16_t* intercepts, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if (pb_utilities::cpuHasAvx2())
        i = correctColourBytesAvx2(pixels, slopes, intercepts, count);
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
