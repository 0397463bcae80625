/*
 * Checks how a sensor with one laser and a gyroscope turns pairs of raw records into samples, and
 * samples into a motion with a covariance. The lift-off detector first runs alone on tables of
 * steps; the fixture then drives it through the sensor. There, creating a sample advances the lift
 * state, and estimating one moves the id from which elapsed frames are counted, so the order of
 * those calls matters. Sample ids come from a counter shared by the whole process.
 */
#include "SensorTestSupport.h"

#include <device/sensors/PosePredictor.h>
#include <device/sensors/SensorKY.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Hal;
using sensortest::rawRecord;
using Utilities::_MouseData;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;

namespace {

// The two qualities lie on either side of the laser threshold of 100 set in makeParams.
constexpr std::uint8_t kGood = 200;
constexpr std::uint8_t kBad = 20;

// The lift-off detector alone, sample by sample. Ids start above 1: the
// process's sample 1 has a rule of its own.
struct LiftStep {
    bool good;
    bool rotating;
    std::int32_t auxLabel;
};

// Feeds the steps to a fresh detector, so no lift state carries over between calls. Pass states to
// get the state after each step too.
std::vector<std::int32_t> runDetector(
    const std::vector<LiftStep>& steps, std::vector<std::int32_t>* states = nullptr)
{
    LiftOffDetector detector;
    std::vector<std::int32_t> labels;
    std::int32_t id = 10;
    for (const LiftStep& step : steps) {
        labels.push_back(detector.step(id++, step.good, step.rotating));
        if (states)
            states->push_back(detector.state());
    }
    return labels;
}

std::vector<std::int32_t> expectedLabels(const std::vector<LiftStep>& steps)
{
    std::vector<std::int32_t> labels;
    for (const LiftStep& step : steps)
        labels.push_back(step.auxLabel);
    return labels;
}

TEST(SensorLiftOff, ThirdGoodSampleAfterALiftIsTheFirstOnThePage)
{
    // The bad third sample starts the lift. Good samples four and five still give 1; the sixth,
    // the third good one in a row, gives 0.
    const std::vector<LiftStep> steps = {{true, false, 0}, {true, false, 0}, {false, false, 1},
        {true, false, 1}, {true, false, 1}, {true, false, 0}, {true, false, 0}};
    EXPECT_EQ(runDetector(steps), expectedLabels(steps));
}

TEST(SensorLiftOff, ABadSampleWhileComingDownStartsTheCountAgain)
{
    // The bad fourth sample throws away the two good ones before it. Samples five to seven supply
    // three new ones, so 0 appears at the seventh, not the fifth.
    const std::vector<LiftStep> steps = {{false, false, 1}, {true, false, 1}, {true, false, 1},
        {false, false, 1}, {true, false, 1}, {true, false, 1}, {true, false, 0}};
    EXPECT_EQ(runDetector(steps), expectedLabels(steps));
}

TEST(SensorLiftOff, RotatingTwiceWhileLiftedLandsOnTheFirstGoodSample)
{
    std::vector<std::int32_t> states;
    // The sample that starts the lift rotates, so does the next: lifted after rotating.
    const std::vector<LiftStep> steps
        = {{false, true, 1}, {false, true, 1}, {true, false, 0}, {false, false, 1}, {true, false, 1}};
    EXPECT_EQ(runDetector(steps, &states), expectedLabels(steps));
    // State 2 skips the three-sample count, so one good sample goes straight to 0. The next lift
    // starts at 1 and its good sample stays lifted: the earlier rotation is not remembered.
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, 2, 0, 1, 1}));

    // One rotating sample is not enough.
    const std::vector<LiftStep> once = {{false, true, 1}, {false, false, 1}, {true, false, 1}};
    EXPECT_EQ(runDetector(once), expectedLabels(once));
    // A bad sample after rotating goes back to plain lifted, counters cleared.
    states.clear();
    const std::vector<LiftStep> back
        = {{false, true, 1}, {false, true, 1}, {false, true, 1}, {true, false, 1}};
    EXPECT_EQ(runDetector(back, &states), expectedLabels(back));
    // The third sample rotates too, yet it moves state 2 back to 1, so the good fourth sample is
    // again just the first of three.
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, 2, 1, 1}));
}

TEST(SensorLiftOff, BadSampleWithIdOneCountsAsLiftedAfterRotating)
{
    LiftOffDetector detector;
    EXPECT_EQ(detector.step(1, false, false), 1);
    EXPECT_EQ(detector.state(), LiftOffDetector::ELiftState_LiftedRotating);
    EXPECT_EQ(detector.step(2, true, false), 0);
    // A good sample 1 goes through the table as usual.
    LiftOffDetector other;
    EXPECT_EQ(other.step(1, true, false), 0);
    EXPECT_EQ(other.state(), LiftOffDetector::ELiftState_OnPage);
}

// A sensor with its own lift-off state: laser threshold 100, rotation 140.
class SensorKYFixture : public ::testing::Test {
protected:
    // Each throwaway sample takes the next id from the process-wide counter. Once higher ids are
    // in use, the loop ends after a single sample.
    SensorKYFixture()
        : sensor(makeParams(), std::make_shared<PosePredictorKY>(), liftOff)
    {
        // Keep the samples of the tests away from the rule of the process's sample 1.
        while (sensortest::TestSample().id() < 2) { }
    }

    static SensorKYParams makeParams()
    {
        SensorKYParams p;
        p.sensorOffsetX = 0.01;
        p.sensorOffsetY = -0.02;
        p.laserScaling = 1e-4;
        p.gyroBias = 0.0;
        p.gyroScaling = 1e-3;
        p.baseCovariance = CovMatrix3::diagonal(4e-6, 9e-6, 1e-4);
        p.liftoffSensitivityLaser = 100;
        p.liftoffSensitivityRot = 140;
        return p;
    }

    // A sample of the motion (dx, dy, gz) at the given quality.
    std::shared_ptr<SensorDataKY> sample(
        std::int32_t dx, std::int32_t dy, std::int32_t gz, std::uint8_t quality = kGood)
    {
        const _MouseData previous = rawRecord(1000, 2000, kGood, 500, 0, 0);
        const _MouseData current = rawRecord(1000 + dx, 2000 + dy, quality, 500 + gz, 0, 0);
        return std::static_pointer_cast<SensorDataKY>(sensor.createSensorData(previous, current, 0, 0));
    }

    CovPose estimate(const std::shared_ptr<SensorDataBase>& s)
    {
        // Estimating has a lasting effect: the next estimate scales its covariance by the frames
        // elapsed since this sample.
        sensor.setCurrentSample(s);
        return sensor.estimatePose(0);
    }

    const CovMatrix3& base() const { return sensor.params().baseCovariance; }

    // Must stay declared before sensor: members are built in declaration order and the sensor's
    // constructor is given this object.
    LiftOffDetector liftOff;
    SensorKY sensor;
};

TEST_F(SensorKYFixture, SampleHoldsWrappedDifferencesAndAxisFlags)
{
    // The laser counters wrap at 16 bits: -32768 - 32767 = -65535, which becomes 1 after adding
    // 65536. The last field wraps at 8 bits: 4 - 250 = -246, which becomes 10.
    const _MouseData previous = rawRecord(32767, -32768, 150, 10, 20, 250);
    const _MouseData current = rawRecord(-32768, 32767, 160, 7, 25, 4);
    const auto s = std::static_pointer_cast<SensorDataKY>(sensor.createSensorData(previous, current, 0, 0));
    EXPECT_EQ(s->laserDx(), 1);
    EXPECT_EQ(s->laserDy(), -1);
    EXPECT_EQ(s->laserSq(), 160);
    EXPECT_EQ(s->gyroDz(), -3);
    EXPECT_EQ(s->gyroDy(), 5);
    EXPECT_EQ(s->gyroDx(), 10);
    EXPECT_EQ(s->poseLabel(), 0);

    const auto flagged = std::static_pointer_cast<SensorDataKY>(sensor.createSensorData(
        previous, current, SensorBase::EAxisMask_FirstLaserX | SensorBase::EAxisMask_FirstLaserY, 0));
    EXPECT_EQ(flagged->laserDx(), 0);
    EXPECT_EQ(flagged->laserDy(), 0);
    EXPECT_EQ(flagged->gyroDz(), -3);
}

TEST_F(SensorKYFixture, LiftOffLabelsFollowTheLaserQuality)
{
    std::vector<std::int32_t> labels;
    // Quality 99 starts a lift, while 100 equals the threshold and already counts as good. It is
    // the first of three good samples, so 0 returns at the sixth; were 100 bad, it would return
    // one sample later.
    for (std::uint8_t quality : {kGood, kGood, std::uint8_t(99), std::uint8_t(100), kGood, kGood, kGood})
        labels.push_back(sample(1, 1, 0, quality)->auxLabel());
    EXPECT_EQ(labels, (std::vector<std::int32_t>{0, 0, 1, 1, 1, 0, 0}));

    // A lifted sample rotating beyond the threshold counts toward the rotation.
    LiftOffDetector& detector = sensor.liftOffDetector();
    // The turn sits in the fifth argument, the one read as gyroDy. A count of 141 exceeds the
    // threshold of 140; -140 merely reaches it in size, so the rotation count stays at 1.
    const _MouseData previous = rawRecord(0, 0, kGood, 0, 0);
    sensor.createSensorData(previous, rawRecord(0, 0, kBad, 0, 141), 0, 0);
    EXPECT_EQ(detector.rotationCount(), 1);
    sensor.createSensorData(previous, rawRecord(0, 0, kBad, 0, -140), 0, 0);
    EXPECT_EQ(detector.rotationCount(), 1);
}

TEST_F(SensorKYFixture, CovarianceGrowsWithTheSquareOfTheFramesSinceTheLastEstimate)
{
    const auto first = sample(10, 0, 0);
    EXPECT_EQ(estimate(first).covariance, base());
    // The same sample again: no frame elapsed.
    EXPECT_EQ(estimate(first).covariance, CovMatrix3());

    sample(0, 0, 0);
    sample(0, 0, 0);
    // The two samples before this one are never estimated but still use up ids. So 3 frames have
    // passed since the last estimate and the factor is 3 * 3 = 9.
    const auto fourth = sample(10, 0, 0);
    ASSERT_EQ(fourth->id(), first->id() + 3);
    const CovMatrix3 nine = estimate(fourth).covariance;
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(nine.element(k), base().element(k) * 3 * 3) << k;
}

TEST_F(SensorKYFixture, LiftedSampleWidensTheTranslationAndKeepsTheGyroRotation)
{
    sample(0, 0, 0);
    const auto lifted = sample(50, 50, 20, kBad);
    ASSERT_EQ(lifted->auxLabel(), 1);
    sample(0, 0, 0, kBad);
    sample(0, 0, 0, kBad);
    // Three ids after the lifted sample, hence a factor of 9. The lift multiplies the translation
    // variances by another 5, giving 45, while the rotation stays at 9 because the gyroscope still
    // measures it.
    const auto later = sample(50, 50, 20, kBad);

    estimate(lifted);
    const CovPose pose = estimate(later);
    // No tracked poses: the predictor has no motion to offer.
    EXPECT_EQ(pose.pose.x, 0.0);
    EXPECT_EQ(pose.pose.y, 0.0);
    // The expectation repeats the sensor's change of sign and its rounding to single precision, so
    // the two can be compared exactly.
    EXPECT_EQ(pose.pose.phi, double(-float(20 * 1e-3)));
    EXPECT_DOUBLE_EQ(pose.covariance.element(0), base().element(0) * 45);
    EXPECT_DOUBLE_EQ(pose.covariance.element(2), base().element(2) * 45);
    EXPECT_DOUBLE_EQ(pose.covariance.element(5), base().element(5) * 9);
}

TEST_F(SensorKYFixture, LiftedSampleTakesTheTranslationFromTheTrackedMotion)
{
    auto start = sample(0, 0, 0);
    start->setTimestamp(1000);
    auto end = sample(0, 0, 0);
    end->setTimestamp(1100);
    estimate(start);
    estimate(end);
    TrackedPose record;
    record.firstSampleId = start->id();
    record.lastSampleId = end->id();
    record.displacement = {0.002, 0.001, 0.5};
    sensor.addTrackedPose(record);

    const auto lifted = sample(7, 7, 30, kBad);
    lifted->setTimestamp(1150);
    const CovPose pose = estimate(lifted);
    // The lifted sample comes 50 ms after the end of a 100 ms displacement, which gives half of
    // 0.002. The predictor damps translation by 0.9, so 0.001 becomes 0.0009. The 7 laser counts
    // are ignored.
    EXPECT_NEAR(pose.pose.x, 0.0009, 1e-15);
    EXPECT_NEAR(pose.pose.y, 0.00045, 1e-15);
    // The rotation is still the gyroscope's.
    EXPECT_EQ(pose.pose.phi, double(-float(30 * 1e-3)));
}

TEST_F(SensorKYFixture, LaserMotionTurnedAboutTheSensorPosition)
{
    // The offsets go through single precision in the sensor; plain 0.01 here would miss the 1e-15
    // tolerance.
    const double vx = double(float(0.01));
    const double vy = double(float(-0.02));

    const CovPose moved = estimate(sample(30, -20, 40));
    const double dphi = double(-float(40 * 1e-3));
    const double tx = 30 * 1e-4;
    const double ty = 20 * 1e-4;
    // The laser measures motion at the sensor, so the camera's motion is R * (t - v) + v, with v
    // the sensor position. The y count is negated first: -20 gives ty = 0.002.
    EXPECT_NEAR(moved.pose.x, std::cos(dphi) * (tx - vx) - std::sin(dphi) * (ty - vy) + vx, 1e-15);
    EXPECT_NEAR(moved.pose.y, std::sin(dphi) * (tx - vx) + std::cos(dphi) * (ty - vy) + vy, 1e-15);
    EXPECT_EQ(moved.pose.phi, dphi);

    // A still laser is believed up to 90 gyroscope steps: a pure rotation
    // of the camera about the sensor.
    const CovPose turned = estimate(sample(0, 0, 90));
    const double phi90 = double(-float(90 * 1e-3));
    EXPECT_NEAR(turned.pose.x, vx - std::cos(phi90) * vx + std::sin(phi90) * vy, 1e-15);
    EXPECT_NEAR(turned.pose.y, vy - std::sin(phi90) * vx - std::cos(phi90) * vy, 1e-15);
    EXPECT_EQ(turned.pose.phi, phi90);

    // Beyond that, with no laser motion at all, nothing is trusted.
    const CovPose still = estimate(sample(0, 0, 91));
    EXPECT_EQ(still.pose.x, 0.0);
    EXPECT_EQ(still.pose.y, 0.0);
    // The gyroscope's own -0.091 is dropped as well, not just the translation.
    EXPECT_EQ(still.pose.phi, 0.0);
}

TEST_F(SensorKYFixture, GyroBiasIsTakenOffBeforeScaling)
{
    SensorKYParams p = makeParams();
    p.gyroBias = 2.5;
    SensorKY biased(p, std::make_shared<PosePredictorKY>(), liftOff);
    // The 5 laser counts keep this sample out of the still-laser case. The rotation is (10 - 2.5)
    // * 1e-3 = 0.0075 before its sign is turned.
    const auto s = biased.createSensorData(rawRecord(0, 0, kGood, 0), rawRecord(5, 0, kGood, 10), 0, 0);
    biased.setCurrentSample(s);
    EXPECT_EQ(biased.estimatePose(0).pose.phi, double(-float((10 - 2.5) * 1e-3)));
}

TEST_F(SensorKYFixture, EstimateWithoutASampleLogsAndReportsNoMotion)
{
    testsupport::RecordingLog log;
    const CovPose pose = sensor.estimatePose(0);
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, "./desktop/utils/Driver.Sensor.SensorKY", "empty m_currenstSensorData"));
    EXPECT_EQ(pose.pose.x, 0.0);
    EXPECT_EQ(pose.covariance, base());
    // The failed call must not leave an id behind, or the next real estimate would count its
    // frames from it.
    EXPECT_EQ(sensor.previousSampleId(), SensorBase::kNoPreviousSample);
}

TEST_F(SensorKYFixture, MergeAddsMotionAndKeepsTheNewerLabels)
{
    auto older = sample(3, 4, 5, 150);
    older->setTimestamp(100);
    auto newer = sample(1, -2, 7, 120);
    newer->setTimestamp(200);
    const std::int32_t olderId = older->id();

    // An older sample merged into a newer one: newer time, smaller quality.
    auto target = sample(1, -2, 7, 180);
    target->setTimestamp(200);
    target->merge(older);
    EXPECT_EQ(target->laserDx(), 4);
    EXPECT_EQ(target->laserDy(), 2);
    EXPECT_EQ(target->gyroDz(), 12);
    EXPECT_EQ(target->timestamp(), 200u);
    EXPECT_EQ(target->laserSq(), 150);
    EXPECT_TRUE(target->isMerged());

    // A newer one merged in: its time, quality and lift label come along.
    older->merge(newer);
    EXPECT_EQ(older->id(), olderId);
    EXPECT_EQ(older->timestamp(), 200u);
    EXPECT_EQ(older->laserSq(), 120);
    EXPECT_EQ(older->motionMagnitude(), float(4 * 4 + 2 * 2));
}

TEST_F(SensorKYFixture, TextLinesKeepTheirColumns)
{
    // The raw record takes the gyroscope as z, y, x, whereas the text line prints x, y, z: 4,
    // -100, 2 comes out as 2, -100, 4.
    auto s = std::static_pointer_cast<SensorDataKY>(
        sensor.createSensorData(rawRecord(0, 0, 0, 0, 0, 0), rawRecord(-3, 12, 200, 4, -100, 2), 0, 0));
    s->setTimestamp(1234567890123ull);
    EXPECT_EQ(s->typeName(), "SensorDataKY");
    EXPECT_EQ(s->header(), "   id       timestamp laserDx laserDy laserSq gyroDx gyroDy gyroDz");
    char expected[128];
    // The id depends on how many samples the process made before, so it is filled in at run time.
    std::snprintf(
        expected, sizeof expected, "%5d   1234567890123     -3     12    200      2   -100      4", s->id());
    EXPECT_EQ(s->dataLine(), expected);
}

} // namespace
