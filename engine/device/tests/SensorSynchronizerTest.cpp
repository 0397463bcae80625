#include "SensorTestSupport.h"

#include <device/sensors/PosePredictor.h>
#include <device/sensors/SampleSynchronizer.h>
#include <device/sensors/SensorBase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace Hal;
using sensortest::rawRecord;
using Utilities::_MouseData;
using Utilities::Types::Basic::SharedIplImage;

namespace {

// Notes the records each sample is made from.
class RecordingSensor : public SensorBase {
public:
    struct Call {
        _MouseData previous;
        _MouseData current;
        std::int32_t flags;
    };

    RecordingSensor()
        : SensorBase(std::make_shared<PosePredictorLL>())
    {
    }

    Utilities::Types::Basic::CovPose estimatePose(std::uint64_t) override { return {}; }
    std::shared_ptr<SensorDataBase> createSensorData(
        const _MouseData& previous, const _MouseData& current, std::int32_t flags, std::int32_t) override
    {
        calls.push_back({previous, current, flags});
        return std::make_shared<sensortest::TestSample>(0, 0.0f, nextPoseLabel);
    }

    std::vector<Call> calls;
    std::int32_t nextPoseLabel = 0;
};

class SensorSynchronizerFixture : public ::testing::Test {
protected:
    SensorSynchronizerFixture()
        : sensor(std::make_shared<RecordingSensor>())
    {
        clock.setMicroseconds(5000000000000LL);
    }

    static SharedIplImage frame() { return SharedIplImage::create(2, 2, IPL_DEPTH_8U, 1); }

    void push(SampleSynchronizer& sync, const SharedIplImage& image, const _MouseData& raw)
    {
        sync.push(image, nullptr, raw, 0);
        clock.advance(std::chrono::milliseconds(33));
    }

    std::uint64_t nowMs() const { return std::uint64_t(clock.microseconds() / 1000); }

    // The laser counters paired with the second frame under the settings.
    std::int32_t composedLaserX(
        const SampleSynchronizer::Settings& settings, std::int32_t from, std::int32_t to)
    {
        SampleSynchronizer sync(sensor, settings, clock);
        push(sync, frame(), rawRecord(from, 0, 0));
        push(sync, frame(), rawRecord(to, 0, 0));
        return sensor->calls.back().current.laserX;
    }

    Utilities::ManualWallClock clock;
    std::shared_ptr<RecordingSensor> sensor;
};

TEST_F(SensorSynchronizerFixture, WirelessScannerFrameWaitsOnePushForItsCounters)
{
    const auto settings = SampleSynchronizer::settingsForProduct(7);
    EXPECT_EQ(settings.imageDelay, 1);
    EXPECT_EQ(settings.laserFraction, 0.5f);
    EXPECT_EQ(settings.gyroFraction, 0.0f);
    SampleSynchronizer sync(sensor, settings, clock);

    const SharedIplImage first = frame();
    const SharedIplImage second = frame();
    const std::uint64_t firstArrival = nowMs();
    push(sync, first, rawRecord(100, 50, 40, 7, 8, 9));
    EXPECT_FALSE(sync.output().first);
    EXPECT_FALSE(sync.output().second);
    EXPECT_TRUE(sensor->calls.empty());

    push(sync, second, rawRecord(103, 47, 200, 17, 18, 19));
    const auto [frameOut, sampleOut] = sync.output();
    EXPECT_EQ(frameOut.get(), first.get());
    ASSERT_TRUE(sampleOut);
    EXPECT_EQ(sampleOut->timestamp(), firstArrival);

    ASSERT_EQ(sensor->calls.size(), 1u);
    const RecordingSensor::Call& call = sensor->calls[0];
    // The first sample is taken against an all-zero record.
    EXPECT_EQ(call.previous.laserX, 0);
    EXPECT_EQ(call.previous.gyroZ, 0);
    // Laser halfway (1.5 and -1.5 round away from zero), the smaller
    // quality, the gyroscope of the next frame.
    EXPECT_EQ(call.current.laserX, 102);
    EXPECT_EQ(call.current.laserY, 48);
    EXPECT_EQ(call.current.laserQuality, 40);
    EXPECT_EQ(call.current.gyroZ, 17);
    EXPECT_EQ(call.current.gyroY, 18);
    EXPECT_EQ(call.current.gyroX, 19);

    push(sync, frame(), rawRecord(103, 47, 200, 17, 18, 19));
    EXPECT_EQ(sync.output().first.get(), second.get());
    ASSERT_EQ(sensor->calls.size(), 2u);
    EXPECT_EQ(sensor->calls[1].previous.laserX, 102);
    EXPECT_EQ(sensor->calls[1].current.laserX, 103);
}

TEST_F(SensorSynchronizerFixture, InterpolationTakesTheShorterWayAcrossTheWrap)
{
    const auto settings = SampleSynchronizer::settingsForProduct(7);
    EXPECT_EQ(composedLaserX(settings, 100, 103), 102);
    EXPECT_EQ(composedLaserX(settings, 100, 97), 98);
    EXPECT_EQ(composedLaserX(settings, 32767, -32767), -32768);
    // A step of -1 halved rounds to -1 and wraps back to the top.
    EXPECT_EQ(composedLaserX(settings, -32768, 32767), 32767);
}

TEST_F(SensorSynchronizerFixture, FractionsAreClampedAndZeroSkipsTheInterpolation)
{
    SampleSynchronizer::Settings settings;
    settings.laserFraction = 2.0f;
    EXPECT_EQ(composedLaserX(settings, 100, 110), 110);
    settings.laserFraction = -0.5f;
    EXPECT_EQ(composedLaserX(settings, 100, 110), 100);
    settings.laserFraction = 0.0f;
    EXPECT_EQ(composedLaserX(settings, 100, 110), 110);
    settings.laserFraction = 0.25f;
    EXPECT_EQ(composedLaserX(settings, 100, 110), 103);
}

TEST_F(SensorSynchronizerFixture, QualityCountersInterpolateOrTakeTheSmaller)
{
    SampleSynchronizer::Settings settings;
    settings.laserFraction = 0.5f;
    settings.gyroFraction = 0.5f;
    settings.interpolateLaserQuality = true;
    settings.interpolateGyroX = false;
    SampleSynchronizer sync(sensor, settings, clock);
    push(sync, frame(), rawRecord(0, 0, 250, 0, 0, 40));
    push(sync, frame(), rawRecord(0, 0, 4, 10, -10, 200));
    const _MouseData& composed = sensor->calls.back().current;
    EXPECT_EQ(composed.laserQuality, 255);
    EXPECT_EQ(composed.gyroX, 40);
    EXPECT_EQ(composed.gyroZ, 5);
    EXPECT_EQ(composed.gyroY, -5);
}

TEST_F(SensorSynchronizerFixture, RecordWithoutImageMakesNoFrameOrSampleOnePushLater)
{
    SampleSynchronizer sync(sensor, SampleSynchronizer::settingsForProduct(7), clock);
    const SharedIplImage a = frame();
    const SharedIplImage c = frame();
    push(sync, a, rawRecord(10, 0, 200));
    _MouseData noImage = rawRecord(20, 0, 200);
    noImage.noImage = 1;
    push(sync, frame(), noImage);
    EXPECT_EQ(sync.output().first.get(), a.get());
    const auto sampleOfA = sync.output().second;

    push(sync, c, rawRecord(30, 0, 200));
    EXPECT_FALSE(sync.output().first);
    // The sample of the last frame output stays.
    EXPECT_EQ(sync.output().second, sampleOfA);
    EXPECT_EQ(sensor->calls.size(), 1u);

    push(sync, frame(), rawRecord(40, 0, 200));
    EXPECT_EQ(sync.output().first.get(), c.get());
    ASSERT_EQ(sensor->calls.size(), 2u);
    // The new sample spans from the last one's record: nothing is lost.
    EXPECT_EQ(sensor->calls[1].previous.laserX, sensor->calls[0].current.laserX);
    EXPECT_EQ(sensor->calls[1].current.laserX, 35);
}

TEST_F(SensorSynchronizerFixture, OtherProductsPairEachFrameWithItsOwnRecord)
{
    const auto settings = SampleSynchronizer::settingsForProduct(3);
    EXPECT_EQ(settings.imageDelay, 0);
    EXPECT_EQ(settings.laserFraction, 0.0f);
    SampleSynchronizer sync(sensor, settings, clock);
    const SharedIplImage a = frame();
    const std::uint64_t arrival = nowMs();
    sync.push(a, nullptr, rawRecord(5, 6, 70, 1, 2, 3), SensorBase::EAxisMask_FirstLaserY);
    EXPECT_EQ(sync.output().first.get(), a.get());
    EXPECT_EQ(sync.output().second->timestamp(), arrival);
    ASSERT_EQ(sensor->calls.size(), 1u);
    EXPECT_EQ(sensor->calls[0].current.laserX, 5);
    EXPECT_EQ(sensor->calls[0].current.laserQuality, 70);
    EXPECT_EQ(sensor->calls[0].flags, SensorBase::EAxisMask_FirstLaserY);
}

TEST_F(SensorSynchronizerFixture, ExtraObjectWithoutImageStillMakesAnOutput)
{
    SampleSynchronizer sync(sensor, SampleSynchronizer::Settings(), clock);
    const auto extra = std::make_shared<int>(7);
    sync.push(SharedIplImage(), extra, rawRecord(1, 0, 0), 0);
    EXPECT_EQ(sync.outputExtra(), extra);
    EXPECT_TRUE(sync.outputSample());
    EXPECT_FALSE(sync.outputFrame());
}

} // namespace
