#pragma once

#include "preproc/balance/ColorBalancerAbstract.h"

#include <memory>

namespace imgproc {

// The pass-through used when no shading correction is wanted.
class ColorBalancerNull : public ColorBalancerAbstract {
public:
    // Copies the source's region of interest into the destination's when
    // both hold an image; nothing otherwise (also not when they are the same).
    void apply(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination) override;
    // Empty matrices: there are no tables.
    cv::Mat slope() const override { return cv::Mat(); }
    cv::Mat intercept() const override { return cv::Mat(); }
};

std::shared_ptr<ColorBalancerAbstract> createColorBalancerNull();

} // namespace imgproc
