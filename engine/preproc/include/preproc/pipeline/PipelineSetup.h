#pragma once

#include "preproc/undis/UndistorterAbstract.h"

#include <device/hal/MouseModel.h>
#include <device/hwdata/ColorParams.h>
#include <device/hwdata/RoiParams.h>
#include <foundation/pose/Pose.h>

namespace pipeline {

// How the engine derives the modular preprocessor's geometry from a
// scanner's hardware data.

// The sensor's region of interest shrunk by the colour calibration's clip
// offsets (left, top, right, bottom) to the rectangle with valid pixels, in
// the coordinates of the device image (which starts at the region's corner).
// Throws Utilities::Exceptions::BadUserDataException when the offsets are
// negative or leave nothing valid.
imgproc::ImageRegion cropRegionFromHardware(
    const Utilities::RoiParams& roi, const Utilities::ColorParams& colour);

// The centre of pixel (u, v) of the turned frame lies at s * (u + 1/2),
// s * (v + 1/2) in the camera frame, s being the pixel size: the frame's
// outer corner is its origin. Every consumer maps a frame pixel's index (its
// centre) through this transform and then through the frame's pose to the
// page, and draws the pixel over index - 1/2 to index + 1/2.
Utilities::Types::Basic::affine2 frameTransformForPixelSize(double pixelSize);

// The turn (imgproc::ERotationCode) that brings a scanner model's frames into
// scan orientation: quarter counter-clockwise for the thornel, transverse
// for the pellomar (and models 5 and 7), transpose for the vantor, quarter
// clockwise for the others.
int rotationCodeForMouseModel(int mouseModel);

} // namespace pipeline
