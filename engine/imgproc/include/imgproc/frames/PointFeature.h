#pragma once

#include <cstdint>

namespace Core::CoreTypes {

// One detected corner of a frame's gray image. A frame's features are a
// shared std::vector sorted by pixel row.
struct PointFeature {
    double x = 0.0; // frame position: px through the gray image's transform
    double y = 0.0;
    std::int32_t px = 0; // pixel column in the gray image
    std::int32_t py = 0; // pixel row
    std::int32_t score = 0; // corner score
    bool polarity = false; // false: the ring is predominantly brighter than the centre
};

} // namespace Core::CoreTypes
