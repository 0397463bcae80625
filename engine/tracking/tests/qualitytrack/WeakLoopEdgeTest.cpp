#include <tracking/qualitytrack/WeakLoopEdge.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Core::Registration::QualityTrack::WeakLoopEdge;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Positions in metres of a 77 µm camera pixel: a variance of 6e-9 is a
// standard deviation of about one pixel.
CovPose at(double x, double y, double phi, double positionVariance, double turnVariance)
{
    return CovPose(pose2{x, y, phi}, CovMatrix3::diagonal(positionVariance, positionVariance, turnVariance));
}

TEST(WeakLoopEdge, TakesOnlyAnEdgeThatAgreesWithTheGraph)
{
    struct Case {
        const char* name;
        CovPose predicted;
        CovPose measured;
        bool agrees;
    };
    const double px = 7.7e-5;
    const Case cases[] = {
        {"where the graph puts the frame", at(0.01, 0.002, 0.01, 6e-9, 1e-5),
            at(0.01, 0.002, 0.01, 9e-9, 4e-6), true},
        {"a pixel off within a loose graph", at(0.01, 0.0, 0.0, 1e-7, 1e-5),
            at(0.01 + px, 0.0, 0.0, 9e-9, 4e-6), true},
        // The photo page's fast pass: chance pairs that turn the frame by 2.5 degrees.
        {"turned 0.043 rad against a sure turn", at(0.0, 0.0, 0.0, 1e-7, 1e-5),
            at(0.0, 0.0, -0.043, 9e-9, 4e-6), false},
        {"five pixels off a sure graph", at(0.0, 0.0, 0.0, 6e-9, 1e-5), at(5 * px, 0.0, 0.0, 9e-9, 4e-6),
            false},
        {"across the half turn", at(0.0, 0.0, M_PI - 0.001, 6e-9, 1e-5),
            at(0.0, 0.0, -M_PI + 0.001, 9e-9, 4e-6), true},
        {"no uncertainty stated", at(0.0, 0.0, 0.0, 0.0, 0.0), at(1.0, 0.0, 0.5, 0.0, 0.0), true},
        {"a pose that is not a number", at(0.0, 0.0, 0.0, 6e-9, 1e-5), at(std::nan(""), 0.0, 0.0, 9e-9, 4e-6),
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeakLoopEdge::agrees(c.predicted, c.measured), c.agrees)
            << "distance " << WeakLoopEdge::distance(c.predicted, c.measured);
    }
}

TEST(WeakLoopEdge, WeighsAnEdgeByItsAssociations)
{
    CovMatrix3 covariance = CovMatrix3::diagonal(8.5e-9, 8.5e-9, 4.4e-6);
    covariance.element(1) = 1e-9;
    const struct {
        int associations;
        double factor;
    } cases[] = {
        {WeakLoopEdge::kAssociations + 40, 1.0},
        {WeakLoopEdge::kAssociations, 1.0},
        {WeakLoopEdge::kAssociations - 5, 2.25},
        {WeakLoopEdge::kAssociations / 3, 9.0},
        // No associations at all (a misconfigured minimum) widens like one.
        {0, 225.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.associations);
        const CovMatrix3 widened = WeakLoopEdge::widened(covariance, c.associations);
        for (std::size_t k = 0; k < CovMatrix3::kStorageSize; ++k)
            EXPECT_DOUBLE_EQ(widened.element(k), covariance.element(k) * c.factor) << "element " << k;
    }
}

} // namespace
