#pragma once

#include <device/record/RecordingFolder.h>

#include <foundation/pose/Pose.h>

#include <scannersim/PageTruth.h>
#include <scannersim/SweepPath.h>

#include <device/hwdata/UserData.h>

#include <opencv2/core.hpp>

#include <vector>

namespace synthesize {

// Where a synthesised sweep starts and how it moves, in the synthesizer's
// terms: the initial pose of its motion description and one relative motion
// per frame (the first one zero, so that frame 0 shows the start).
//
// The frames are the simulated wireless scanner's (scannersim/CameraModel.h):
// the synthesizer renders a frame whose quarter turn clockwise is the
// camera's view of the page, and the recording holds that view's transpose,
// as the scanner delivers it. So a motion is the camera's, in the axes of
// its view, exactly as the scanner's motion sensor reports it.
struct SweepPlan {
    // Metres and radians, as "initialPose.x", "initialPose.y", "initialPose.phi".
    double initialX = 0.0;
    double initialY = 0.0;
    double initialPhi = 0.0;
    Hal::CovPoseList motions;
    // The absolute pose of every frame that the motions compose to, as the
    // synthesizer lists its true poses.
    std::vector<Utilities::Types::Basic::pose2> truePoses;
    // Where the camera's view of every frame is on the page (PageTruth.h,
    // one page pixel per frame pixel).
    std::vector<scannersim::PagePose> views;
    // The camera's motion to every frame from the one before in the
    // engine's camera frame (scannersim::cameraMotion), as the scanner's
    // motion sensor reports it; zero for the first frame. The synthesizer
    // turns its frames about another point, so its motions differ from
    // these wherever the hand turns.
    std::vector<Utilities::Types::Basic::pose2> cameraMotions;
};

// A hand's sweep over the page: rows back and forth, each a little lower,
// at a steady speed with a slight wobble, the frame kept on the page.
struct SweepSettings {
    cv::Size pageSize; // content pixels
    int resolution = scannersim::kPageDotsPerInch; // content dots per inch
    // The frame as the scanner delivers it (its window): the view is its
    // transpose.
    cv::Size frameSize{640, 320};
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
// back up between them, reaching the page's edges); `frames` 0 takes the
// whole sweep.
SweepPlan planWholePageSweep(const SweepSettings& settings);
// Any movement of the view over the page (page pixels), sampled at the
// frame rate: `frames` frames, or 0 for the path's whole duration.
SweepPlan planAlong(const scannersim::SweepPath& path, const SweepSettings& settings);

// The plan of motions given in the synthesizer's terms (a "cov_poses"
// file), from this initial pose: the views they take the synthesizer's frame
// to, and the camera's motions between them, which its sensor reports.
SweepPlan planFromMotions(double initialX, double initialY, double initialPhi,
    const Hal::CovPoseList& motions, const SweepSettings& settings);

// The view's size for the settings' frame size.
cv::Size viewSize(const SweepSettings& settings);
// The simulated wireless scanner's calibration with this window and pixel
// size: what the engine replays a synthesised recording with.
Utilities::UserData calibrationFor(const cv::Size& frameSize, double pixelSize);

// Covariance given to each planned motion: the spread of the mouse noise.
Utilities::Types::Basic::CovMatrix3 plannedMotionCovariance();

} // namespace synthesize
