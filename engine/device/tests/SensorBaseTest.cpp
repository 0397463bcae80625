#include "SensorTestSupport.h"

#include <device/sensors/CounterWrap.h>
#include <device/sensors/PosePredictor.h>
#include <device/sensors/SensorDummy.h>

#include <gtest/gtest.h>

#include <ostream>

using namespace Hal;

namespace {

struct WrapCase {
    std::int32_t previous;
    std::int32_t current;
    std::int32_t difference;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.previous << " to " << c.current;
}

class SensorWrappedDifference16 : public ::testing::TestWithParam<WrapCase> { };

TEST_P(SensorWrappedDifference16, TakesTheShorterWayAcrossTheWrap)
{
    const WrapCase c = GetParam();
    EXPECT_EQ(wrappedDifference16(c.previous, c.current), c.difference);
}

INSTANTIATE_TEST_SUITE_P(Counters, SensorWrappedDifference16,
    ::testing::Values(WrapCase{32767, -32768, 1}, WrapCase{-32768, 32767, -1}, WrapCase{0, -32768, 32768},
        WrapCase{-32768, 0, -32768}, WrapCase{0, 0, 0}, WrapCase{100, 103, 3}, WrapCase{100, 97, -3},
        // Only the low 16 bits of the counters count.
        WrapCase{0x12340005, 0x7fff0007, 2}, WrapCase{65535, 1, 2}));

TEST(SensorWrappedDifference8, TakesTheShorterWayAcrossTheWrap)
{
    EXPECT_EQ(wrappedDifference8(250, 4), 10);
    EXPECT_EQ(wrappedDifference8(4, 250), -10);
    EXPECT_EQ(wrappedDifference8(0, 128), -128);
    EXPECT_EQ(wrappedDifference8(128, 0), 128);
    EXPECT_EQ(wrappedDifference8(7, 7), 0);
}

TEST(SensorBase, LabelsAreZeroBeforeAnySampleAndFollowTheCurrentSample)
{
    SensorDummy sensor(std::make_shared<PosePredictorKY>());
    EXPECT_EQ(sensor.currentAuxLabel(), 0);
    EXPECT_EQ(sensor.hintKind(), 1);
    EXPECT_EQ(sensor.previousSampleId(), SensorBase::kNoPreviousSample);

    auto sample = std::make_shared<sensortest::TestSample>(5, 0.0f, 3);
    sensor.setCurrentSample(sample);
    EXPECT_EQ(sensor.currentSample(), sample);
    EXPECT_EQ(sensor.currentAuxLabel(), 0);
    // The sample went to the predictor's history first.
    EXPECT_EQ(sensor.predictor()->sensorDataMap().count(sample->id()), 1u);
}

TEST(SensorBase, SamplesTakeConsecutiveIdsAcrossSensors)
{
    SensorDummy first(std::make_shared<PosePredictorFastTrackOnly>());
    const Utilities::_MouseData raw;
    const auto a = first.createSensorData(raw, raw, 0, 0);
    const auto b = first.createSensorData(raw, raw, 0, 0);
    SensorDummy second(std::make_shared<PosePredictorFastTrackOnly>());
    const auto c = second.createSensorData(raw, raw, 0, 0);
    EXPECT_EQ(b->id(), a->id() + 1);
    EXPECT_EQ(c->id(), b->id() + 1);
    EXPECT_EQ(a->timestamp(), 0u);
    EXPECT_FALSE(a->isMerged());
}

TEST(SensorBase, TrackedPosesGoToThePredictor)
{
    SensorDummy sensor(std::make_shared<PosePredictorFastTrackOnly>());
    TrackedPose record;
    record.firstSampleId = 4;
    record.lastSampleId = 6;
    record.displacement = {0.001, 0.0, 0.0};
    sensor.addTrackedPose(record);
    ASSERT_EQ(sensor.predictor()->trackedPoseMap().size(), 1u);
    EXPECT_EQ(sensor.predictor()->trackedPoseMap().begin()->first, 6);
}

} // namespace
