#include "imgproc/detection/FASTCornerDetector.h"

#include <foundation/logging/BaseLogger.h>

#include <opencv2/core/mat.hpp>

#include <algorithm>
#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tracking {

using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::ImageWithTransform;

namespace {

constexpr const char* kTag = "./desk/match/FASTCornerDetector";
// Pixels closer than this to a border have no complete circle.
constexpr int kBorder = 3;
constexpr int kMinimumSide = 2 * kBorder + 1;
// Corner positions are kept as 16-bit values.
constexpr int kMaximumSide = std::numeric_limits<std::int16_t>::max();
// Half the side of the suppression window.
constexpr int kSuppressionRadius = 2;

// The Bresenham circle of radius 3, in cyclic order.
constexpr std::array<std::array<int, 2>, 16> kCircle = {{{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}, {3, -1},
    {2, -2}, {1, -3}, {0, -3}, {-1, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-3, 1}, {-2, 2}, {-1, 3}}};

} // namespace

std::pair<std::int32_t, std::int32_t> FASTCornerDetector::detect(
    const ImageWithTransform& gray, std::vector<PointFeature>& out, std::int16_t threshold)
{
    m_corners.clear();
    m_ringBrighter.clear();
    m_ringDarker.clear();

    const auto& image = gray.image();
    if (!image || image.width() == 0 || image.height() == 0)
        return {0, 0};
    if (image.depth() != IPL_DEPTH_8U || image.channels() != 1) {
        LoggerSingleton::instance().logError(kTag,
            "detect needs an 8-bit one-channel image, got depth %d with %d channels", image.depth(),
            image.channels());
        return {0, 0};
    }
    if (image.width() > kMaximumSide || image.height() > kMaximumSide) {
        LoggerSingleton::instance().logError(
            kTag, "detect cannot address a %d x %d image", image.width(), image.height());
        return {0, 0};
    }
    if (image.width() < kMinimumSide || image.height() < kMinimumSide)
        return {0, 0};

    // Above 255 no pixel can pass either comparison; OpenCV clamps the same way.
    const int t = std::clamp<int>(threshold, 0, 255);
    const cv::Mat pixels = image.mat();

    segmentTest(pixels, t);
    scoreCorners(pixels, t);
    suppressNonMaxima(pixels.cols, pixels.rows);
    split();
    emitFeatures(gray, out);

    return {static_cast<std::int32_t>(m_corners.size()),
        static_cast<std::int32_t>(m_ringBrighter.size() + m_ringDarker.size())};
}

namespace {

std::array<std::ptrdiff_t, 16> ringOffsets(std::ptrdiff_t step)
{
    std::array<std::ptrdiff_t, 16> offsets{};
    for (std::size_t k = 0; k < kCircle.size(); ++k)
        offsets[k] = kCircle[k][1] * step + kCircle[k][0];
    return offsets;
}

// Whether nine ring pixels in a row (cyclically) are all brighter than
// c + t, or all darker than c - t.
bool passesSegmentTest(const std::uint8_t* centre, const std::array<std::ptrdiff_t, 16>& offsets, int t)
{
    const int c = *centre;
    int brighter = 0;
    int darker = 0;
    for (std::size_t k = 0; k < offsets.size() + 8; ++k) {
        const int p = centre[offsets[k % offsets.size()]];
        brighter = p > c + t ? brighter + 1 : 0;
        darker = p < c - t ? darker + 1 : 0;
        if (brighter >= 9 || darker >= 9)
            return true;
    }
    return false;
}

} // namespace

void FASTCornerDetector::segmentTest(const cv::Mat& image, int threshold)
{
    // The strict 9-of-16 test over every pixel three from each border, row by
    // row and left to right. Written here rather than taken from OpenCV,
    // whose detector allocates its work rows on every call.
    const auto step = static_cast<std::ptrdiff_t>(image.step[0]);
    const std::array<std::ptrdiff_t, 16> offsets = ringOffsets(step);
    const int last = image.cols - kBorder; // one past the last column tested
    for (int y = kBorder; y < image.rows - kBorder; ++y) {
        const std::uint8_t* row = image.ptr<std::uint8_t>(y);
        int x = kBorder;
#if defined(__SSE2__)
        // Sixteen pixels at a time, compared as signed bytes (offset by 128).
        // Saturated sums and differences are exact bounds here: no pixel lies
        // beyond 0..255, so a bound clamped there is passed by none, as the
        // unclamped one. Nine ring pixels in a row include two neighbouring
        // compass points (a quarter turn apart): blocks where no pixel
        // passes at two of them are done.
        const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
        const __m128i offset = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i zero = _mm_setzero_si128();
        const __m128i eight = _mm_set1_epi8(8);
        for (; x + 16 <= last; x += 16) {
            const std::uint8_t* centre = row + x;
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
            const __m128i high = _mm_xor_si128(_mm_adds_epu8(c, t), offset);
            const __m128i low = _mm_xor_si128(_mm_subs_epu8(c, t), offset);
            const auto ring = [&](std::size_t k) {
                return _mm_xor_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + offsets[k])), offset);
            };
            // Compass point pairs, all ones where both pass.
            const __m128i p0 = ring(0);
            const __m128i p4 = ring(4);
            const __m128i p8 = ring(8);
            const __m128i p12 = ring(12);
            const auto neighbours = [](__m128i m0, __m128i m4, __m128i m8, __m128i m12) {
                return _mm_or_si128(_mm_or_si128(_mm_and_si128(m0, m4), _mm_and_si128(m4, m8)),
                    _mm_or_si128(_mm_and_si128(m8, m12), _mm_and_si128(m12, m0)));
            };
            const __m128i bright = neighbours(_mm_cmpgt_epi8(p0, high), _mm_cmpgt_epi8(p4, high),
                _mm_cmpgt_epi8(p8, high), _mm_cmpgt_epi8(p12, high));
            const __m128i dark = neighbours(_mm_cmpgt_epi8(low, p0), _mm_cmpgt_epi8(low, p4),
                _mm_cmpgt_epi8(low, p8), _mm_cmpgt_epi8(low, p12));
            if (_mm_movemask_epi8(_mm_or_si128(bright, dark)) == 0)
                continue;
            // The longest cyclic run of passing ring pixels, per pixel: a
            // passing pixel adds one (subtracting its all-ones mask), another
            // ends the run.
            __m128i brightRun = zero;
            __m128i darkRun = zero;
            __m128i longest = zero;
            for (std::size_t k = 0; k < 16 + 8; ++k) {
                const __m128i p = ring(k % 16);
                const __m128i brighter = _mm_cmpgt_epi8(p, high);
                const __m128i darker = _mm_cmpgt_epi8(low, p);
                brightRun = _mm_and_si128(_mm_sub_epi8(brightRun, brighter), brighter);
                darkRun = _mm_and_si128(_mm_sub_epi8(darkRun, darker), darker);
                longest = _mm_max_epu8(longest, _mm_max_epu8(brightRun, darkRun));
            }
            auto corners = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(longest, eight)));
            while (corners != 0) {
                const int lane = __builtin_ctz(corners);
                corners &= corners - 1;
                m_corners.push_back({static_cast<std::int16_t>(x + lane), static_cast<std::int16_t>(y)});
            }
        }
#endif
        for (; x < last; ++x)
            if (passesSegmentTest(row + x, offsets, threshold))
                m_corners.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
}

void FASTCornerDetector::scoreCorners(const cv::Mat& image, int threshold)
{
    const std::array<std::ptrdiff_t, 16> offsets = ringOffsets(static_cast<std::ptrdiff_t>(image.step[0]));

    m_scores.resize(m_corners.size());
    m_brighterRing.resize(m_corners.size());
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        const std::uint8_t* centre = image.ptr<std::uint8_t>(m_corners[i].y) + m_corners[i].x;
        const int c = *centre;
        int brightSum = 0;
        int darkSum = 0;
#if defined(__SSE2__)
        // The sixteen ring pixels side by side, without a branch per pixel:
        // saturated differences give the excess over each bound (no pixel
        // passes a bound beyond 0..255) and the difference to the centre,
        // which are summed where the bound is passed.
        alignas(16) std::uint8_t ring[16];
        for (std::size_t k = 0; k < offsets.size(); ++k)
            ring[k] = centre[offsets[k]];
        const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(ring));
        const __m128i zero = _mm_setzero_si128();
        const __m128i centreValue = _mm_set1_epi8(static_cast<char>(c));
        const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
        const __m128i brighter
            = _mm_cmpeq_epi8(_mm_subs_epu8(p, _mm_adds_epu8(centreValue, t)), zero); // not brighter
        const __m128i darker = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_subs_epu8(centreValue, t), p), zero);
        const __m128i bright = _mm_sad_epu8(_mm_andnot_si128(brighter, _mm_subs_epu8(p, centreValue)), zero);
        const __m128i dark = _mm_sad_epu8(_mm_andnot_si128(darker, _mm_subs_epu8(centreValue, p)), zero);
        brightSum = _mm_cvtsi128_si32(bright) + _mm_extract_epi16(bright, 4);
        darkSum = _mm_cvtsi128_si32(dark) + _mm_extract_epi16(dark, 4);
#else
        for (const auto offset : offsets) {
            const int p = centre[offset];
            if (p > c + threshold)
                brightSum += p - c;
            else if (p < c - threshold)
                darkSum += c - p;
        }
#endif
        m_scores[i] = static_cast<std::int16_t>(std::max(brightSum, darkSum));
        m_brighterRing[i] = brightSum > darkSum ? 1 : 0;
    }
}

void FASTCornerDetector::suppressNonMaxima(int width, int height)
{
    const std::size_t count = m_corners.size();
    m_keep.assign(count, 1);
    // Every corner's score at its pixel (0 where there is none: a corner's
    // score is at least 9), so that a corner's window is read as five short
    // rows. Eight cells of slack let a row's vector read run past the last
    // pixel; the map is cleared again where it was written.
    const std::size_t cells = std::size_t(width) * std::size_t(height) + 8;
    if (m_scoreMap.size() != cells)
        m_scoreMap.assign(cells, 0);
    const auto at = [width](const Corner& corner) {
        return std::size_t(corner.y) * std::size_t(width) + std::size_t(corner.x);
    };
    for (std::size_t i = 0; i < count; ++i)
        m_scoreMap[at(m_corners[i])] = m_scores[i];

    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t score = m_scores[i];
        // The window's upper-left cell; corners lie three from every border.
        const std::int16_t* corner = m_scoreMap.data() + at(m_corners[i])
            - kSuppressionRadius * std::ptrdiff_t(width) - kSuppressionRadius;
        bool dominated = false;
#if defined(__SSE2__)
        // A stronger corner anywhere in the window, or an equal one earlier
        // in raster order: in the rows above, or left of the centre in its row.
        const __m128i value = _mm_set1_epi16(score);
        constexpr int kWindowLanes = 0x3ff; // five 16-bit lanes of the byte mask
        constexpr int kLeftLanes = 0xf; // the two lanes left of the centre
        int found = 0;
        for (int row = 0; row < 2 * kSuppressionRadius + 1; ++row) {
            const __m128i cells
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + row * std::ptrdiff_t(width)));
            const int stronger = _mm_movemask_epi8(_mm_cmpgt_epi16(cells, value)) & kWindowLanes;
            const int equal = _mm_movemask_epi8(_mm_cmpeq_epi16(cells, value));
            const int earlierLanes = row < kSuppressionRadius ? kWindowLanes
                : row == kSuppressionRadius                   ? kLeftLanes
                                                              : 0;
            found |= stronger | (equal & earlierLanes);
        }
        dominated = found != 0;
#else
        for (int row = 0; row < 2 * kSuppressionRadius + 1 && !dominated; ++row)
            for (int column = 0; column < 2 * kSuppressionRadius + 1; ++column) {
                const std::int16_t other = corner[row * std::ptrdiff_t(width) + column];
                const bool earlier
                    = row < kSuppressionRadius || (row == kSuppressionRadius && column < kSuppressionRadius);
                if (other > score || (other == score && earlier))
                    dominated = true;
            }
#endif
        m_keep[i] = dominated ? 0 : 1;
    }
    for (const Corner& corner : m_corners)
        m_scoreMap[at(corner)] = 0;
}

void FASTCornerDetector::split()
{
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        if (!m_keep[i])
            continue;
        const ScoredCorner corner{m_corners[i].x, m_corners[i].y, m_scores[i]};
        (m_brighterRing[i] ? m_ringBrighter : m_ringDarker).push_back(corner);
    }
}

void FASTCornerDetector::emitFeatures(const ImageWithTransform& gray, std::vector<PointFeature>& out) const
{
    const auto& transform = gray.transform();
    out.reserve(out.size() + m_ringBrighter.size() + m_ringDarker.size());
    const auto append = [&](const ScoredCorner& corner, bool polarity) {
        PointFeature feature;
        feature.px = corner.x;
        feature.py = corner.y;
        // Only scale and translation: frames are never sheared or turned here.
        feature.x = corner.x * transform.a00 + transform.tx;
        feature.y = corner.y * transform.a11 + transform.ty;
        feature.score = corner.score;
        feature.polarity = polarity;
        out.push_back(feature);
    };

    // Merge by row; within a row the darker-ring group goes first.
    auto bright = m_ringBrighter.begin();
    auto dark = m_ringDarker.begin();
    while (bright != m_ringBrighter.end()) {
        if (dark == m_ringDarker.end() || bright->y < dark->y)
            append(*bright++, false);
        else
            append(*dark++, true);
    }
    for (; dark != m_ringDarker.end(); ++dark)
        append(*dark, true);
}

} // namespace tracking
