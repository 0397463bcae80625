#pragma once

#include "tracking/qualitytrack/GraphImage.h"

#include <Eigen/Core>

#include <cstddef>

// The few fields of a graph image that the graph, the node selector and the
// matching strategy read, in the form their arithmetic wants.
namespace Core::Registration::QualityTrack::GraphOptimization::fields {

inline unsigned id(const GraphImage& image)
{
    return static_cast<unsigned>(image.getId());
}

inline Eigen::Vector2d offset(const GraphImage& image)
{
    return {image.getOffset().x, image.getOffset().y};
}

inline int tag(const GraphImage& image)
{
    return image.getTag();
}

inline std::int64_t timestamp(const GraphImage& image)
{
    return image.getTimestamp();
}

inline int featureCount(const GraphImage& image)
{
    return static_cast<int>(image.getFeatureCount());
}

// Pixel-to-frame linear part inverted: frame vectors to pixel vectors.
inline Eigen::Matrix2d inverseLinear(const GraphImage& image)
{
    const auto inverse = image.getInverseLinearTransform();
    Eigen::Matrix2d m;
    m << inverse.a00, inverse.a01, inverse.a10, inverse.a11;
    return m;
}

} // namespace Core::Registration::QualityTrack::GraphOptimization::fields
