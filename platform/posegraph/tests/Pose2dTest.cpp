/*
 * Pins down the angle folding and the pose algebra that the factor errors build on. Angles must
 * land in (-pi, pi], and oplus, ominus and inverse must agree on one frame convention.
 */
#include "posegraph/Pose2d.h"

#include <gtest/gtest.h>

#include <cmath>

using isam::normalizeAngle;
using isam::Pose2d;

TEST(NormalizeAngle, FoldsIntoHalfOpenInterval)
{
    struct Case {
        double in;
        double out;
    };
    // Odd multiples of pi all map to +pi, as -pi is outside the interval. The last two
    // expectations come from std::remainder, which subtracts the nearest multiple: 1000 - 159 * 2
    // pi is about 0.974.
    const Case cases[] = {
        {0.0, 0.0},
        {M_PI, M_PI},
        {-M_PI, M_PI},
        {3.0 * M_PI, M_PI},
        {-3.0 * M_PI, M_PI},
        {2.0 * M_PI, 0.0},
        {M_PI + 0.25, -M_PI + 0.25},
        {-M_PI - 0.25, M_PI - 0.25},
        {1000.0, std::remainder(1000.0, 2.0 * M_PI)},
        {-7.5, std::remainder(-7.5, 2.0 * M_PI)},
    };
    for (const Case& c : cases) {
        const double r = normalizeAngle(c.in);
        EXPECT_NEAR(r, c.out, 1e-12) << c.in;
        // The tolerance alone would accept a result a rounding error above pi.
        EXPECT_GT(r, -M_PI) << c.in;
        EXPECT_LE(r, M_PI) << c.in;
    }
}

TEST(Pose2d, ComposeAndRelativePoseInvertEachOther)
{
    const Pose2d a(1.0, -2.0, 2.9);
    const Pose2d d(0.5, 0.25, 0.6); // turns a past pi
    const Pose2d b = a.oplus(d);
    EXPECT_GT(b.t(), -M_PI);
    EXPECT_LE(b.t(), M_PI);
    EXPECT_NEAR(b.t(), 2.9 + 0.6 - 2.0 * M_PI, 1e-12);

    const Pose2d back = b.ominus(a);
    EXPECT_NEAR(back.x(), d.x(), 1e-12);
    EXPECT_NEAR(back.y(), d.y(), 1e-12);
    EXPECT_NEAR(back.t(), d.t(), 1e-12);

    const Pose2d identity = a.oplus(a.inverse());
    EXPECT_NEAR(identity.x(), 0.0, 1e-12);
    EXPECT_NEAR(identity.y(), 0.0, 1e-12);
    EXPECT_NEAR(identity.t(), 0.0, 1e-12);
}

TEST(Pose2d, RelativePoseMapsSecondFrameIntoFirst)
{
    // (x, y, t) of b in a's frame maps a point p of b to R(t)·p + (x, y) in a.
    const Pose2d a(0.0, 0.0, M_PI / 2);
    const Pose2d b(0.0, 1.0, M_PI);
    // Facing along world +y, a sees b one unit straight ahead, hence (1, 0), with heading pi -
    // pi/2.
    const Pose2d r = b.ominus(a);
    EXPECT_NEAR(r.x(), 1.0, 1e-12);
    EXPECT_NEAR(r.y(), 0.0, 1e-12);
    EXPECT_NEAR(r.t(), M_PI / 2, 1e-12);
}
