#pragma once

#include <cstdint>

namespace Core {

// What one scan holds after a preprocessed frame, as the scan loop gathers it
// from the blender, the frame and the active recorder; the memory check turns
// it into a byte estimate. Zeroed before each fill.
struct ScanStatistics {
    std::int32_t bakerFrameBytes = 0;
    std::int32_t liveFrameBytes = 0;
    // Gray feature image of the frame; 0 without one.
    std::int32_t grayImageBytes = 0;
    // Colour image of the frame; 0 unless a recorder is active.
    std::int32_t colourImageBytes = 0;
    std::int32_t bakerFrameCount = 0;
    std::int32_t textureFrameCount = 0;
    std::int32_t registeredFrames = 0;
    // Frames the active recorder holds; 0 without one.
    std::int32_t recordedFrames = 0;
    std::int32_t estimatedBakeBytes = 0;
};

} // namespace Core
