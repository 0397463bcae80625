/*
 * Provides the frames and test doubles for the pipeline tests. paperFrame draws a picture and
 * poseImage wraps it with a pose and labels, which gives the input of a preprocessor. The doubles
 * do no real work: they count or store the calls they get, and their public members are read by
 * the tests afterwards.
 */
#pragma once

#include "preproc/pipeline/GammaEnhancerAbstract.h"
#include "preproc/pipeline/ThresholdControllerAbstract.h"
#include "preproc/undis/UndistorterNull.h"

#include <imgproc/frames/PoseImage.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace preproctest {

using Utilities::Types::Basic::SharedIplImage;

// A BGRA device frame: mid-gray paper with scattered dark and bright
// rectangles, whose corners give the detector plenty to find.
inline SharedIplImage paperFrame(int width, int height, unsigned seed = 7)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, 4);
    cv::Mat pixels = image.mat();
    pixels.setTo(cv::Scalar(128, 128, 128, 255));
    // A fixed seed gives the same picture again, and another seed gives a different one. The
    // standard does not fix the output of the distributions, so the layout may differ between
    // standard libraries.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), size(3, 9), shade(0, 1);
    // One rectangle per 40 pixels, so a 16 x 12 frame gets 4. Parts that reach over the border are
    // clipped by OpenCV.
    for (int i = 0; i < width * height / 40; ++i) {
        const cv::Point corner(x(random), y(random));
        const int value = shade(random) ? 30 : 230;
        // Red runs against blue and green: the dark shade is (30, 30, 225) and the bright one
        // (230, 230, 25). Alpha stays 255.
        cv::rectangle(pixels, cv::Rect(corner, cv::Size(size(random), size(random))),
            cv::Scalar(value, value, 255 - value, 255), cv::FILLED);
    }
    return image;
}

// The pixels are not copied, so a test can recognise its own image by its pointer.
inline Utilities::PoseImage poseImage(const SharedIplImage& image, std::int32_t frameNumber,
    std::uint64_t timestamp, const Utilities::Types::Basic::pose2& pose = {}, std::int32_t firstLabel = 0,
    std::int32_t secondLabel = 0, std::int32_t tagB = 0)
{
    Utilities::Types::Basic::CovPose covPose;
    covPose.pose = pose;
    for (std::size_t k = 0; k < 6; ++k)
        covPose.covariance.element(k) = 0.5 + double(k);
    const Utilities::Types::Basic::ImageWithTransform placed(
        image, Utilities::Types::Basic::affine2::identity(), 0, tagB);
    return Utilities::PoseImage(
        placed, covPose, frameNumber, timestamp, firstLabel, secondLabel, true, nullptr);
}

// A controller that keeps its threshold and bounds where the test puts them
// and counts the passes it is told about.
class ScriptedController : public pipeline::ThresholdControllerAbstract {
public:
    ScriptedController(int threshold, int lowerBound, int maxThreshold, int reference)
        : m_threshold(threshold)
        , m_lowerBound(lowerBound)
        , m_maxThreshold(maxThreshold)
        , m_reference(reference)
    {
    }
    // Only notes the pass; the threshold does not react to it.
    void update(int candidates, int count) override { passes.push_back({candidates, count}); }
    int getThreshold() const override { return m_threshold; }
    int getLowerBound() const override { return m_lowerBound; }
    int getMaxThreshold() const override { return m_maxThreshold; }
    int getReference() const override { return m_reference; }
    void reset() override { ++resets; }

    std::vector<std::pair<int, int>> passes;
    int resets = 0;

private:
    int m_threshold, m_lowerBound, m_maxThreshold, m_reference;
};

class CountingEnhancer : public pipeline::GammaEnhancerAbstract {
public:
    // The destination is left unwritten; only the in-place variant alters pixels.
    void enhance(const SharedIplImage&, const SharedIplImage&) override { ++calls; }
    void enhanceInPlace(const SharedIplImage& image) override
    {
        ++calls;
        // Marks the frame image, so a test sees that detection came first.
        image.mat().setTo(cv::Scalar::all(0));
    }
    int calls = 0;
};

// Reports itself as enabled whatever setEnabled was told, so motions keep being recorded.
class RecordingExtension : public imgproc::RollingShutterExtensionAbstract {
public:
    void setEnabled(bool) override { }
    bool isEnabled() const override { return true; }
    void setFactor(float) override { }
    // Reads three values and copies them, so the caller's array need not outlive the call.
    void apply(const double* motion) override { motions.push_back({motion[0], motion[1], motion[2]}); }
    float stretchValue() const override { return 0.0f; }
    std::vector<cv::Vec3d> motions;
};

// The pass-through undistorter with a rolling-shutter extension.
class UndistorterWithExtension : public imgproc::UndistorterNull {
public:
    std::shared_ptr<imgproc::RollingShutterExtensionAbstract> rollingShutterExtension() override
    {
        return extension;
    }
    void releaseGl() override { ++releases; }
    // Public and replaceable: a test reads the recorded motions here, or sets it to null to have
    // no extension.
    std::shared_ptr<RecordingExtension> extension = std::make_shared<RecordingExtension>();
    int releases = 0;
};

} // namespace preproctest
