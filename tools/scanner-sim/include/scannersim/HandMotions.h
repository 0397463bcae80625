#pragma once

#include "scannersim/SweepPath.h"

#include <opencv2/core.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scannersim {

// How the hand moves over a page: the movements the tools scan a page with.
enum class MotionKind {
    WholeSweep, // the simulator's sweep over the whole page, down and back up
    WobblySerpentine, // rows back and forth down the page with a strong wobble of the hand
    DoubleSpeed, // the whole sweep at twice the speed
    HandPath, // straight strokes with sharp turns that come back over what was seen
};
const std::vector<MotionKind>& allMotionKinds();
std::string motionKindName(MotionKind kind); // "whole", "serpentine", "fast", "hand"
std::optional<MotionKind> motionKindNamed(const std::string& name);

// The movement over a page of this size in page pixels, the camera covering
// `pagePixelsPerCameraPixel` page pixels per camera pixel; `seconds` > 0
// cuts it short (it rests from then on).
std::unique_ptr<SweepPath> handMotion(
    MotionKind kind, cv::Size page, double seconds = 0.0, double pagePixelsPerCameraPixel = 1.0);

} // namespace scannersim
