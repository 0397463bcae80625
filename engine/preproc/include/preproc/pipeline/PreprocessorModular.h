#pragma once

#include "preproc/balance/ColorBalancerAbstract.h"
#include "preproc/pipeline/GammaEnhancerAbstract.h"
#include "preproc/pipeline/PreprocessorAbstract.h"
#include "preproc/pipeline/ThresholdControllerAbstract.h"
#include "preproc/undis/UndistorterAbstract.h"

#include <foundation/pose/Pose.h>
#include <imgproc/detection/FASTCornerDetector.h>

#include <cstdint>
#include <memory>

namespace pipeline {

// The working preprocessor, assembled from its stages. Per frame:
//   1. the input region the undistorter needs becomes the input's region of
//      interest (and stays set: the pixels are the caller's);
//   2. the colour balancer corrects that region in place;
//   3. the region is turned into the working orientation (a transposing
//      rotation code) into a working image allocated once;
//   4. a rolling-shutter extension of the undistorter, if any, gets the
//      motion rate since the previous frame;
//   5. the undistorter writes the output image, placed in the scan frame by
//      the frame transform, and undistortedImageSignal is emitted with it;
//   6. a gray copy is made (of a four-channel frame by the undistorter in its
//      own pass where it can, before the signal, whose slots only look),
//      corners are detected under the threshold
//      controller (up to three passes) and thinned to the reference count;
//   7. the gamma enhancer, if any and enabled, works on the output image.
// Output and gray images come from the image pool. One thread; no locks.
class PreprocessorModular : public PreprocessorAbstract {
public:
    static constexpr std::int32_t kMaxDetectionPasses = 3;
    static constexpr std::int32_t kFeatureCountTolerance = 40;

    // cropRegion: the part of the device image the output shows; depth and
    // channels: the working images' IplImage depth and channel count;
    // frameTransform: pixel of the cropped, rotated frame to scan frame;
    // rotationCode: imgproc::ERotationCode, one of the transposing codes
    // 0, 1, 3, 4. The colour balancer, undistorter and threshold controller
    // are required (std::runtime_error otherwise); without a gamma
    // enhancer nothing is enhanced, without a detector no features are found.
    PreprocessorModular(const imgproc::ImageRegion& cropRegion, int depth, int channels,
        const Utilities::Types::Basic::affine2& frameTransform, int rotationCode,
        std::shared_ptr<imgproc::ColorBalancerAbstract> colorBalancer,
        std::shared_ptr<GammaEnhancerAbstract> gammaEnhancer,
        std::shared_ptr<imgproc::UndistorterAbstract> undistorter,
        std::shared_ptr<ThresholdControllerAbstract> thresholdController,
        std::shared_ptr<tracking::FASTCornerDetector> featureDetector);

    // Throws cv::Exception when the input has no image, is of another format
    // than the working images, or does not contain the input region; stage
    // exceptions pass through.
    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    void reset() override;
    void setGammaEnhancementEnabled(bool enabled) override { m_gammaEnhancementEnabled = enabled; }
    void releaseGlResources() override;

    const imgproc::ImageRegion& cropRegion() const { return m_cropRegion; }
    const imgproc::ImageRegion& inputRegion() const { return m_inputRegion; }

private:
    void checkInput(const Utilities::Types::Basic::SharedIplImage& input) const;
    void passMotion(const Utilities::PoseImage& frame);
    // The frame's gray image; with four channels in gray, which the
    // undistorter has filled already when grayMade.
    Utilities::Types::Basic::ImageWithTransform makeGray(
        const Utilities::Types::Basic::ImageWithTransform& frame,
        const Utilities::Types::Basic::SharedIplImage& gray, bool grayMade) const;
    void detectFeatures(
        const Utilities::Types::Basic::ImageWithTransform& gray, Core::CoreTypes::PointFeatureList& features);

    imgproc::ImageRegion m_cropRegion;
    imgproc::ImageRegion m_inputRegion;
    std::int32_t m_depth;
    std::int32_t m_channels;
    Utilities::Types::Basic::affine2 m_frameTransform;
    std::int32_t m_rotationCode;
    Utilities::Types::Basic::SharedIplImage m_rotatedImage;
    std::uint64_t m_lastTimestamp = 0;
    std::shared_ptr<ThresholdControllerAbstract> m_thresholdController;
    std::shared_ptr<imgproc::ColorBalancerAbstract> m_colorBalancer;
    std::shared_ptr<GammaEnhancerAbstract> m_gammaEnhancer;
    std::shared_ptr<imgproc::UndistorterAbstract> m_undistorter;
    std::shared_ptr<tracking::FASTCornerDetector> m_featureDetector;
    std::int32_t m_maxDetectionPasses = kMaxDetectionPasses;
    std::int32_t m_featureCountTolerance = kFeatureCountTolerance;
    bool m_gammaEnhancementEnabled = true;
};

std::shared_ptr<PreprocessorAbstract> createPreprocessorModular(const imgproc::ImageRegion& cropRegion,
    int depth, int channels, const Utilities::Types::Basic::affine2& frameTransform, int rotationCode,
    std::shared_ptr<imgproc::ColorBalancerAbstract> colorBalancer,
    std::shared_ptr<GammaEnhancerAbstract> gammaEnhancer,
    std::shared_ptr<imgproc::UndistorterAbstract> undistorter,
    std::shared_ptr<ThresholdControllerAbstract> thresholdController,
    std::shared_ptr<tracking::FASTCornerDetector> featureDetector);

} // namespace pipeline
