#pragma once

#include "scannersim/SweepPath.h"

#include <opencv2/core.hpp>

namespace scannersim {

// The simulated scanner's geometry, for checking a scan against what the
// simulator drew.
//
// Metres of page under one camera pixel. The simulated scanner's calibration
// record states this pixel size, its renderer draws at it, and the page
// picture has one pixel per camera pixel (kPageDotsPerInch).
constexpr double kMetresPerCameraPixel = 0.0254 / 330;
constexpr int kPageDotsPerInch = 330;

// Conventions.
//
// Page: the page picture, x to the right along its columns, y down along its
// rows, in page pixels; the centre of pixel (column i, row j) is the point
// (i, j). Row 0 is the top of the page as printed.
//
// Frame and view: the wireless scanner delivers frames whose transpose is
// the camera's view of the page; the engine transposes every frame back.
// So the view of a delivered W x H frame is H wide and W tall, and view
// pixel (u, v) is frame pixel (column v, row u). The engine's camera frame
// (the pixel grid of its preprocessed images, and the axes its motion
// sensor reports in) has the view's axes. The engine cuts its clip offsets
// (left, top, right, bottom of the delivered frame) off: pixel (i, j) of
// its preprocessed image is view pixel (i + top offset, j + left offset),
// and that image's frame transform tells where the pixel is in camera
// frame metres.
//
// Pose (PagePose): where the view is on the page. View pixel (u, v) shows
// page point (x, y) + k R(phi) (u - w / 2, v - h / 2), w x h being the
// view's size, k the page pixels per camera pixel (pagePixelsPerCameraPixel,
// 1 for a page at kPageDotsPerInch) and R(phi) = [cos -sin; sin cos]: so
// (x, y) is where the view's centre is, and a positive phi turns the
// view's x axis towards the page's y axis, which is clockwise as the page is
// seen with y down. An engine pose (x, y, phi) in the same form maps camera
// frame metres to scan metres: its phi differs from the true one by one
// constant for the whole scan, and its translations, divided by
// kMetresPerCameraPixel, match the page's after that one turn and a shift.
// To compare, map the same view point (say the centre) through both.
//
// Frame numbers: the simulator numbers the frames it sends from 0 (the
// number in each frame's side data); the simulated scanner of the tools
// also stamps it into the frame's top rows (readFrameStamp on the decoded
// frame), which the engine's clip offsets cut away before tracking and
// blending. The engine counts the frames it decodes on its own.

// The affine map from view pixels to page pixels for a pose and a view of
// this size (the pose's formula above).
cv::Matx23d viewToPage(const PagePose& pose, cv::Size viewSize, double pagePixelsPerCameraPixel = 1.0);

// Page pixels per camera pixel for a page drawn at this resolution.
inline double pagePixelsPerCameraPixel(double pageDotsPerInch)
{
    return pageDotsPerInch * kMetresPerCameraPixel / 0.0254;
}

// The view's size for a delivered frame of this size (and the frame's for a
// view: the transpose works both ways).
inline cv::Size viewSizeOfFrame(cv::Size frame)
{
    return {frame.height, frame.width};
}

} // namespace scannersim
