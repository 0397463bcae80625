#pragma once

#include "preproc/undis/RollingShutterExtensionAbstract.h"

#include <foundation/frame/SharedIplImage.h>

#include <cstdint>
#include <memory>

namespace imgproc {

// A rectangle of the device image given by two corners; x1 and y1 are
// exclusive.
struct ImageRegion {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;

    std::int32_t width() const { return x1 - x0; }
    std::int32_t height() const { return y1 - y0; }
    bool operator==(const ImageRegion& other) const
    {
        return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
    }
    bool operator!=(const ImageRegion& other) const { return !(*this == other); }
};

// Removes lens distortion and sensor tilt from a frame that the pipeline has
// already turned into the working orientation. Implementations run on the CPU
// or on the GPU; the pipeline drives them only through this interface.
class UndistorterAbstract {
public:
    virtual ~UndistorterAbstract() = default;

    // Both images are allocated by the caller.
    virtual void undistort(
        const Utilities::Types::Basic::SharedIplImage& in, const Utilities::Types::Basic::SharedIplImage& out)
        = 0;
    // As undistort(), and where this undistorter makes it in the same pass,
    // while the rows are at hand, gray receives the output's gray image
    // (8 bits, out's size, from four-channel BGRA): true then. False, with
    // gray untouched, from undistorters that do not.
    virtual bool undistortWithGray(const Utilities::Types::Basic::SharedIplImage& in,
        const Utilities::Types::Basic::SharedIplImage& out,
        const Utilities::Types::Basic::SharedIplImage& gray)
    {
        (void)gray;
        undistort(in, out);
        return false;
    }
    // Given the region of the device image the output is to show, the region
    // of the device image this undistorter reads as its input.
    virtual ImageRegion outputRegion(const ImageRegion& region) const = 0;
    // Empty when the undistorter cannot correct rolling-shutter skew.
    virtual std::shared_ptr<RollingShutterExtensionAbstract> rollingShutterExtension() = 0;
    // Frees graphics resources, in the thread that owns their context.
    virtual void releaseGl() = 0;
    // True when undistort() takes the device image's input region as it
    // comes and turns it into the working orientation itself, in the same
    // pass; the pipeline then hands it the region instead of turning it.
    virtual bool turnsInput() const { return false; }
};

} // namespace imgproc
