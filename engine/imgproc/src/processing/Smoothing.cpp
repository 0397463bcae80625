#include "imgproc/processing/Smoothing.h"

#include "foundation/util/CpuFeatures.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace imgproc {

namespace {

// Row buffers reused from call to call on each thread: the feature image
// smooths every frame, and these calls must not reach the heap per frame.
struct RowBuffers {
    std::vector<std::uint8_t> padded;
    std::vector<std::uint16_t> sums;
};

RowBuffers& rowBuffers()
{
    thread_local RowBuffers buffers;
    return buffers;
}

template <int Taps> struct Binomial;

template <> struct Binomial<3> {
    static constexpr std::array<std::uint16_t, 3> weights{1, 2, 1};
    static constexpr int shift = 4;
};

template <> struct Binomial<5> {
    static constexpr std::array<std::uint16_t, 5> weights{1, 4, 6, 4, 1};
    static constexpr int shift = 8;
};

#if defined(__SSE2__)
// The weighted sum of eight columns at once, in 16 bits: a sum of the
// five-tap kernel is at most 16 x 16 x 255 plus the rounding, below 65536,
// so the vector sums are the scalar ones exactly.
inline __m128i weighted(const __m128i (&v)[5])
{
    const __m128i sides = _mm_add_epi16(v[0], v[4]);
    const __m128i inner = _mm_slli_epi16(_mm_add_epi16(v[1], v[3]), 2);
    const __m128i centre = _mm_add_epi16(_mm_slli_epi16(v[2], 2), _mm_slli_epi16(v[2], 1));
    return _mm_add_epi16(_mm_add_epi16(sides, inner), centre);
}

inline __m128i weighted(const __m128i (&v)[3])
{
    return _mm_add_epi16(_mm_add_epi16(v[0], v[2]), _mm_slli_epi16(v[1], 1));
}

// The same sums, sixteen columns at once, on processors with AVX2: the
// smoothing runs four passes over every frame's gray image.
__attribute__((target("avx2"))) inline __m256i weighted(const __m256i (&v)[5])
{
    const __m256i sides = _mm256_add_epi16(v[0], v[4]);
    const __m256i inner = _mm256_slli_epi16(_mm256_add_epi16(v[1], v[3]), 2);
    const __m256i centre = _mm256_add_epi16(_mm256_slli_epi16(v[2], 2), _mm256_slli_epi16(v[2], 1));
    return _mm256_add_epi16(_mm256_add_epi16(sides, inner), centre);
}

__attribute__((target("avx2"))) inline __m256i weighted(const __m256i (&v)[3])
{
    return _mm256_add_epi16(_mm256_add_epi16(v[0], v[2]), _mm256_slli_epi16(v[1], 1));
}

// The leading columns of a horizontal pass (padded row into 16-bit sums)
// and of a vertical one (Taps rows of sums into 8-bit pixels); each returns
// how many columns it did, the rest being done one by one.
template <int Taps>
__attribute__((target("avx2"))) int horizontalColumnsAvx2(
    const std::uint8_t* padded, int width, std::uint16_t* sums)
{
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i columns[Taps];
        for (int k = 0; k < Taps; ++k)
            columns[k]
                = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + x + k)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x), weighted(columns));
    }
    return x;
}

template <int Taps>
__attribute__((target("avx2"))) int verticalColumnsAvx2(
    const std::uint16_t* const (&rows)[Taps], int width, std::uint8_t* out)
{
    const __m256i round = _mm256_set1_epi16(std::int16_t(1u << (Binomial<Taps>::shift - 1)));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i sums[Taps];
        for (int k = 0; k < Taps; ++k)
            sums[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
        const __m256i value
            = _mm256_srli_epi16(_mm256_add_epi16(weighted(sums), round), Binomial<Taps>::shift);
        // The pack works within 128-bit halves; the permute puts the two
        // eight-byte results side by side.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(value, value), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(packed));
    }
    return x;
}

template <int Taps> int horizontalColumnsSse2(const std::uint8_t* padded, int width, std::uint16_t* sums)
{
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m128i columns[Taps];
        for (int k = 0; k < Taps; ++k)
            columns[k]
                = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + x + k)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), weighted(columns));
    }
    return x;
}

template <int Taps>
int verticalColumnsSse2(const std::uint16_t* const (&rows)[Taps], int width, std::uint8_t* out)
{
    const __m128i round = _mm_set1_epi16(std::int16_t(1u << (Binomial<Taps>::shift - 1)));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m128i sums[Taps];
        for (int k = 0; k < Taps; ++k)
            sums[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
        const __m128i value = _mm_srli_epi16(_mm_add_epi16(weighted(sums), round), Binomial<Taps>::shift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(value, value));
    }
    return x;
}
#endif

// Horizontal pass of one source row into 16-bit sums (at most 16 x 255).
template <int Taps>
void horizontalSums(const std::uint8_t* row, int width, std::uint8_t* padded, std::uint16_t* sums, bool avx2)
{
    constexpr int radius = Taps / 2;
    std::fill(padded, padded + radius, row[0]);
    std::copy(row, row + width, padded + radius);
    std::fill(padded + radius + width, padded + 2 * radius + width, row[width - 1]);
    constexpr auto w = Binomial<Taps>::weights;
    int x = 0;
#if defined(__SSE2__)
    if (avx2)
        x = horizontalColumnsAvx2<Taps>(padded, width, sums);
    x += horizontalColumnsSse2<Taps>(padded + x, width - x, sums + x);
#else
    (void)avx2;
#endif
    for (; x < width; ++x) {
        std::uint16_t sum = 0;
        for (int k = 0; k < Taps; ++k)
            sum += w[k] * padded[x + k];
        sums[x] = sum;
    }
}

template <int Taps>
void smooth(const std::uint8_t* source, int width, int height, int sourceStep, std::uint8_t* destination,
    int destinationStep)
{
    if (width <= 0 || height <= 0)
        return;
    constexpr int radius = Taps / 2;
    constexpr auto w = Binomial<Taps>::weights;
    constexpr std::uint32_t rounding = 1u << (Binomial<Taps>::shift - 1);
    const bool avx2 = pb_utilities::cpuHasAvx2();

    RowBuffers& buffers = rowBuffers();
    if (buffers.padded.size() < std::size_t(width) + 2 * std::size_t(radius))
        buffers.padded.resize(width + 2 * radius);
    if (buffers.sums.size() < std::size_t(Taps) * width)
        buffers.sums.resize(std::size_t(Taps) * width);

    // Ring of the horizontal sums of source rows y - radius .. y + radius;
    // source row s (clamped into the image) lives in slot (s + radius) % Taps.
    auto slot = [&](int s) { return buffers.sums.data() + std::size_t((s + radius) % Taps) * width; };
    auto load = [&](int s) {
        const int row = std::clamp(s, 0, height - 1);
        horizontalSums<Taps>(
            source + std::ptrdiff_t(row) * sourceStep, width, buffers.padded.data(), slot(s), avx2);
    };

    for (int s = -radius; s < radius; ++s)
        load(s);
    for (int y = 0; y < height; ++y) {
        // The last source row output row y needs; read before row y is written.
        load(y + radius);
        const std::uint16_t* rows[Taps];
        for (int k = 0; k < Taps; ++k)
            rows[k] = slot(y - radius + k);
        std::uint8_t* out = destination + std::ptrdiff_t(y) * destinationStep;
        int x = 0;
#if defined(__SSE2__)
        if (avx2)
            x = verticalColumnsAvx2<Taps>(rows, width, out);
        const std::uint16_t* rest[Taps];
        for (int k = 0; k < Taps; ++k)
            rest[k] = rows[k] + x;
        x += verticalColumnsSse2<Taps>(rest, width - x, out + x);
#endif
        for (; x < width; ++x) {
            std::uint32_t sum = rounding;
            for (int k = 0; k < Taps; ++k)
                sum += std::uint32_t(w[k]) * rows[k][x];
            out[x] = std::uint8_t(sum >> Binomial<Taps>::shift);
        }
    }
}

} // namespace

void smoothBinomial3(const std::uint8_t* source, int width, int height, int sourceStep,
    std::uint8_t* destination, int destinationStep)
{
    smooth<3>(source, width, height, sourceStep, destination, destinationStep);
}

void smoothBinomial5(const std::uint8_t* source, int width, int height, int sourceStep,
    std::uint8_t* destination, int destinationStep)
{
    smooth<5>(source, width, height, sourceStep, destination, destinationStep);
}

} // namespace imgproc
