#include "preproc/undis/BilinearRows.h"

#include "foundation/util/CpuFeatures.h"

#include <opencv2/core.hpp>

#include <array>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace imgproc {

namespace {

constexpr int kFractions = 32; // cv::convertMaps' INTER_TAB_SIZE
constexpr int kTableSide = kFractions + 1;

// For fractions fy, fx in 0..32: the weights of the upper pair (w00, w01) and
// of the lower pair (w10, w11), sixteen bits each, products of (32 - f) and f.
struct PairWeights {
    std::uint32_t upper;
    std::uint32_t lower;
};

const std::array<PairWeights, kTableSide * kTableSide>& weightTable()
{
    static const auto table = [] {
        std::array<PairWeights, kTableSide * kTableSide> t{};
        for (int fy = 0; fy <= kFractions; ++fy)
            for (int fx = 0; fx <= kFractions; ++fx) {
                const auto pair
                    = [](int left, int right) { return std::uint32_t(left) | (std::uint32_t(right) << 16); };
                t[std::size_t(fy) * kTableSide + std::size_t(fx)]
                    = {pair((kFractions - fx) * (kFractions - fy), fx * (kFractions - fy)),
                        pair((kFractions - fx) * fy, fx * fy)};
            }
        return t;
    }();
    return table;
}

void samplePixel(const std::uint8_t* source, std::size_t step, std::int32_t offset, const PairWeights& w,
    std::uint8_t* out)
{
    const std::uint8_t* upper = source + offset;
    const std::uint8_t* lower = upper + step;
    const int w00 = int(w.upper & 0xffff), w01 = int(w.upper >> 16);
    const int w10 = int(w.lower & 0xffff), w11 = int(w.lower >> 16);
    for (int c = 0; c < 4; ++c)
        out[c] = std::uint8_t(
            (upper[c] * w00 + upper[c + 4] * w01 + lower[c] * w10 + lower[c + 4] * w11 + 512) >> 10);
}

#if defined(__SSE2__)
// Two pixels, i and i + 1: each pixel's upper and lower pairs of source
// pixels are loaded as eight bytes each, their channels interleaved into
// (left, right) sixteen-bit pairs, then multiplied with the pair's weights
// and summed in one instruction. Pixel i comes out in the lower half, i + 1
// in the upper one, a channel in each 32-bit lane.
__attribute__((target("avx2"))) inline __m256i twoPixels(const std::uint8_t* source, std::size_t step,
    const std::int32_t* offsets, const std::uint16_t* weights, const PairWeights* table, int i)
{
    const __m256i interleave
        = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
    const __m256i zero = _mm256_setzero_si256();
    const std::uint8_t* a = source + offsets[i];
    const std::uint8_t* b = source + offsets[i + 1];
    const __m128i first = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + step)));
    const __m128i second = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + step)));
    const __m256i bytes
        = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), interleave);
    // (upper a, lower a, upper b, lower b), each spread over its pixel's half.
    const __m256i both = _mm256_castsi128_si256(
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + weights[i])),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + weights[i + 1]))));
    const __m256i upper = _mm256_madd_epi16(_mm256_unpacklo_epi8(bytes, zero),
        _mm256_permutevar8x32_epi32(both, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2)));
    const __m256i lower = _mm256_madd_epi16(_mm256_unpackhi_epi8(bytes, zero),
        _mm256_permutevar8x32_epi32(both, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3)));
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(upper, lower), _mm256_set1_epi32(512)), 10);
}

// Four pixels a step, packed and stored together; the rest one by one.
__attribute__((target("avx2"))) void sampleRowAvx2(const std::uint8_t* source, std::size_t step,
    const std::int32_t* offsets, const std::uint16_t* weights, std::uint8_t* out, int count)
{
    const PairWeights* table = weightTable().data();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // 32-bit lanes after the two packs: i, i + 2, i, i + 2, i + 1, i + 3, ...
        const __m256i words = _mm256_packs_epi32(twoPixels(source, step, offsets, weights, table, i),
            twoPixels(source, step, offsets, weights, table, i + 2));
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm256_castsi256_si128(ordered));
    }
    for (; i < count; ++i)
        samplePixel(source, step, offsets[i], table[weights[i]], out + 4 * i);
}
#endif

} // namespace

bool BilinearRows::available()
{
#if defined(__SSE2__)
    return pb_utilities::cpuHasAvx2();
#else
    return false;
#endif
}

BilinearRows::BilinearRows(const cv::Mat& map1, const cv::Mat& map2, int columns, int rows, std::size_t step)
    : m_rows(map1.rows)
    , m_columns(map1.cols)
    , m_step(step)
{
    if (map1.type() != CV_16SC2 || map2.type() != CV_16UC1 || map1.size() != map2.size())
        throw std::invalid_argument("BilinearRows needs cv::convertMaps' fixed-point maps");
    if (columns < 2 || rows < 2 || step < std::size_t(columns) * 4
        || (std::size_t(rows) - 1) * step + std::size_t(columns) * 4
            > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("BilinearRows: the source's size or step does not fit");
    m_offsets.resize(std::size_t(m_rows) * std::size_t(m_columns));
    m_weights.resize(m_offsets.size());
    std::size_t index = 0;
    for (int y = 0; y < m_rows; ++y) {
        const cv::Vec2s* points = map1.ptr<cv::Vec2s>(y);
        const std::uint16_t* fractions = map2.ptr<std::uint16_t>(y);
        for (int x = 0; x < m_columns; ++x, ++index) {
            int column = points[x][0];
            int row = points[x][1];
            int fx = fractions[x] & (kFractions - 1);
            int fy = (fractions[x] >> 5) & (kFractions - 1);
            if (column < 0 || row < 0 || column >= columns || row >= rows || (column == columns - 1 && fx)
                || (row == rows - 1 && fy))
                throw std::invalid_argument("BilinearRows: a point lies outside the source");
            // On the last column or row the pixel before it, with all of the
            // weight on its neighbour, keeps both pairs inside the source.
            if (column == columns - 1) {
                column -= 1;
                fx = kFractions;
            }
            if (row == rows - 1) {
                row -= 1;
                fy = kFractions;
            }
            m_offsets[index] = std::int32_t(std::size_t(row) * step + std::size_t(column) * 4);
            m_weights[index] = std::uint16_t(fy * kTableSide + fx);
        }
    }
}

void BilinearRows::sample(const std::uint8_t* source, int row, std::uint8_t* out) const
{
    const std::size_t first = std::size_t(row) * std::size_t(m_columns);
#if defined(__SSE2__)
    sampleRowAvx2(source, m_step, m_offsets.data() + first, m_weights.data() + first, out, m_columns);
#else
    const auto& table = weightTable();
    for (int i = 0; i < m_columns; ++i)
        samplePixel(source, m_step, m_offsets[first + i], table[m_weights[first + i]], out + 4 * i);
#endif
}

} // namespace imgproc
