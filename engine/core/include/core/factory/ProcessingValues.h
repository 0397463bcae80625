#pragma once

#include <preproc/undis/UndistorterAbstract.h>

#include <foundation/pose/Pose.h>

namespace Utilities {
class UserData;
}

namespace Core {

// Values the policies derive from the scanner's hardware data and the
// current Driver set.

// The device region less the clip offsets of the colour calibration.
imgproc::ImageRegion cropRegion(const Utilities::UserData& userData);
int usableWidth(const Utilities::UserData& userData);
int usableHeight(const Utilities::UserData& userData);
// Metres per pixel.
double pixelSize(const Utilities::UserData& userData);
// Pixel (x, y) to metres at the pixel's centre.
Utilities::Types::Basic::affine2 pixelTransform(const Utilities::UserData& userData);
// "featureSigmaInPixels" in metres.
double featureSigma(const Utilities::UserData& userData);
// The re-orientation code that turns the model's frames into the working
// orientation.
int orientationCode(int mouseModel);
// "nChannels" and "depth" of the current profile's Driver set.
int driverChannels();
int driverDepth();

} // namespace Core
