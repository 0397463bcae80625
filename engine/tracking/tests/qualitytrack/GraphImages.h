#pragma once

#include "tracking/qualitytrack/GraphImage.h"

#include <memory>

namespace qualitytrack_test {

using Core::Registration::QualityTrack::GraphOptimization::GraphImage;

// A graph image without pixels: what the pose graph reads of a frame.
inline GraphImage graphImage(int id, double offsetX = 0.0, double offsetY = 0.0, int tag = 0,
    std::int64_t timestamp = 0, int featureCount = 0)
{
    auto features = std::make_shared<GraphImage::FeatureList>(static_cast<std::size_t>(featureCount));
    return GraphImage(id, Utilities::Types::Basic::ImageWithTransform(), Utilities::Types::Basic::affine2{},
        timestamp, tag, offsetX, offsetY, features);
}

} // namespace qualitytrack_test
