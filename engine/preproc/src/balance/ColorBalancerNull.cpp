#include "preproc/balance/ColorBalancerNull.h"

#include <opencv2/core.hpp>

namespace imgproc {

void ColorBalancerNull::apply(const Utilities::Types::Basic::SharedIplImage& source,
    const Utilities::Types::Basic::SharedIplImage& destination)
{
    if (!source || !destination)
        return;
    const cv::Mat in = source.roiMat();
    cv::Mat out = destination.roiMat();
    if (in.data == out.data && in.step == out.step)
        return;
    // copyTo would quietly reallocate a header of another shape and leave the
    // destination's pixels untouched.
    CV_Assert(in.size() == out.size() && in.type() == out.type());
    in.copyTo(out);
}

std::shared_ptr<ColorBalancerAbstract> createColorBalancerNull()
{
    return std::make_shared<ColorBalancerNull>();
}

} // namespace imgproc
