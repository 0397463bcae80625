#pragma once

#include "imgproc/frames/PointFeature.h"

#include <foundation/frame/ImageWithTransform.h>

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace tracking {

// FAST-9 corners of an 8-bit gray image: the segment test (9 contiguous of
// the 16 pixels on the radius-3 circle all brighter than centre + t or all
// darker than centre - t, both strict), a score per corner, and a 5 x 5
// non-maximum suppression in which equal scores go to the corner that comes
// first in raster order.
//
// Score: over all 16 circle pixels, bright sum = sum of (p - c) where
// p > c + t, dark sum = sum of (c - p) where p < c - t; the score is the
// larger sum (0 to 4080). A feature's polarity is false when the bright sum
// is strictly larger (the ring is brighter than the centre), true otherwise.
//
// The features come out ordered by pixel row; within a row the darker-ring
// features come first, then the brighter-ring ones, each group left to right.
// The detector keeps its work lists between calls so that, once warmed up, a
// frame costs no allocation of its own. Not thread-safe: one detector per
// pipeline thread.
class FASTCornerDetector {
public:
    struct Corner {
        std::int16_t x;
        std::int16_t y;
    };
    struct ScoredCorner {
        std::int16_t x;
        std::int16_t y;
        std::int16_t score;
    };

    // Appends the surviving corners of gray (8-bit, one channel; rows at the
    // image's own stride) to out, each with frame coordinates x = px * a00 + tx,
    // y = py * a11 + ty from the image's transform. Only pixels at least 3 from
    // every border are tested. A negative threshold counts as 0.
    // Returns {segment-test corners before suppression, features appended}.
    // An empty image, or one smaller than 7 x 7, gives {0, 0}; an image of
    // another pixel format logs an error and gives {0, 0}.
    std::pair<std::int32_t, std::int32_t> detect(const Utilities::Types::Basic::ImageWithTransform& gray,
        std::vector<Core::CoreTypes::PointFeature>& out, std::int16_t threshold);

    // The work lists of the last call.
    const std::vector<Corner>& corners() const { return m_corners; }
    const std::vector<ScoredCorner>& ringBrighter() const { return m_ringBrighter; }
    const std::vector<ScoredCorner>& ringDarker() const { return m_ringDarker; }

private:
    void segmentTest(const cv::Mat& image, int threshold);
    void scoreCorners(const cv::Mat& image, int threshold);
    void suppressNonMaxima(int width, int height);
    void split();
    void emitFeatures(const Utilities::Types::Basic::ImageWithTransform& gray,
        std::vector<Core::CoreTypes::PointFeature>& out) const;

    std::vector<Corner> m_corners;
    std::vector<ScoredCorner> m_ringBrighter;
    std::vector<ScoredCorner> m_ringDarker;

    // Scratch of one call, kept for its capacity.
    std::vector<std::int16_t> m_scores;
    std::vector<std::uint8_t> m_brighterRing; // 1 when the bright sum is strictly larger
    std::vector<std::uint8_t> m_keep;
    std::vector<std::int16_t> m_scoreMap; // a score per pixel, 0 but while suppressing
};

} // namespace tracking
