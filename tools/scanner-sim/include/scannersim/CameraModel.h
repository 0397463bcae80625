#pragma once

#include "scannersim/SweepPath.h"

#include <device/hal/MouseModel.h>
#include <foundation/pose/Pose.h>

#include <opencv2/core.hpp>

namespace Utilities {
class UserData;
} // namespace Utilities

namespace scannersim {

// The simulated wireless scanner's frames and motion, as the engine takes
// them in: one model for every tool that makes frames of this scanner (the
// simulator streams them, the synthesiser records them), so that the engine
// treats both alike. PageTruth.h has the page and view conventions.

// The device model the frames are of: the engine transposes its frames back
// into the camera's view.
constexpr Utilities::EMouseModel kDeviceModel = Utilities::EMouseModel_vantor;

// The frame the device delivers for the camera's view of the page: its
// transpose (a W x H frame shows an H wide, W tall view).
void frameOfView(const cv::Mat& view, cv::Mat& frame);

// Where the view's centre lies in the engine's camera frame, in metres, for
// a calibration record (its window, pixel size and clip offsets): the
// engine cuts the clip offsets (left, top, right, bottom of the window) off
// its image and puts view pixel (u, v) at pixel size times
// (u + 1/2 - top + bottom, v + 1/2).
cv::Point2d cameraCentre(const Utilities::UserData& record);

// The camera's motion from one view to the next as the engine's motion
// sensor reports it: the pose of the second camera frame in the first, in
// metres and radians, with the view centre at `centre` in the camera frame
// (cameraCentre) and `metresPerPagePixel` metres of page per page pixel.
Utilities::Types::Basic::pose2 cameraMotion(
    const PagePose& from, const PagePose& to, const cv::Point2d& centre, double metresPerPagePixel);

} // namespace scannersim
