/*
 * Runs a table of predicted and measured poses through the closure gate and checks its yes or no
 * on whether their turns agree.
 */
#include <tracking/qualitytrack/ClosureGate.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Core::Registration::QualityTrack::ClosureGate;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// The variance is that of phi alone. Both translations get 1e-8, so the row 5.0 apart in x would
// lie some 35000 joint standard deviations off if translation counted.
CovPose turnedBy(double phi, double variance, double x = 0.0)
{
    return CovPose(pose2{x, 0.0, phi}, CovMatrix3::diagonal(1e-8, 1e-8, variance));
}

TEST(ClosureGate, JudgesTheTurnAgainstBothUncertainties)
{
    struct Case {
        const char* name;
        CovPose predicted;
        CovPose measured;
        bool agrees;
    };
    // Variances add: 4e-4 + 5e-4 gives a deviation of 0.03, so 0.06 is two of them, while 1e-5
    // twice gives about 0.0045, so 0.06 is over thirteen. Across the half turn the wrapped
    // difference is 0.02, not nearly 2 pi.
    const Case cases[] = {
        {"the predicted turn", turnedBy(0.03, 4e-4), turnedBy(0.03, 5e-4), true},
        // Two standard deviations of the two together.
        {"a loosely predicted turn measured 0.06 off", turnedBy(0.03, 4e-4), turnedBy(-0.03, 5e-4), true},
        {"both sure, 0.06 apart", turnedBy(0.03, 1e-5), turnedBy(-0.03, 1e-5), false},
        // A wide measurement carries no turn to disagree with.
        {"a match that leaves the turn open", turnedBy(0.0, 1e-5), turnedBy(0.5, 1.0), true},
        {"across the half turn", turnedBy(M_PI - 0.01, 1e-4), turnedBy(-M_PI + 0.01, 1e-4), true},
        // The turn alone is judged: the translations are taken about different points.
        {"far apart in translation", turnedBy(0.0, 1e-4, 0.0), turnedBy(0.0, 1e-4, 5.0), true},
        {"no uncertainty stated", turnedBy(0.0, 0.0), turnedBy(0.2, 0.0), true},
        {"a turn that is not a number", turnedBy(0.0, 1e-4), turnedBy(std::nan(""), 1e-4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(ClosureGate::agrees(c.predicted, c.measured), c.agrees)
            << "distance " << ClosureGate::distance(c.predicted, c.measured);
    }
}

} // namespace
