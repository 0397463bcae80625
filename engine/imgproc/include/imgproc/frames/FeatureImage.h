#pragma once

#include "imgproc/frames/PointFeature.h"

#include <foundation/frame/PipelineImage.h>

#include <boost/optional.hpp>
#include <opencv2/core/types.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Core::CoreTypes {

using PointFeatureList = std::vector<PointFeature>;

// A preprocessed frame on its way through tracking: the frame image and pose,
// the detected point features with the gray image they were found in, the
// pose label (-1 by default, 0 from preprocessing, tracking and the scan
// states set the others), the two sensor labels, tracking results and an
// optional pose hint.
class FeatureImage : public Utilities::PipelineImage {
public:
    FeatureImage() = default;
    FeatureImage(const Utilities::Types::Basic::ImageWithTransform& image,
        const Utilities::Types::Basic::CovPose& pose, std::int32_t poseLabel, std::int32_t frameNumber,
        std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind,
        const std::shared_ptr<PointFeatureList>& features,
        const Utilities::Types::Basic::ImageWithTransform& grayImage);

    void frameKindHook() override { }

    Utilities::Types::Basic::ImageWithTransform& getGrayImage() { return m_grayImage; }
    const Utilities::Types::Basic::ImageWithTransform& getGrayImage() const { return m_grayImage; }
    // Smooths the gray image in place, once: three five-tap binomial passes
    // and one three-tap pass. The smoothing kernels need a width that is a
    // multiple of 8 and at least 25; any other gray image (or none) only gets
    // a notice on standard output, and the next call tries again. Every
    // holder of the same gray image sees the smoothed pixels.
    void smoothGrayImage();
    bool isGraySmoothed() const { return m_graySmoothed; }

    const std::shared_ptr<PointFeatureList>& getFeatures() const { return m_features; }
    std::size_t getFeatureCount() const { return m_features ? m_features->size() : 0; }

    void setPose(const Utilities::Types::Basic::CovPose& pose, std::int32_t poseLabel);
    std::int32_t getPoseLabel() const { return m_poseLabel; }
    void setPoseLabel(std::int32_t poseLabel) { m_poseLabel = poseLabel; }
    bool isTracked() const { return m_tracked; }
    void setTracked(bool tracked) { m_tracked = tracked; }
    std::int32_t getAuxLabel() const { return m_auxLabel; }
    void setAuxLabel(std::int32_t auxLabel) { m_auxLabel = auxLabel; }
    std::int32_t getPoseHintKind() const { return m_hintKind; }

    void setOffset(double x, double y) { m_offset = {x, y}; }
    cv::Point2d& getOffset() { return m_offset; }
    const cv::Point2d& getOffset() const { return m_offset; }

    void setPoseHint(const Utilities::Types::Basic::CovPose& hint) { m_poseHint = hint; }
    void clearPoseHint() { m_poseHint.reset(); }
    bool hasPoseHint() const { return m_poseHint.has_value(); }
    // Only valid when hasPoseHint().
    const Utilities::Types::Basic::CovPose& getPoseHint() const { return *m_poseHint; }

private:
    std::shared_ptr<PointFeatureList> m_features;
    cv::Point2d m_offset{0.0, 0.0};
    Utilities::Types::Basic::ImageWithTransform m_grayImage;
    bool m_graySmoothed = false;
    bool m_tracked = false;
    std::int32_t m_poseLabel = -1;
    std::int32_t m_auxLabel = 0;
    std::int32_t m_hintKind = 0;
    boost::optional<Utilities::Types::Basic::CovPose> m_poseHint;
};

} // namespace Core::CoreTypes
