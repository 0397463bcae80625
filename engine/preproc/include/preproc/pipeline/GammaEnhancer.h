#pragma once

#include "preproc/pipeline/GammaEnhancerAbstract.h"

#include <memory>

namespace pipeline {

// The enhancer slot's placeholder: no enhancement is defined yet, so every
// call logs an error and leaves the image as it is. A configuration that
// enables it therefore logs one error per frame.
class GammaEnhancer : public GammaEnhancerAbstract {
public:
    // The gamma value is not used yet.
    explicit GammaEnhancer(float gamma);

    void enhance(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination) override;
    void enhanceInPlace(const Utilities::Types::Basic::SharedIplImage& image) override;
};

std::shared_ptr<GammaEnhancerAbstract> createGammaEnhancer();

} // namespace pipeline
