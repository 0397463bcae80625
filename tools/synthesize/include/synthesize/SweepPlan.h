#pragma once

#include <device/record/RecordingFolder.h>

#include <foundation/pose/Pose.h>

#include <scannersim/PageTruth.h>

#include <opencv2/core.hpp>

#include <vector>

namespace synthesize {

// Where a synthesised sweep starts and how it moves, in the synthesizer's
// terms: the initial pose of its motion description and one relative motion
// per frame (the first one zero, so that frame 0 shows the start).
struct SweepPlan {
    // Metres and radians, as "initialPose.x", "initialPose.y", "initialPose.phi".
    double initialX = 0.0;
    double initialY = 0.0;
    double initialPhi = 0.0;
    Hal::CovPoseList motions;
    // The absolute pose of every frame that the motions compose to.
    std::vector<Utilities::Types::Basic::pose2> truePoses;
};

// A hand's sweep over the page: rows back and forth, each a little lower,
// at a steady speed with a slight wobble, the frame kept on the page.
struct SweepSettings {
    cv::Size pageSize; // content pixels
    int resolution = scannersim::kPageDotsPerInch; // content dots per inch
    cv::Size frameSize{750, 290};
    double pixelSize = scannersim::kMetresPerCameraPixel; // metres per frame pixel
    double speed = 0.1; // metres per second
    double frameRate = 30.0;
    double wobble = 0.03; // radians
    double wobblePeriod = 1.7; // seconds
    // 0: one pass down the page.
    int frames = 150;
};

SweepPlan planSerpentineSweep(const SweepSettings& settings);
// The scanner simulator's sweep over the whole page (rows down the page and
// back up between them, reaching the page's edges), the frame being the
// camera's picture; `frames` 0 takes the whole sweep.
SweepPlan planWholePageSweep(const SweepSettings& settings);

// The frame's view of the page for a plan: the page position of the frame's
// centre pixel and the frame's turn, for frame k of `plan`.
struct PageView {
    cv::Point2d centre;
    double angle = 0.0;
};
PageView viewOf(const SweepPlan& plan, std::size_t frame, const SweepSettings& settings);

// Covariance given to each planned motion: the spread of the mouse noise.
Utilities::Types::Basic::CovMatrix3 plannedMotionCovariance();

} // namespace synthesize
