/*
 * Checks the predictors that guess the current motion from displacements the tracker has already
 * measured. The two laser predictors look up the timestamps of the samples a record names and
 * stretch its displacement over the time since it ended, so samples and records must both be
 * supplied. The fast-track predictor needs no samples and scales by the record's own frame span. A
 * zero pose stands for no motion, and invalidPose for a prediction that cannot be made.
 */
#include "SensorTestSupport.h"

#include <device/sensors/PosePredictor.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

using namespace Hal;
using sensortest::sampleAt;
using Utilities::Types::Basic::pose2;

namespace {

// The span matters to the fast-track predictor; the laser predictors work with the default 0
// because they take their times from the samples.
TrackedPose trackedPose(
    std::int32_t first, std::int32_t last, const pose2& displacement, std::int32_t span = 0)
{
    TrackedPose record;
    record.firstSampleId = first;
    record.lastSampleId = last;
    record.frameSpan = span;
    record.displacement = displacement;
    return record;
}

void expectPose(const pose2& actual, const pose2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-15);
    EXPECT_NEAR(actual.y, expected.y, 1e-15);
    EXPECT_NEAR(actual.phi, expected.phi, 1e-15);
}

// A tracked displacement from a sample at 1000 ms to one at 1100 ms, the
// newest sample at 1150 ms: half the displacement again.
class SensorLaserPredictors : public ::testing::Test {
protected:
    void feed(PosePredictorBase& predictor)
    {
        // Samples get rising ids as they are created, so this order makes start and end the proper
        // bounds of the record and newest the last sample.
        const auto start = sampleAt(1000);
        const auto middle = sampleAt(1050);
        const auto end = sampleAt(1100);
        const auto newest = sampleAt(1150);
        for (const auto& sample : {start, middle, end, newest})
            predictor.addSensorData(sample);
        predictor.addTrackedPose(trackedPose(start->id(), end->id(), {0.002, 0.001, 0.01}));
    }
};

TEST_F(SensorLaserPredictors, ExtrapolateTheNewestTrackedDisplacement)
{
    PosePredictorKY ky;
    feed(ky);
    // With 0 as the present, the newest sample supplies it: (1150 - 1100) / (1100 - 1000) = 0.5.
    // This predictor also damps translation by 0.9, so 0.002 gives 0.0009, while the angle is
    // simply halved to 0.005. The LL predictor below does not damp.
    expectPose(ky.predict(0), {0.0009, 0.00045, 0.005});
    // An explicit present: one whole span after the end.
    expectPose(ky.predict(1200), {0.0018, 0.0009, 0.01});

    PosePredictorLL ll;
    feed(ll);
    expectPose(ll.predict(0), {0.001, 0.0005, 0.005});
}

TEST_F(SensorLaserPredictors, PoseHistoryClearedByARecordStartingAtZero)
{
    PosePredictorKY predictor;
    feed(predictor);
    predictor.addTrackedPose(trackedPose(0, 999, {1, 1, 1}));
    EXPECT_TRUE(predictor.trackedPoseMap().empty());
    // The record starting at 0 clears the history and is not stored itself. The samples remain, so
    // the answer is no motion and not invalidPose.
    EXPECT_EQ(predictor.predict(0), pose2{});
}

TEST_F(SensorLaserPredictors, FirstEntryOfAnIdIsKept)
{
    PosePredictorKY predictor;
    const auto sample = sampleAt(10);
    predictor.addSensorData(sample);
    predictor.addSensorData(sample);
    EXPECT_EQ(predictor.sensorDataMap().size(), 1u);

    // Records are stored under their last sample id. The second one also ends at 5, so it is
    // dropped and x stays 1.
    predictor.addTrackedPose(trackedPose(3, 5, {1, 0, 0}));
    predictor.addTrackedPose(trackedPose(4, 5, {2, 0, 0}));
    ASSERT_EQ(predictor.trackedPoseMap().size(), 1u);
    EXPECT_EQ(predictor.trackedPoseMap().at(5).displacement.x, 1.0);

    predictor.reset();
    EXPECT_TRUE(predictor.sensorDataMap().empty());
    EXPECT_TRUE(predictor.trackedPoseMap().empty());
}

TEST_F(SensorLaserPredictors, WithoutSamplesTheyWarnAndCannotPredict)
{
    testsupport::RecordingLog log;
    PosePredictorKY predictor;
    EXPECT_EQ(predictor.predict(0), invalidPose);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, "./desktop/utils/Driver.PosePredictor.PosePredictorKY",
        "Cannot estimate the pose! (m_sensorDataMap is empty)"));

    // Samples but no tracked pose yet: no motion.
    predictor.addSensorData(sampleAt(10));
    EXPECT_EQ(predictor.predict(0), pose2{});
    // The tracker itself could not measure the displacement.
    predictor.addTrackedPose(trackedPose(1, 2, invalidPose));
    EXPECT_EQ(predictor.predict(0), invalidPose);
}

TEST_F(SensorLaserPredictors, UnknownSamplesOrNoElapsedTimeCannotBeExtrapolated)
{
    PosePredictorLL predictor;
    const auto a = sampleAt(1000);
    const auto b = sampleAt(1000);
    const auto c = sampleAt(1100);
    for (const auto& sample : {a, b, c})
        predictor.addSensorData(sample);

    // The tracker names a sample the sensor never received.
    predictor.addTrackedPose(trackedPose(a->id(), c->id() + 100, {1, 0, 0}));
    EXPECT_EQ(predictor.predict(0), invalidPose);

    // Both ends at the same time: no velocity (rather than an infinite factor).
    predictor.reset();
    // reset empties the sample history too, so the samples have to be added again before the next
    // record.
    for (const auto& sample : {a, b, c})
        predictor.addSensorData(sample);
    predictor.addTrackedPose(trackedPose(a->id(), b->id(), {1, 0, 0}));
    EXPECT_EQ(predictor.predict(0), invalidPose);

    // A present before the end of the displacement would wrap the unsigned time difference.
    predictor.reset();
    for (const auto& sample : {a, b, c})
        predictor.addSensorData(sample);
    predictor.addTrackedPose(trackedPose(b->id(), c->id(), {1, 0, 0}));
    EXPECT_EQ(predictor.predict(1050), invalidPose);
}

TEST(SensorFastTrackPredictor, ScalesTheNewestDisplacementByTimeOverSpan)
{
    PosePredictorFastTrackOnly predictor;
    EXPECT_EQ(predictor.predict(0), pose2{});
    predictor.addTrackedPose(trackedPose(1, 2, {0.001, -0.002, 0.03}, 20));
    // A present of 0 returns the displacement unscaled. Below, 40 over a span of 20 doubles it.
    EXPECT_EQ(predictor.predict(0), (pose2{0.001, -0.002, 0.03}));
    expectPose(predictor.predict(40), {0.002, -0.004, 0.06});
}

TEST(SensorFastTrackPredictor, InvalidDisplacementIsZeroUntilAValidOneWasSeen)
{
    PosePredictorFastTrackOnly predictor;
    predictor.addTrackedPose(trackedPose(1, 2, invalidPose, 1));
    EXPECT_EQ(predictor.predict(0), pose2{});

    predictor.addTrackedPose(trackedPose(2, 3, {0.5, 0, 0}, 1));
    EXPECT_EQ(predictor.predict(0).x, 0.5);
    predictor.addTrackedPose(trackedPose(3, 4, invalidPose, 1));
    // Once a valid displacement has been seen, an invalid one is passed on instead of being
    // replaced by zero.
    EXPECT_EQ(predictor.predict(0), invalidPose);

    // reset forgets that a valid one was seen.
    predictor.reset();
    predictor.addTrackedPose(trackedPose(1, 2, invalidPose, 1));
    EXPECT_EQ(predictor.predict(0), pose2{});
}

TEST(SensorFastTrackPredictor, RecordWithoutSpanCannotBeScaled)
{
    PosePredictorFastTrackOnly predictor;
    predictor.addTrackedPose(trackedPose(1, 2, {0.5, 0, 0}, 0));
    // A present of 0 involves no division, so the missing span does no harm. With 40 it would be
    // 40 / 0, which is reported as invalidPose.
    EXPECT_EQ(predictor.predict(0).x, 0.5);
    EXPECT_EQ(predictor.predict(40), invalidPose);
}

} // namespace
