#pragma once

#include <foundation/frame/SharedIplImage.h>

namespace pipeline {

// Contrast enhancement of the frame image that is blended, run after feature
// detection so that it never changes the features.
class GammaEnhancerAbstract {
public:
    virtual ~GammaEnhancerAbstract() = default;

    // Enhances source into destination (images of the same format).
    virtual void enhance(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination)
        = 0;
    virtual void enhanceInPlace(const Utilities::Types::Basic::SharedIplImage& image) = 0;

protected:
    GammaEnhancerAbstract() = default;
    GammaEnhancerAbstract(const GammaEnhancerAbstract&) = default;
    GammaEnhancerAbstract& operator=(const GammaEnhancerAbstract&) = default;
};

} // namespace pipeline
