/*
 * Pins the arithmetic of the threshold controller one update at a time, then runs it in a closed
 * loop against simple scenes. An update takes the number of candidates and the number of features;
 * features minus reference is the error, which picks the near or far gains, and candidates per
 * feature decide whether the lower bound is lifted.
 */
#include "preproc/pipeline/ThresholdControllerAsymmetric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using pipeline::ThresholdControllerAsymmetric;

// The engine's defaults: reference 300, threshold 60 in [20, 150], near gains
// (0.01, 0.001, 0), far gains four times the proportional one.
std::unique_ptr<ThresholdControllerAsymmetric> defaultController(int maxThreshold = 150)
{
    return std::make_unique<ThresholdControllerAsymmetric>(
        300, 60, 20, maxThreshold, 0.01f, 0.001f, 0.0f, 0.04f, 0.001f, 0.0f);
}

// The step is truncated toward zero before it is added. 100 over: 0.01 x 100 + 0.001 x 100 = 1.1,
// so 61. 100 short: -4.1 becomes -4, so 56; truncating the sum 55.9 instead would give 55.
TEST(ThresholdControllerAsymmetric, OneUpdateFromTheInitialState)
{
    const struct Case {
        int candidates, count;
        int lowerBound, threshold, errorSum;
    } cases[] = {
        {900, 400, 20, 61, 100}, // 2.25 candidates per feature: not crowded
        {1600, 400, 60, 61, 100}, // crowded: the threshold may not fall
        {2400, 400, 63, 63, 0}, // very crowded: pushed up by 3, integral held
        {900, 200, 20, 56, -100}, // 100 short: far gains, -4.1 truncated to -4
        {900, 0, 20, 48, -300}, // nothing found: the crowding test is skipped
        {600, 300, 20, 60, 0}, // on the reference
    };
    for (const Case& c : cases) {
        auto controller = defaultController();
        controller->update(c.candidates, c.count);
        EXPECT_EQ(controller->getLowerBound(), c.lowerBound) << c.candidates << "/" << c.count;
        EXPECT_EQ(controller->getThreshold(), c.threshold) << c.candidates << "/" << c.count;
        EXPECT_EQ(controller->errorSum(), c.errorSum) << c.candidates << "/" << c.count;
    }
}

TEST(ThresholdControllerAsymmetric, FarGainsStartBeyondTwentyFourFeaturesShort)
{
    // With only a proportional gain of 1 near and 2 far the step shows the branch.
    const struct {
        int count, threshold;
    } cases[] = {{276, 60 - 24}, {275, 60 - 50}};
    for (const auto& c : cases) {
        // The lower bound of 0 keeps the result of 10 from being clamped, and as many candidates
        // as features keep the crowding test out of it.
        ThresholdControllerAsymmetric controller(300, 60, 0, 150, 1.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
        controller.update(c.count, c.count);
        EXPECT_EQ(controller.getThreshold(), c.threshold) << c.count;
    }
}

// Reaching the limit is enough, not only passing it. The same update under a maximum of 150 stores
// an error sum of 100; here it stays 0, so no stored error has to be worked off before the
// threshold can fall.
TEST(ThresholdControllerAsymmetric, ThresholdReachingTheMaximumIsHeldThereWithoutIntegrating)
{
    // 100 over the reference gives +1.1: exactly the maximum of 61.
    auto controller = defaultController(61);
    controller->update(900, 400);
    EXPECT_EQ(controller->getThreshold(), 61);
    EXPECT_EQ(controller->errorSum(), 0);
    EXPECT_EQ(controller->getMaxThreshold(), 61);
}

TEST(ThresholdControllerAsymmetric, ErrorChangeFeedsTheDerivativeGain)
{
    // The last error starts at 0, so the first change is the whole error of 50.
    ThresholdControllerAsymmetric controller(300, 60, 0, 150, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.1f);
    controller.update(500, 350); // error 50, change 50: +5
    EXPECT_EQ(controller.getThreshold(), 65);
    controller.update(500, 370); // error 70, change 20: +2
    EXPECT_EQ(controller.getThreshold(), 67);
    EXPECT_EQ(controller.errorChange(), 20);
    EXPECT_EQ(controller.lastError(), 70);
}

TEST(ThresholdControllerAsymmetric, ResetRestoresTheInitialThresholdAndBound)
{
    auto controller = defaultController();
    // Lifts threshold and lower bound to 63 together, so a reset that restored only the threshold
    // would show.
    controller->update(2400, 400);
    controller->update(900, 100);
    ASSERT_NE(controller->getThreshold(), 60);
    controller->reset();
    EXPECT_EQ(controller->getThreshold(), 60);
    EXPECT_EQ(controller->getLowerBound(), 20);
    EXPECT_EQ(controller->errorSum(), 0);
    EXPECT_EQ(controller->lastError(), 0);
    EXPECT_EQ(controller->getReference(), 300);
}

// A detector model: fewer features the higher the threshold.
struct Scene {
    const char* name;
    std::function<int(int)> features;
};

TEST(ThresholdControllerAsymmetric, ConvergesTowardsTheReferenceOrRestsAtALimit)
{
    const Scene scenes[] = {
        {"dense paper", [](int t) { return int(24000.0 / t); }}, // 300 at threshold 80
        {"faint paper", [](int t) { return int(std::max(0.0, 1500.0 - 30.0 * t)); }}, // 300 at 40
    };
    for (const Scene& scene : scenes) {
        auto controller = defaultController();
        int count = 0;
        for (int frame = 0; frame < 300; ++frame) {
            const int threshold = controller->getThreshold();
            ASSERT_GE(threshold, 20) << scene.name;
            ASSERT_LE(threshold, 150) << scene.name;
            count = scene.features(threshold);
            // Two candidates per feature stay below the 2.25 that the table above shows as
            // uncrowded, so the lower bound is not lifted.
            controller->update(2 * count, count);
        }
        // On the faint paper one threshold step changes the count by 30, so a tolerance of 40
        // accepts the thresholds 39 to 41.
        EXPECT_NEAR(count, 300, 40) << scene.name;
    }

    // No threshold gives 300 in these scenes: being 300 short every time drives it down to the
    // lower bound, being 4700 over drives it up to the maximum, and it must rest there.
    const struct {
        Scene scene;
        int restingThreshold;
    } limits[] = {
        {{"blank paper", [](int) { return 0; }}, 20},
        {{"noise", [](int) { return 5000; }}, 150},
    };
    for (const auto& limit : limits) {
        auto controller = defaultController();
        for (int frame = 0; frame < 300; ++frame) {
            const int count = limit.scene.features(controller->getThreshold());
            controller->update(2 * count, count);
            ASSERT_GE(controller->getThreshold(), 20) << limit.scene.name;
            ASSERT_LE(controller->getThreshold(), 150) << limit.scene.name;
        }
        EXPECT_EQ(controller->getThreshold(), limit.restingThreshold) << limit.scene.name;
    }
}

} // namespace
