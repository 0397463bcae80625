#include "tracking/match/AlignmentWorkspace.h"

#include "tracking/qualitytrack/GraphImage.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <foundation/util/CpuFeatures.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define QP_ALIGNMENT_AVX2 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

namespace {

cv::Mat grayView(const ImageWithTransform& image)
{
    const IplImage* ipl = image.get();
    if (!ipl || ipl->width <= 0 || ipl->height <= 0)
        throw std::runtime_error("computeAlignmentError: a gray image is missing");
    if (ipl->nChannels != 1 || ipl->depth != IPL_DEPTH_8U)
        throw std::runtime_error("computeAlignmentError: gray images must be 8-bit single-channel");
    return cv::cvarrToMat(ipl);
}

// The fixed-point grid of the library's bilinear affine warp: coordinates in
// 1/1024 pixel, rounded to 1/32 pixel for the interpolation table.
constexpr int kCoordinateBits = 10;
constexpr int kCoordinateScale = 1 << kCoordinateBits;
constexpr int kTableBits = 5;
constexpr int kTableSize = 1 << kTableBits;
constexpr int kRoundDelta = kCoordinateScale / kTableSize / 2;

// The first-image pixels that the second image can reach: the bounding box
// of the second image's outline, widened by the pixel the interpolation
// blends in at its border and one more for rounding, clipped to the first
// image. Empty when the map is not finite or the outline misses the image.
cv::Rect reachedRegion(const float m[6], const cv::Size& first, const cv::Size& second)
{
    const double corners[4][2] = {{-2.0, -2.0}, {second.width + 1.0, -2.0}, {-2.0, second.height + 1.0},
        {second.width + 1.0, second.height + 1.0}};
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const auto& corner : corners) {
        const double x = double(m[0]) * corner[0] + double(m[1]) * corner[1] + double(m[2]);
        const double y = double(m[3]) * corner[0] + double(m[4]) * corner[1] + double(m[5]);
        if (!std::isfinite(x) || !std::isfinite(y))
            return {};
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const double left = std::max(0.0, std::floor(minX) - 1.0);
    const double top = std::max(0.0, std::floor(minY) - 1.0);
    const double right = std::min(double(first.width), std::ceil(maxX) + 2.0);
    const double bottom = std::min(double(first.height), std::ceil(maxY) + 2.0);
    if (!(left < right && top < bottom))
        return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

// The library's bilinear table for 8-bit images holds, for the fractions fx
// and fy in 1/32 pixel, the weights (32 - fx)(32 - fy), fx(32 - fy),
// (32 - fx)fy and fx fy, times 32 in 1/32768; rounding the sum to 1/1024
// instead gives the same pixel.
constexpr int kWeightBits = 2 * kTableBits;
constexpr int kWeightHalf = 1 << (kWeightBits - 1);

// A source pixel's bilinear value from its four neighbours and the
// fractions of its position, in 1/32 pixel.
inline int interpolate(int p00, int p01, int p10, int p11, int fx, int fy)
{
    const int gx = kTableSize - fx;
    const int gy = kTableSize - fy;
    return ((p00 * gx + p01 * fx) * gy + (p10 * gx + p11 * fx) * fy + kWeightHalf) >> kWeightBits;
}

#if defined(__SSE2__)
// The sums over the pixels begin .. end of a row whose four neighbours all
// lie inside the source image, eight at a time: the same integer arithmetic
// as interpolate(), in 16-bit lanes, with the neighbours' pairs read as
// 16-bit words. Returns where it stopped; the rest is left to the caller.
int compareInside(const uchar* source, std::size_t step, int X0, int Y0, const int* adelta, const int* bdelta,
    const uchar* target, int begin, int end, std::int64_t& squares, std::int64_t& shared)
{
    constexpr int kShift = kCoordinateBits - kTableBits;
    const __m128i x0 = _mm_set1_epi32(X0);
    const __m128i y0 = _mm_set1_epi32(Y0);
    const __m128i fraction = _mm_set1_epi32(kTableSize - 1);
    const __m128i whole = _mm_set1_epi16(kTableSize);
    const __m128i lowByte = _mm_set1_epi16(0xff);
    const __m128i half = _mm_set1_epi32(kWeightHalf);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const auto load = [](const int* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // Lane sums stay below 2^31 over this many groups of eight pixels.
    constexpr int kGroups = 1 << 13;
    alignas(16) std::int32_t sx[8];
    alignas(16) std::int32_t sy[8];
    alignas(16) std::uint16_t top[8];
    alignas(16) std::uint16_t bottom[8];
    while (end - begin >= 8) {
        __m128i squareSums = zero;
        __m128i counts = zero;
        for (int group = 0; group < kGroups && end - begin >= 8; ++group, begin += 8) {
            const __m128i xa = _mm_srai_epi32(_mm_add_epi32(load(adelta + begin), x0), kShift);
            const __m128i xb = _mm_srai_epi32(_mm_add_epi32(load(adelta + begin + 4), x0), kShift);
            const __m128i ya = _mm_srai_epi32(_mm_add_epi32(load(bdelta + begin), y0), kShift);
            const __m128i yb = _mm_srai_epi32(_mm_add_epi32(load(bdelta + begin + 4), y0), kShift);
            _mm_store_si128(reinterpret_cast<__m128i*>(sx), _mm_srai_epi32(xa, kTableBits));
            _mm_store_si128(reinterpret_cast<__m128i*>(sx + 4), _mm_srai_epi32(xb, kTableBits));
            _mm_store_si128(reinterpret_cast<__m128i*>(sy), _mm_srai_epi32(ya, kTableBits));
            _mm_store_si128(reinterpret_cast<__m128i*>(sy + 4), _mm_srai_epi32(yb, kTableBits));
            for (int k = 0; k < 8; ++k) {
                const uchar* p = source + std::size_t(sy[k]) * step + std::size_t(sx[k]);
                std::memcpy(&top[k], p, 2);
                std::memcpy(&bottom[k], p + step, 2);
            }
            const __m128i fx = _mm_packs_epi32(_mm_and_si128(xa, fraction), _mm_and_si128(xb, fraction));
            const __m128i fy = _mm_packs_epi32(_mm_and_si128(ya, fraction), _mm_and_si128(yb, fraction));
            const __m128i gx = _mm_sub_epi16(whole, fx);
            const __m128i gy = _mm_sub_epi16(whole, fy);
            const __m128i xWeightsLow = _mm_unpacklo_epi16(gx, fx);
            const __m128i xWeightsHigh = _mm_unpackhi_epi16(gx, fx);
            // Each row of neighbours: (left, right) . (gx, fx).
            const auto across = [&](const std::uint16_t* pairs, __m128i& low, __m128i& high) {
                const __m128i words = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs));
                const __m128i left = _mm_and_si128(words, lowByte);
                const __m128i right = _mm_srli_epi16(words, 8);
                low = _mm_madd_epi16(_mm_unpacklo_epi16(left, right), xWeightsLow);
                high = _mm_madd_epi16(_mm_unpackhi_epi16(left, right), xWeightsHigh);
            };
            __m128i topLow, topHigh, bottomLow, bottomHigh;
            across(top, topLow, topHigh);
            across(bottom, bottomLow, bottomHigh);
            // Then down: (top, bottom) . (gy, fy), rounded to whole gray levels.
            const __m128i tops = _mm_packs_epi32(topLow, topHigh);
            const __m128i bottoms = _mm_packs_epi32(bottomLow, bottomHigh);
            const __m128i valueLow = _mm_srai_epi32(
                _mm_add_epi32(
                    _mm_madd_epi16(_mm_unpacklo_epi16(tops, bottoms), _mm_unpacklo_epi16(gy, fy)), half),
                kWeightBits);
            const __m128i valueHigh = _mm_srai_epi32(
                _mm_add_epi32(
                    _mm_madd_epi16(_mm_unpackhi_epi16(tops, bottoms), _mm_unpackhi_epi16(gy, fy)), half),
                kWeightBits);
            const __m128i values = _mm_packs_epi32(valueLow, valueHigh);
            const __m128i targets
                = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(target + begin)), zero);
            const __m128i covered = _mm_cmpgt_epi16(values, zero);
            const __m128i differences = _mm_and_si128(_mm_sub_epi16(targets, values), covered);
            squareSums = _mm_add_epi32(squareSums, _mm_madd_epi16(differences, differences));
            counts = _mm_add_epi32(counts, _mm_madd_epi16(_mm_and_si128(covered, one), one));
        }
        alignas(16) std::int32_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), squareSums);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), counts);
        squares += std::int64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        shared += std::int64_t(lanes[4]) + lanes[5] + lanes[6] + lanes[7];
    }
    return begin;
}
#endif

#if defined(QP_ALIGNMENT_AVX2)
// The same sums as compareInside, eight pixels at a time in 32-bit lanes,
// the neighbours fetched by gathers: the top pair read as the low half of
// the word at the pixel, the bottom pair as the high half of the word two
// bytes before the pixel below, so that no read leaves the image. Offsets
// are 32-bit: the caller keeps images whose bytes they cannot all address.
__attribute__((target("avx2"))) int compareInsideAvx2(const uchar* source, std::size_t step, int X0, int Y0,
    const int* adelta, const int* bdelta, const uchar* target, int begin, int end, std::int64_t& squares,
    std::int64_t& shared)
{
    constexpr int kShift = kCoordinateBits - kTableBits;
    const __m256i x0 = _mm256_set1_epi32(X0);
    const __m256i y0 = _mm256_set1_epi32(Y0);
    const __m256i rowStep = _mm256_set1_epi32(int(step));
    const __m256i fraction = _mm256_set1_epi32(kTableSize - 1);
    const __m256i whole = _mm256_set1_epi32(kTableSize);
    const __m256i lowByte = _mm256_set1_epi32(0xff);
    const __m256i half = _mm256_set1_epi32(kWeightHalf);
    const __m256i zero = _mm256_setzero_si256();
    const int* top = reinterpret_cast<const int*>(source);
    const int* bottom = reinterpret_cast<const int*>(source + step - 2);
    const __m256i lanesInOrder = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i allLanes = _mm256_set1_epi32(-1);
    // A run of at least eight ends with a group that overlaps the one
    // before it, its lanes already counted left out.
    if (end - begin < 8)
        return begin;
    // Lane sums stay below 2^31 over this many groups of eight pixels.
    constexpr int kGroups = 1 << 13;
    while (begin < end) {
        __m256i squareSums = zero;
        __m256i counts = zero;
        for (int group = 0; group < kGroups && begin < end; ++group) {
            int at = begin;
            __m256i counted = allLanes;
            if (end - begin < 8) {
                at = end - 8;
                counted = _mm256_cmpgt_epi32(lanesInOrder, _mm256_set1_epi32(7 - (end - begin)));
                begin = end;
            } else {
                begin += 8;
            }
            const __m256i x = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(adelta + at)), x0),
                kShift);
            const __m256i y = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bdelta + at)), y0),
                kShift);
            const __m256i offsets
                = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(y, kTableBits), rowStep),
                    _mm256_srai_epi32(x, kTableBits));
            const __m256i upperWords = _mm256_i32gather_epi32(top, offsets, 1);
            const __m256i lowerWords = _mm256_i32gather_epi32(bottom, offsets, 1);
            const __m256i fx = _mm256_and_si256(x, fraction);
            const __m256i fy = _mm256_and_si256(y, fraction);
            const __m256i gx = _mm256_sub_epi32(whole, fx);
            const __m256i gy = _mm256_sub_epi32(whole, fy);
            const __m256i p00 = _mm256_and_si256(upperWords, lowByte);
            const __m256i p01 = _mm256_and_si256(_mm256_srli_epi32(upperWords, 8), lowByte);
            const __m256i p10 = _mm256_and_si256(_mm256_srli_epi32(lowerWords, 16), lowByte);
            const __m256i p11 = _mm256_srli_epi32(lowerWords, 24);
            const __m256i upper = _mm256_add_epi32(_mm256_mullo_epi32(p00, gx), _mm256_mullo_epi32(p01, fx));
            const __m256i lower = _mm256_add_epi32(_mm256_mullo_epi32(p10, gx), _mm256_mullo_epi32(p11, fx));
            const __m256i values = _mm256_srai_epi32(
                _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_mullo_epi32(upper, gy), _mm256_mullo_epi32(lower, fy)), half),
                kWeightBits);
            const __m256i targets
                = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(target + at)));
            const __m256i covered = _mm256_and_si256(_mm256_cmpgt_epi32(values, zero), counted);
            const __m256i differences = _mm256_and_si256(_mm256_sub_epi32(targets, values), covered);
            squareSums = _mm256_add_epi32(squareSums, _mm256_mullo_epi32(differences, differences));
            counts = _mm256_sub_epi32(counts, covered);
        }
        alignas(32) std::int32_t lanes[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), squareSums);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 8), counts);
        for (int k = 0; k < 8; ++k) {
            squares += lanes[k];
            shared += lanes[8 + k];
        }
    }
    return begin;
}

// Whether the gathers can run on this processor and address every byte of
// the image with 32-bit offsets.
bool avx2Offsets(const cv::Mat& image)
{
    return pb_utilities::cpuHasAvx2() && image.step[0] >= 2
        && double(image.step[0]) * image.rows < double(std::numeric_limits<int>::max());
}
#endif

// The sums over one row of first-image pixels, target[0 .. count); pixel i
// comes from the position (X0 + adelta[i], Y0 + bdelta[i]) of second, in
// 1/1024 pixel.
void compareRow(const cv::Mat& second, int X0, int Y0, const int* adelta, const int* bdelta,
    const uchar* target, int count, std::int64_t& squares, std::int64_t& shared)
{
    const int width = second.cols;
    const int height = second.rows;
    const std::size_t step = second.step[0];
    const uchar* source = second.data;
    constexpr int kShift = kCoordinateBits - kTableBits;
    const auto positionX = [&](int i) { return (X0 + adelta[i]) >> kShift; };
    const auto positionY = [&](int i) { return (Y0 + bdelta[i]) >> kShift; };
    // All four neighbours inside the image.
    const auto inside = [&](int i) {
        return unsigned(positionX(i) >> kTableBits) < unsigned(width - 1)
            && unsigned(positionY(i) >> kTableBits) < unsigned(height - 1);
    };
    // A pixel at or beyond the image's border: the neighbours outside are 0.
    const auto border = [&](int i) {
        const int X = positionX(i);
        const int Y = positionY(i);
        const int sx = X >> kTableBits;
        const int sy = Y >> kTableBits;
        // No neighbour inside: the value is 0 and the pixel is not shared.
        // Most border pixels are these, the region's margin.
        if (unsigned(sx + 1) > unsigned(width) || unsigned(sy + 1) > unsigned(height))
            return;
        const auto at = [&](int x, int y) -> int {
            return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height)
                ? source[std::size_t(y) * step + std::size_t(x)]
                : 0;
        };
        const int value = interpolate(at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1),
            X & (kTableSize - 1), Y & (kTableSize - 1));
        if (value > 0) {
            const int difference = int(target[i]) - value;
            squares += difference * difference;
            ++shared;
        }
    };
    // The positions move monotonically along the row, so the pixels with
    // all neighbours inside form one run between border pixels.
    int begin = 0;
    while (begin < count && !inside(begin))
        border(begin++);
    int end = count;
    while (end > begin && !inside(end - 1))
        border(--end);

#if defined(QP_ALIGNMENT_AVX2)
    if (avx2Offsets(second))
        begin = compareInsideAvx2(source, step, X0, Y0, adelta, bdelta, target, begin, end, squares, shared);
#endif
#if defined(__SSE2__)
    begin = compareInside(source, step, X0, Y0, adelta, bdelta, target, begin, end, squares, shared);
#endif
    // 32-bit sums over stretches short enough not to overflow them.
    constexpr int kStretch = 1 << 15;
    for (; begin < end; begin += kStretch) {
        const int stop = std::min(end, begin + kStretch);
        std::uint32_t stretchSquares = 0;
        std::uint32_t stretchShared = 0;
        for (int i = begin; i < stop; ++i) {
            const int X = positionX(i);
            const int Y = positionY(i);
            const uchar* p = source + std::size_t(Y >> kTableBits) * step + std::size_t(X >> kTableBits);
            const int value
                = interpolate(p[0], p[1], p[step], p[step + 1], X & (kTableSize - 1), Y & (kTableSize - 1));
            const int difference = int(target[i]) - value;
            const std::uint32_t covered = value > 0 ? 1U : 0U;
            stretchSquares += covered * std::uint32_t(difference * difference);
            stretchShared += covered;
        }
        squares += stretchSquares;
        shared += stretchShared;
    }
}

// Sums of the check over the first-image pixels of region: the second image
// resampled there as the library's bilinear affine warp of the whole image
// through m (second-image pixels to first-image pixels, 0 outside) gives it,
// pixel for pixel: the library's inverse of m, its fixed-point source
// positions from the whole image's pixel coordinates and its interpolation
// weights. Each pixel is compared as it is made; none is stored.
void compareRegion(AlignmentWorkspace& workspace, const cv::Mat& first, const cv::Mat& second,
    const float m[6], const cv::Rect& region, std::int64_t& squares, std::int64_t& shared)
{
    double M[6] = {m[0], m[1], m[2], m[3], m[4], m[5]};
    double D = M[0] * M[4] - M[1] * M[3];
    D = D != 0 ? 1. / D : 0;
    const double A11 = M[4] * D;
    const double A22 = M[0] * D;
    M[0] = A11;
    M[1] *= -D;
    M[3] *= -D;
    M[4] = A22;
    const double b1 = -M[0] * M[2] - M[1] * M[5];
    const double b2 = -M[3] * M[2] - M[4] * M[5];
    M[2] = b1;
    M[5] = b2;

    workspace.columnSteps.resize(std::size_t(region.width) * 2);
    int* adelta = workspace.columnSteps.data();
    int* bdelta = adelta + region.width;
    for (int i = 0; i < region.width; ++i) {
        const int x = region.x + i;
        adelta[i] = cv::saturate_cast<int>(M[0] * x * kCoordinateScale);
        bdelta[i] = cv::saturate_cast<int>(M[3] * x * kCoordinateScale);
    }

    for (int row = 0; row < region.height; ++row) {
        const int y = region.y + row;
        const int X0 = cv::saturate_cast<int>((M[1] * y + M[2]) * kCoordinateScale) + kRoundDelta;
        const int Y0 = cv::saturate_cast<int>((M[4] * y + M[5]) * kCoordinateScale) + kRoundDelta;
        compareRow(
            second, X0, Y0, adelta, bdelta, first.ptr<uchar>(y) + region.x, region.width, squares, shared);
    }
}

} // namespace

AlignmentError computeAlignmentError(AlignmentWorkspace& workspace, const ImageWithTransform& firstGray,
    const affine2& firstTransform, const ImageWithTransform& secondGray, const pose2& pose)
{
    const cv::Mat first = grayView(firstGray);
    const cv::Mat second = grayView(secondGray);

    // M = T^-1 o P o T with T the transform's scales and offsets: pixels of
    // the second image to pixels of the first.
    const double sx = firstTransform.a00;
    const double sy = firstTransform.a11;
    const double ox = firstTransform.tx;
    const double oy = firstTransform.ty;
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    const double offsetX = (c * ox - s * oy + pose.x - ox) / sx;
    const double offsetY = (s * ox + c * oy + pose.y - oy) / sy;
    const float m[6] = {float(c), float(-s), float(offsetX), float(s), float(c), float(offsetY)};

    // Only the pixels the second image reaches can be shared; the warp and
    // the sums run over those alone.
    std::int64_t squares = 0;
    std::int64_t shared = 0;
    const cv::Rect region = reachedRegion(m, first.size(), second.size());
    if (!region.empty())
        compareRegion(workspace, first, second, m, region, squares, shared);
    AlignmentError result;
    result.normaliser = std::sqrt(double(shared));
    result.error = shared > 0 ? std::sqrt(double(squares)) / result.normaliser
                              : std::numeric_limits<double>::infinity();
    return result;
}

AlignmentError computeAlignmentError(AlignmentWorkspace& workspace,
    const QualityTrack::GraphOptimization::GraphImage& first,
    const QualityTrack::GraphOptimization::GraphImage& second, const pose2& pose)
{
    return computeAlignmentError(
        workspace, first.getGrayImage(), first.getTransform(), second.getGrayImage(), pose);
}

} // namespace Core::Registration::Matching::FeatureBased
