/*
 * Feeds relative motions to the replacement rule and checks each yes or no. An answer depends on
 * the calls before it: a run starts with a frame that is kept, motion and the number of
 * replacements then add up, and passing a limit keeps the frame and starts a new run.
 */
#include "render/blend/FrameReplacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rendering::FrameReplacement;

struct Step {
    double dx, dy, dphi;
    bool replaces;
};

struct Case {
    const char* name;
    double minTranslation;
    double minRotation;
    int maxConsecutive;
    std::vector<Step> steps;
};

class FrameReplacementTable : public ::testing::TestWithParam<Case> { };

TEST_P(FrameReplacementTable, DecidesFrameByFrame)
{
    const Case& c = GetParam();
    // One object serves all steps of a case, so the order of the steps matters.
    FrameReplacement replacement(c.minTranslation, c.minRotation, c.maxConsecutive);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        EXPECT_EQ(replacement.shouldReplace(s.dx, s.dy, s.dphi), s.replaces) << c.name << ", step " << i;
    }
}

// With a limit of 2 the answers run no, yes, yes, no, yes: the fourth frame is kept, and that
// resets the count for the fifth.
INSTANTIATE_TEST_SUITE_P(Cases, FrameReplacementTable,
    ::testing::Values(
        // The first test only starts the run; small steps then replace until
        // the accumulated motion passes the threshold (0.0004^2 x 4 > 0.0015^2).
        Case{"accumulated motion", 0.0015, 0.1, 100,
            {{0.0004, 0, 0, false}, {0.0004, 0, 0, true}, {0.0004, 0, 0, true}, {0.0004, 0, 0, true},
                {0.0004, 0, 0, false}, {0.0004, 0, 0, true}}},
        Case{"no consecutive replacement allowed", 1.0, 1.0, 0,
            {{0, 0, 0, false}, {0, 0, 0, false}, {0, 0, 0, false}}},
        Case{"consecutive limit", 1.0, 1.0, 2,
            {{0, 0, 0, false}, {0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, false}, {0, 0, 0, true}}},
        Case{"turn above the minimum rotation", 1.0, 0.01, 100,
            {{0, 0, 0, false}, {0, 0, 0.005, true}, {0, 0, 0.02, false}}},
        // A reversal larger than 1 mm keeps the frame however small the motion.
        Case{"x reverses", 1.0, 1.0, 100,
            {{0.0005, 0, 0, false}, {-0.0011, 0, 0, false}, {-0.0009, 0, 0, true}}},
        Case{"y reverses", 1.0, 1.0, 100, {{0, 0.0005, 0, false}, {0, -0.0012, 0, false}}},
        Case{"reversal below 1 mm", 1.0, 1.0, 100, {{0.0005, 0, 0, false}, {-0.0009, 0, 0, true}}}));

TEST(FrameReplacement, RollBackRestartsTheRun)
{
    FrameReplacement replacement(1.0, 1.0, 100);
    EXPECT_FALSE(replacement.shouldReplace(0, 0, 0));
    EXPECT_TRUE(replacement.shouldReplace(0, 0, 0));
    replacement.markRolledBack();
    EXPECT_FALSE(replacement.shouldReplace(0, 0, 0)) << "the first frame after a roll-back restarts";
    EXPECT_TRUE(replacement.shouldReplace(0, 0, 0)) << "and the second may replace";
    // Only the replacement made since the roll-back counts; the one before it is forgotten.
    EXPECT_EQ(replacement.count(), 1u);

    replacement.clear();
    EXPECT_FALSE(replacement.started());
    EXPECT_FALSE(replacement.shouldReplace(0, 0, 0));
}

TEST(FrameReplacement, MotionAccumulatesInTheTurnedFrame)
{
    // The rotation limit of 2.0 lies above the quarter turn, so the run is not cut short. After
    // that turn a step of 0.001 along x adds to y.
    FrameReplacement replacement(1.0, 2.0, 100);
    replacement.shouldReplace(0, 0, 0);
    replacement.shouldReplace(0, 0, 1.5707963267948966);
    replacement.shouldReplace(0.001, 0, 0);
    EXPECT_NEAR(replacement.motion().x, 0.0, 1e-12);
    EXPECT_NEAR(replacement.motion().y, 0.001, 1e-12);
    EXPECT_NEAR(replacement.motion().phi, 1.5707963267948966, 1e-12);
}

} // namespace
