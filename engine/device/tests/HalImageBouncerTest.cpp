/*
 * Checks the filter that sits in front of another HAL: which frames it lets through, what pose a
 * passing frame carries and what it passes on to the device. Each test lines up frames of known
 * motion in a scripted HAL, pulls them through the bouncer and compares the numbers and poses that
 * come out. Numbers run on from 0 within one Bouncer, so a gap in the passed numbers is a dropped
 * frame. One request to the bouncer can use up several frames of the device, and it comes back
 * empty when they run out during the drops.
 */
#include "HalTestSupport.h"

#include <device/hal/HalImageBouncer.h>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <cmath>
#include <vector>

using namespace Hal;
using haltest::frame;
using haltest::motion;
using Utilities::Types::Basic::CovPose;

namespace {

// The engine's "Core" defaults.
constexpr std::int32_t kMaxDiscard = 15;
constexpr double kMinTranslation = 0.0015;
constexpr double kMinRotation = 0.01;

struct Bouncer {
    explicit Bouncer(std::int32_t maxDiscard = kMaxDiscard, double minTranslation = kMinTranslation,
        double minRotation = kMinRotation)
        : device(std::make_shared<haltest::ScriptedHal>())
        , bouncer(maxDiscard, device, minTranslation, minRotation)
    {
    }

    void lineUp(int count, const CovPose& pose, const FrameLabels& labels = FrameLabels())
    {
        // The counter goes on across calls, so frames from several lineUp calls keep distinct
        // numbers; frame() makes the time stamp forty times the number.
        for (int i = 0; i < count; ++i)
            device->frames.push_back(frame(pose, next++, labels));
    }

    // The frames that pass, until the device has none left.
    std::vector<Utilities::PoseImage> drain(bool noDrop = false)
    {
        std::vector<Utilities::PoseImage> passed;
        ImageSlot slot;
        // The loop watches the device's queue and not the slot: if the last frames are all
        // dropped, the final call empties the queue and returns no image.
        while (!device->frames.empty()) {
            bouncer.getFrontImage(slot, noDrop, true);
            if (slot)
                passed.push_back(*slot);
        }
        return passed;
    }

    // Declared before bouncer, whose initialiser takes this pointer: members are built in the
    // order of their declaration.
    std::shared_ptr<haltest::ScriptedHal> device;
    HalImageBouncer bouncer;
    int next = 0;
};

std::vector<int> numbers(const std::vector<Utilities::PoseImage>& frames)
{
    std::vector<int> out;
    for (const auto& f : frames)
        out.push_back(f.frameNumber());
    return out;
}

} // namespace

TEST(HalImageBouncer, AScannerAtRestPassesOneFrameInNineTimesTheMaximum)
{
    Bouncer b;
    // These are 272 frames, numbered 0 to 271. With a maximum of 15, nine times that is 135, so
    // the numbers that pass are 0, 135 and 271.
    b.lineUp(1 + 134 + 1 + 135 + 1, motion(0, 0, 0));
    const auto passed = b.drain();
    // After the first frame 134 are dropped, then the pattern is 135 dropped, one passed.
    EXPECT_EQ(numbers(passed), (std::vector<int>{0, 135, 271}));
    // The device is told of each dropped frame once, through skipImage.
    EXPECT_EQ(b.device->skips, 134 + 135);
}

TEST(HalImageBouncer, DroppedMotionIsCarriedIntoTheNextPassingFrame)
{
    Bouncer b;
    // Frame 0 passes as the first one. Frame 1 brings the sum to 0.001, under the limit of 0.0015,
    // and is dropped; frame 2 brings it to 0.002 and passes with that sum, though its own motion
    // is under the limit.
    b.lineUp(3, motion(0.001, 0, 0));
    const auto passed = b.drain();
    ASSERT_EQ(numbers(passed), (std::vector<int>{0, 2}));
    EXPECT_DOUBLE_EQ(passed[0].pose().pose.x, 0.001);
    EXPECT_DOUBLE_EQ(passed[1].pose().pose.x, 0.002);
    // The image, number, time stamp and labels of the passing frame are its own.
    EXPECT_EQ(passed[1].timestamp(), 80u);
    EXPECT_EQ(passed[1].getWidth(), 8);
}

TEST(HalImageBouncer, RotationLimitIsInclusive)
{
    struct Case {
        double phi;
        std::vector<int> passed;
    };
    // A turn of exactly the limit is still dropped, one a ten-thousandth larger passes. The third
    // frame moves 0.01, well over the translation limit, so it passes in both cases.
    for (const Case& c : {Case{kMinRotation, {0, 2}}, Case{kMinRotation * 1.0001, {0, 1, 2}}}) {
        SCOPED_TRACE(c.phi);
        Bouncer b;
        b.lineUp(1, motion(0, 0, 0));
        b.lineUp(1, motion(0, 0, c.phi));
        b.lineUp(1, motion(0.01, 0, 0));
        EXPECT_EQ(numbers(b.drain()), c.passed);
    }
}

TEST(HalImageBouncer, AccumulatedMotionIsTurnedIntoTheFrameOfThePassingFrame)
{
    // The limits are raised so that a turn of pi/8, about 0.39, with a shift of 0.001 is dropped.
    // The next frame adds 0.6 of rotation, which takes the sum over 0.5.
    Bouncer b(kMaxDiscard, 0.01, 0.5);
    CovPose turn = motion(0.001, 0, M_PI / 8);
    turn.covariance = Utilities::Types::Basic::CovMatrix3::diagonal(4e-6, 1e-6, 1e-4);
    turn.covariance.element(1) = 1e-6;
    turn.covariance.element(3) = 7.0; // dropped by the transformation
    b.lineUp(1, motion(0, 0, 0));
    b.lineUp(1, turn);
    b.lineUp(1, motion(0.001, 0, 0.6));
    const auto passed = b.drain();
    ASSERT_EQ(numbers(passed), (std::vector<int>{0, 2}));
    const CovPose& sum = passed[1].pose();
    // The second motion is seen after the first one's turn of pi/8.
    const double c = std::cos(M_PI / 8), s = std::sin(M_PI / 8);
    // With cos(pi/8) about 0.924 and sin(pi/8) about 0.383, the sum is about 0.00192 in x and
    // 0.00038 in y. Adding the motions without the turn would give 0.002 and 0.
    EXPECT_NEAR(sum.pose.x, 0.001 + 0.001 * c, 1e-15);
    EXPECT_NEAR(sum.pose.y, 0.001 * s, 1e-15);
    EXPECT_NEAR(sum.pose.phi, M_PI / 8 + 0.6, 1e-15);
    // The first motion's covariance stays (no turn before it), xphi and yphi go.
    EXPECT_DOUBLE_EQ(sum.covariance.element(0), 4e-6);
    EXPECT_DOUBLE_EQ(sum.covariance.element(1), 1e-6);
    EXPECT_EQ(sum.covariance.element(3), 0.0);
    EXPECT_DOUBLE_EQ(sum.covariance.element(5), 1e-4);
}

TEST(HalImageBouncer, WithoutDiscardsEveryFramePassesWithItsCrossTermsCleared)
{
    // A maximum of 0 lets even a still scanner's frames through, but they take the tested path,
    // which clears elements 3 and 4 and keeps element 2.
    Bouncer b(0);
    CovPose still = motion(0, 0, 0);
    still.covariance.element(3) = 0.5;
    still.covariance.element(4) = 0.25;
    still.covariance.element(2) = 3.0;
    b.lineUp(4, still);
    const auto passed = b.drain();
    ASSERT_EQ(numbers(passed), (std::vector<int>{0, 1, 2, 3}));
    for (const auto& f : passed) {
        EXPECT_EQ(f.pose().covariance.element(3), 0.0);
        EXPECT_EQ(f.pose().covariance.element(4), 0.0);
        EXPECT_EQ(f.pose().covariance.element(2), 3.0);
    }
}

TEST(HalImageBouncer, UntestedFramesPassWithTheirOwnPose)
{
    struct Case {
        const char* name;
        FrameLabels labels;
        bool noDrop;
    };
    FrameLabels liftOff;
    liftOff.poseLabel = 3;
    FrameLabels lifted;
    lifted.auxLabel = 1;
    FrameLabels noHint;
    noHint.hintKind = 0;
    // Three motions of 0.0001 stay under the limit, so tested frames would be dropped after the
    // first. Element 3 keeps its 0.5 here, which shows that these frames skip the accumulation
    // altogether.
    for (const Case& c : {Case{"noDrop", FrameLabels(), true}, Case{"lift-off", liftOff, false},
             Case{"aux label", lifted, false}, Case{"no hint", noHint, false}}) {
        SCOPED_TRACE(c.name);
        Bouncer b;
        CovPose still = motion(0.0001, 0, 0);
        still.covariance.element(3) = 0.5;
        b.lineUp(3, still, c.labels);
        const auto passed = b.drain(c.noDrop);
        ASSERT_EQ(numbers(passed), (std::vector<int>{0, 1, 2}));
        for (const auto& f : passed) {
            EXPECT_EQ(f.pose(), still);
            const FrameLabels kept = FrameLabels::of(f);
            EXPECT_EQ(kept.poseLabel, c.labels.poseLabel);
            EXPECT_EQ(kept.auxLabel, c.labels.auxLabel);
        }
    }
}

TEST(HalImageBouncer, ALiftOffReplacementEndsTheDropsAndTheMotionWaits)
{
    Bouncer b;
    FrameLabels liftOff;
    liftOff.poseLabel = 3;
    b.lineUp(1, motion(0, 0, 0));
    // Frames 1 and 2 are dropped and leave a sum of 0.001. Frame 3 neither uses nor adds to it, so
    // frame 4 carries 0.001 + 0.002 = 0.003.
    b.lineUp(2, motion(0.0005, 0, 0));
    b.lineUp(1, motion(0.0003, 0, 0), liftOff);
    b.lineUp(1, motion(0.002, 0, 0));
    const auto passed = b.drain();
    ASSERT_EQ(numbers(passed), (std::vector<int>{0, 3, 4}));
    // The lifted frame passes with its own pose; the motion dropped before it
    // reaches the next tested frame.
    EXPECT_DOUBLE_EQ(passed[1].pose().pose.x, 0.0003);
    EXPECT_DOUBLE_EQ(passed[2].pose().pose.x, 0.003);
}

TEST(HalImageBouncer, AnEmptyReplacementReturnsItsResultAndKeepsTheAccumulation)
{
    Bouncer b;
    b.lineUp(1, motion(0, 0, 0));
    b.lineUp(1, motion(0.001, 0, 0));
    ImageSlot slot;
    b.bouncer.getFrontImage(slot, false, true);
    // The next call drops the waiting frame and asks for another; the empty device answers with
    // this code, which has to come through unchanged.
    b.device->result = 3011;
    EXPECT_EQ(b.bouncer.getFrontImage(slot, false, false), 3011);
    EXPECT_FALSE(slot);

    b.device->result = 0;
    // This frame alone is under the limit: it passes only because the 0.001 dropped earlier is
    // still in the sum.
    b.lineUp(1, motion(0.001, 0, 0));
    EXPECT_EQ(b.bouncer.getFrontImage(slot, false, true), 0);
    ASSERT_TRUE(slot);
    EXPECT_DOUBLE_EQ(slot->pose().pose.x, 0.002);
}

TEST(HalImageBouncer, ClearStartsOverAndIsForwarded)
{
    Bouncer b;
    // The first frame passes and the second is dropped, so without the clear a third still frame
    // would be dropped too.
    b.lineUp(2, motion(0, 0, 0));
    b.drain();
    b.device->clearResult = 6;
    EXPECT_EQ(b.bouncer.clearImageQueue(), 6);
    EXPECT_EQ(b.device->clears, 1);
    // Uninitialised again: the next still frame passes.
    b.lineUp(1, motion(0, 0, 0));
    EXPECT_EQ(b.drain().size(), 1u);
}

TEST(HalImageBouncer, PassingFramesShareTheirPixelsAndEncodedOnesAreDecoded)
{
    Bouncer b;
    b.lineUp(1, motion(0.01, 0, 0));
    const auto image = b.device->frames.front().image().image();
    ImageSlot slot;
    b.bouncer.getFrontImage(slot, false, true);
    ASSERT_TRUE(slot);
    // The same pointer means that a passing frame is handed on without a copy of its pixels.
    EXPECT_EQ(slot->image().get(), image.get());

    std::vector<uchar> png;
    // PNG is lossless, so the decoded pixel can be compared exactly.
    cv::imencode(".png", cv::Mat(6, 8, CV_8UC4, cv::Scalar(10, 20, 30, 255)), png);
    auto encoded
        = std::make_shared<Utilities::CompressedImage>(png.data(), static_cast<std::int32_t>(png.size()));
    b.device->frames.push_back(
        Utilities::PoseImage(encoded, cv::Rect(0, 0, 8, 6), motion(0.01, 0, 0), 7, 7, false, 0, 0, true));
    b.bouncer.getFrontImage(slot, false, true);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->getCompressedImage());
    ASSERT_EQ(slot->getWidth(), 8);
    EXPECT_EQ(slot->image().image().mat().at<cv::Vec4b>(2, 3), cv::Vec4b(10, 20, 30, 255));
}
