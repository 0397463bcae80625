#pragma once

#include <cstdint>
#include <vector>

namespace scanquality {

// Where a frame's centre lies in a plane, in camera pixels, and how the frame
// is turned (radians, counter-clockwise).
struct FramePose {
    int id = 0; // the engine's frame number, or the simulator's
    double x = 0.0;
    double y = 0.0;
    double phi = 0.0;
    // The frame's capture time as the engine carries it (0 when unknown):
    // a replayed frame keeps the one it was recorded with.
    std::uint64_t timestamp = 0;
};

using FramePoses = std::vector<FramePose>;
using EnginePoses = FramePoses;

} // namespace scanquality
