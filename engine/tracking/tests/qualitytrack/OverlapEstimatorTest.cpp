/*
 * Checks the share of a frame that a second frame of the same size covers at a given relative
 * pose. Fixed cases cover touching, distant and turned rectangles with areas worked out by hand.
 * Random poses are then measured from both frames and against Qt's polygon intersection.
 */
#include "tracking/qualitytrack/OverlapEstimator.h"

#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Utilities::OverlapEstimator;
using Utilities::Types::Basic::pose2;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(OverlapEstimatorTest, CoveredFractionOfKnownRectangles)
{
    struct Case {
        double width, height;
        pose2 pose;
        double ratio;
        bool overlaps;
    };
    // A pose turns the frame about its corner and then shifts it. For the 2 x 1 frame at (1, 0)
    // with a quarter turn, the turned frame spans x 0 to 1 and y 0 to 2, so it shares an area of 1
    // out of 2.
    const Case cases[] = {
        {1, 1, {0, 0, 0}, 1.0, true},
        {1, 1, {0.5, 0, 0}, 0.5, true},
        {1, 1, {0.5, -0.5, 0}, 0.25, true},
        {1, 1, {1, 0, 0}, 0.0, false}, // the rectangles only touch
        {1, 1, {2, 0, 0}, 0.0, false}, // on the gate (4 is not above 4)
        {1, 1, {2.1, 0, 0}, 0.0, false}, // beyond the gate
        {1, 1, {1, 1, kPi}, 1.0, true}, // turned half round about its centre
        {1, 1, {0, 0, kPi / 2}, 0.0, false}, // a quarter turn about the corner
        {2, 1, {1, 0, kPi / 2}, 0.5, true},
        {3, 2, {0.3, 0.2, 0.0}, (2.7 * 1.8) / 6.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.width << "x" << c.height << " at " << c.pose.x << ", " << c.pose.y << ", " << c.pose.phi);
        const OverlapEstimator estimator(-1, c.width, c.height);
        // The negative start value shows that the ratio is written even when overlap returns
        // false.
        double ratio = -1.0;
        EXPECT_EQ(estimator.overlap(c.pose, ratio), c.overlaps);
        EXPECT_NEAR(ratio, c.ratio, 1e-9);
    }
}

TEST(OverlapEstimatorTest, SameFromEitherFrameAndAsQtsPolygonIntersection)
{
    const OverlapEstimator estimator(-1, 0.012, 0.009);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> shift(-0.012, 0.012);
    std::uniform_real_distribution<double> turn(-kPi, kPi);
    for (int i = 0; i < 50; ++i) {
        const pose2 p{shift(random), shift(random), turn(random)};
        const double c = std::cos(p.phi);
        const double s = std::sin(p.phi);
        // The inverse of a pose is the negated shift turned back by phi, with the angle negated.
        const pose2 inverse{-(c * p.x + s * p.y), s * p.x - c * p.y, -p.phi};
        double forward = 0.0;
        double backward = 0.0;
        estimator.overlap(p, forward);
        estimator.overlap(inverse, backward);
        EXPECT_NEAR(forward, backward, 1e-9) << i;

        // Qt's general polygon intersection as the reference.
        const QPolygonF frame(QRectF(0.0, 0.0, 0.012, 0.009));
        // Qt maps x to c * x + s * y + dx, so these arguments apply the inverse pose. The shared
        // area is the same from either frame.
        const QPolygonF outline = QTransform(c, -s, s, c, -(c * p.x + s * p.y), s * p.x - c * p.y).map(frame);
        const QPolygonF shared = outline.intersected(frame);
        // The shoelace sum gives twice the area. A closing point that repeats the first adds
        // nothing, and an empty intersection leaves 0.
        double twiceArea = 0.0;
        for (int k = 0; k < shared.size(); ++k)
            twiceArea += shared[k].x() * shared[(k + 1) % shared.size()].y()
                - shared[(k + 1) % shared.size()].x() * shared[k].y();
        EXPECT_NEAR(forward, 0.5 * twiceArea / (0.012 * 0.009), 1e-9) << i;
        EXPECT_GE(forward, 0.0);
        EXPECT_LE(forward, 1.0 + 1e-12);
    }
}
