#pragma once

#include "preproc/undis/UndistorterAbstract.h"

namespace imgproc {

// Passes frames through unchanged: for set-ups without a lens model and for
// tests of the stages around the undistorter.
class UndistorterNull : public UndistorterAbstract {
public:
    // A plain copy; both images must have the same size, depth and channel
    // count, else OpenCV's exception leaves the call.
    void undistort(const Utilities::Types::Basic::SharedIplImage& in,
        const Utilities::Types::Basic::SharedIplImage& out) override;
    ImageRegion outputRegion(const ImageRegion& region) const override { return region; }
    std::shared_ptr<RollingShutterExtensionAbstract> rollingShutterExtension() override { return {}; }
    void releaseGl() override { }
};

} // namespace imgproc
