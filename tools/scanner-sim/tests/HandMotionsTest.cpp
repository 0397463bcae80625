// The named hand motions: found by their names, the same movement over a
// page made at another resolution, and cut short where asked.
#include <scannersim/HandMotions.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace scannersim;

TEST(HandMotions, EveryMotionIsFoundByItsName)
{
    ASSERT_EQ(allMotionKinds().size(), 4U);
    for (MotionKind kind : allMotionKinds())
        EXPECT_EQ(motionKindNamed(motionKindName(kind)), kind) << motionKindName(kind);
    EXPECT_FALSE(motionKindNamed("sideways"));
    EXPECT_FALSE(motionKindNamed(""));
}

// On a page at twice the camera's resolution every motion is the one at the
// camera's resolution with its positions doubled: the hand's physical path
// and speed are the page's, whatever picture it shows.
TEST(HandMotions, APageAtTwiceTheResolutionIsSweptAlongTheSamePath)
{
    const cv::Size page(1000, 1300);
    for (MotionKind kind : allMotionKinds()) {
        const auto single = handMotion(kind, page);
        const auto twice = handMotion(kind, page * 2, 0.0, 2.0);
        ASSERT_GT(single->duration(), 2.0) << motionKindName(kind);
        EXPECT_NEAR(twice->duration(), single->duration(), 1e-9) << motionKindName(kind);
        for (double t = 0.0; t < single->duration(); t += 0.25) {
            const PagePose a = single->poseAt(t);
            const PagePose b = twice->poseAt(t);
            ASSERT_NEAR(b.x, 2 * a.x, 1e-6) << motionKindName(kind) << " at " << t;
            ASSERT_NEAR(b.y, 2 * a.y, 1e-6) << motionKindName(kind) << " at " << t;
            ASSERT_NEAR(b.phi, a.phi, 1e-12) << motionKindName(kind) << " at " << t;
        }
    }
}

TEST(HandMotions, ACutMotionRestsWhereItWasCut)
{
    const cv::Size page(1000, 1300);
    for (MotionKind kind : allMotionKinds()) {
        const auto path = handMotion(kind, page);
        const double seconds = path->duration() / 2;
        const auto cut = handMotion(kind, page, seconds);
        EXPECT_DOUBLE_EQ(cut->duration(), seconds);
        const PagePose there = path->poseAt(seconds), later = cut->poseAt(seconds + 1.0);
        EXPECT_DOUBLE_EQ(later.x, there.x);
        EXPECT_DOUBLE_EQ(later.y, there.y);
    }
}

} // namespace
