#pragma once

#include "preproc/balance/ColorBalancerAbstract.h"
#include "preproc/pipeline/PreprocessorAbstract.h"

#include <cstdint>
#include <memory>

namespace pipeline {

// A stand-in for set-ups without undistortion or features: the colour
// balancer writes each frame into one buffer of the dummy's own, and the
// frames are numbered 0, 1, 2, ... (also as their time stamps) with pose
// label -1 and no features. Every frame it returns shares that one buffer,
// which the next call overwrites; reset does not restart the count.
class PreprocessorDummy : public PreprocessorAbstract {
public:
    // The buffer is height wide and width high, as a frame turned by a quarter.
    PreprocessorDummy(std::shared_ptr<imgproc::ColorBalancerAbstract> colorBalancer, int width, int height,
        int depth, int channels, double pixelScale);

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    void reset() override { }
    void setGammaEnhancementEnabled(bool) override { }

private:
    Utilities::Types::Basic::SharedIplImage m_image;
    std::shared_ptr<imgproc::ColorBalancerAbstract> m_colorBalancer;
    double m_pixelScale;
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_channels;
    std::int32_t m_depth;
    std::int32_t m_frameCounter = 0;
};

std::shared_ptr<PreprocessorAbstract> createPreprocessorDummy(
    std::shared_ptr<imgproc::ColorBalancerAbstract> colorBalancer, int width, int height, int depth,
    int channels, double pixelScale);

} // namespace pipeline
