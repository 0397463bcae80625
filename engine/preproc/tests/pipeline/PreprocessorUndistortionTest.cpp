#include "preproc/pipeline/PreprocessorModular.h"

#include "PipelineFixtures.h"
#include "preproc/balance/ColorBalancerNull.h"
#include "preproc/undis/UndistorterCvBase.h"

#include <imgproc/processing/Conversions.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

using namespace preproctest;

constexpr int kDeviceWidth = 100;
constexpr int kDeviceHeight = 72;

std::shared_ptr<pipeline::PreprocessorModular> preprocessorWith(
    const std::shared_ptr<imgproc::UndistorterAbstract>& undistorter, const imgproc::ImageRegion& crop)
{
    return std::make_shared<pipeline::PreprocessorModular>(crop, IPL_DEPTH_8U, 4,
        Utilities::Types::Basic::affine2{0.1, 0, 0, 0.1, 0.05, 0.05},
        imgproc::ERotationCode_QuarterCounterClockwise, imgproc::createColorBalancerNull(), nullptr,
        undistorter, std::make_shared<ScriptedController>(30, 5, 150, 1000),
        std::make_shared<tracking::FASTCornerDetector>());
}

// A lens without distortion and an untilted sensor: the CPU undistorter then
// only cuts the valid area out of the whole turned frame, which must be what
// the pass-through path gives for the same crop.
TEST(PreprocessorModular, CalibratedUndistorterWithAPerfectLensMatchesThePassThrough)
{
    const imgproc::ImageRegion crop{6, 4, 86, 68};
    const imgproc::Homography untilted = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The undistorter's frame is the device frame turned: 72 wide, 100 high.
    const auto calibrated = std::make_shared<imgproc::UndistorterCvBase>(
        kDeviceHeight, kDeviceWidth, crop, untilted, imgproc::DistortionCoefficients{}, 120.0, 36.0, 50.0);

    const auto throughCalibrated = preprocessorWith(calibrated, crop);
    const auto throughNull = preprocessorWith(std::make_shared<imgproc::UndistorterNull>(), crop);
    EXPECT_EQ(throughCalibrated->inputRegion(), (imgproc::ImageRegion{0, 0, kDeviceWidth, kDeviceHeight}));

    const SharedIplImage device = paperFrame(kDeviceWidth, kDeviceHeight);
    const auto a = throughCalibrated->process(poseImage(device.clone(), 3, 30));
    const auto b = throughNull->process(poseImage(device.clone(), 3, 30));

    ASSERT_EQ(a->image().image().width(), b->image().image().width());
    ASSERT_EQ(a->image().image().height(), b->image().image().height());
    EXPECT_EQ(cv::norm(a->image().image().mat(), b->image().image().mat(), cv::NORM_INF), 0.0);
    EXPECT_EQ(a->getFeatureCount(), b->getFeatureCount());
    EXPECT_DOUBLE_EQ(a->image().transform().tx, b->image().transform().tx);
    EXPECT_DOUBLE_EQ(a->image().transform().ty, b->image().transform().ty);
}

} // namespace
