/*
 * Runs one dummy preprocessor over three frames with a reset in between, and pins what it takes
 * over from the incoming record and what it makes up itself. The order of the checks matters: all
 * results share one image buffer, so a frame's own pixels can only be compared before the next
 * process call.
 */
#include "preproc/pipeline/PreprocessorDummy.h"

#include "PipelineFixtures.h"
#include "preproc/balance/ColorBalancerNull.h"

#include <gtest/gtest.h>

namespace {

using namespace preproctest;

TEST(PreprocessorDummy, NumbersFramesIntoOneSharedBufferAcrossResets)
{
    // A 30 x 20 region of interest: the dummy's buffer is 20 wide and 30 high.
    const auto dummy = pipeline::createPreprocessorDummy(
        imgproc::createColorBalancerNull(), 30, 20, IPL_DEPTH_8U, 4, 0.25);
    const SharedIplImage first = paperFrame(20, 30, 1);
    const SharedIplImage second = paperFrame(20, 30, 2);

    const auto a = dummy->process(poseImage(first, 90, 5000, {1, 2, 3}, 4, 5, 66));
    EXPECT_EQ(cv::norm(a->image().image().mat(), first.mat(), cv::NORM_INF), 0.0);
    dummy->reset();
    dummy->setGammaEnhancementEnabled(false);
    const auto b = dummy->process(poseImage(second, 91, 5001));
    const auto c = dummy->process(poseImage(second, 92, 5002));

    // The incoming numbers 90 to 92 are replaced by a running count from zero, which the reset
    // before b does not restart; the time stamp of c follows the same count.
    EXPECT_EQ(a->frameNumber(), 0);
    EXPECT_EQ(b->frameNumber(), 1);
    EXPECT_EQ(c->frameNumber(), 2);
    EXPECT_EQ(c->timestamp(), 2u);
    EXPECT_EQ(a->image().tagA(), 0);
    EXPECT_EQ(a->image().tagB(), 66);
    EXPECT_EQ(a->getPoseLabel(), -1);
    EXPECT_EQ(a->getAuxLabel(), 0);
    EXPECT_EQ(a->pose().pose, (Utilities::Types::Basic::pose2{1, 2, 3}));
    EXPECT_DOUBLE_EQ(a->image().transform().a00, 0.25);
    EXPECT_DOUBLE_EQ(a->image().transform().tx, 0.0);
    EXPECT_EQ(a->getFeatureCount(), 0u);
    EXPECT_TRUE(a->getGrayImage().isEmpty());
    // One buffer: the first frame now shows the last one's pixels.
    EXPECT_EQ(a->image().get(), c->image().get());
    EXPECT_EQ(cv::norm(a->image().image().mat(), second.mat(), cv::NORM_INF), 0.0);
}

} // namespace
