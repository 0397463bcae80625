#pragma once

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core/mat.hpp>

namespace imgproc {

// Removes the camera's uneven shading from a frame with a per-pixel,
// per-channel linear correction out = slope * in + intercept. The
// preprocessing pipeline calls apply once per frame on the scan-loop thread;
// the GPU undistorter takes the two tables and applies the same correction in
// its shader.
class ColorBalancerAbstract {
public:
    virtual ~ColorBalancerAbstract() = default;

    // Corrects the source's region of interest (the whole image without one)
    // into the destination's; both may be the same image. Source, tables and
    // destination must have the same channel count and region size, otherwise
    // OpenCV's exception leaves the call.
    virtual void apply(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination)
        = 0;

    // Matrix headers that share the tables' data (32-bit float, one or four
    // channels); empty where there is no correction. After apply they cover
    // the region of interest of the last source.
    virtual cv::Mat slope() const = 0;
    virtual cv::Mat intercept() const = 0;

protected:
    ColorBalancerAbstract() = default;
    ColorBalancerAbstract(const ColorBalancerAbstract&) = default;
    ColorBalancerAbstract& operator=(const ColorBalancerAbstract&) = default;
};

} // namespace imgproc
