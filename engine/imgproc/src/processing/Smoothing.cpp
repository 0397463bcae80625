#include "imgproc/processing/Smoothing.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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
#endif

// Horizontal pass of one source row into 16-bit sums (at most 16 x 255).
template <int Taps>
void horizontalSums(const std::uint8_t* row, int width, std::uint8_t* padded, std::uint16_t* sums)
{
    constexpr int radius = Taps / 2;
    std::fill(padded, padded + radius, row[0]);
    std::copy(row, row + width, padded + radius);
    std::fill(padded + radius + width, padded + 2 * radius + width, row[width - 1]);
    constexpr auto w = Binomial<Taps>::weights;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= width; x += 8) {
        __m128i columns[Taps];
        for (int k = 0; k < Taps; ++k)
            columns[k]
                = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + x + k)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), weighted(columns));
    }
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

    RowBuffers& buffers = rowBuffers();
    if (buffers.padded.size() < std::size_t(width + 2 * radius))
        buffers.padded.resize(width + 2 * radius);
    if (buffers.sums.size() < std::size_t(Taps) * width)
        buffers.sums.resize(std::size_t(Taps) * width);

    // Ring of the horizontal sums of source rows y - radius .. y + radius;
    // source row s (clamped into the image) lives in slot (s + radius) % Taps.
    auto slot = [&](int s) { return buffers.sums.data() + std::size_t((s + radius) % Taps) * width; };
    auto load = [&](int s) {
        const int row = std::clamp(s, 0, height - 1);
        horizontalSums<Taps>(
            source + std::ptrdiff_t(row) * sourceStep, width, buffers.padded.data(), slot(s));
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
        const __m128i round = _mm_set1_epi16(std::int16_t(rounding));
        for (; x + 8 <= width; x += 8) {
            __m128i sums[Taps];
            for (int k = 0; k < Taps; ++k)
                sums[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
            const __m128i value = _mm_srli_epi16(_mm_add_epi16(weighted(sums), round), Binomial<Taps>::shift);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(value, value));
        }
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
