/*
 * Checks a sensor with two lasers, whose raw records carry the second laser in the gyroscope
 * slots. The fixture turns record pairs into samples and estimates them through the whole sensor,
 * where a lost, disagreeing or stuck laser widens the covariance. The pose estimator and the laser
 * checker are then tested on their own with hand-picked geometry. Stuck flags live outside the
 * checker and are shared by reference, so they carry over from one estimate to the next and even
 * to another checker.
 */
#include "SensorTestSupport.h"

#include <device/sensors/LaserChecker.h>
#include <device/sensors/PoseEstimatorLL.h>
#include <device/sensors/PosePredictor.h>
#include <device/sensors/SensorLL.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Hal;
using Utilities::_MouseData;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;

namespace {

// First laser in the laser slots, second in the gyroscope slots.
_MouseData twoLasers(
    std::int32_t x1, std::int32_t y1, std::uint8_t q1, std::int32_t x2, std::int32_t y2, std::uint8_t q2)
{
    _MouseData record;
    record.laserX = x1;
    record.laserY = y1;
    record.laserQuality = q1;
    record.gyroZ = x2;
    record.gyroY = y2;
    record.gyroX = q2;
    return record;
}

SensorLLParams symmetricParams()
{
    SensorLLParams p;
    // The sensors sit 0.02 apart with the origin midway, so equal and opposite displacements are a
    // pure rotation and equal ones a pure translation. The first laser of a record is the right
    // one.
    p.rightOffsetX = 0.01;
    p.leftOffsetX = -0.01;
    p.rightScaling = 1e-4;
    p.leftScaling = 1e-4;
    p.baseCovariance = CovMatrix3::diagonal(4e-6, 9e-6, 1e-4);
    // A quality equal to this value already counts as lost: 30 is lost, 31 is not. The lift-off
    // threshold of the gyroscope sensor treats equality the other way.
    p.liftoffSensitivityLaser = 30;
    return p;
}

class SensorLLFixture : public ::testing::Test {
protected:
    SensorLLFixture()
        : checker(std::make_shared<LaserCheckerGeometric>(0.4, flags))
        , sensor(symmetricParams(), std::make_shared<PoseEstimatorLL>(symmetricParams()), checker,
              std::make_shared<PosePredictorLL>())
    {
        // Places the sensors on the x axis, matching symmetricParams. The checker compares the two
        // displacements along this line.
        checker->setGeometry(-0.01, 0.0, 0.01, 0.0);
    }

    // The motion (dx1, dy1) and (dx2, dy2) in camera directions, at the given qualities.
    std::shared_ptr<SensorDataLL> sample(std::int32_t dx1, std::int32_t dy1, std::int32_t dx2,
        std::int32_t dy2, std::uint8_t q1 = 200, std::uint8_t q2 = 200)
    {
        // The sensor negates y counts, so they are subtracted here and the sample reports dy1 and
        // dy2 as they were passed in.
        const _MouseData previous = twoLasers(100, 100, 200, 100, 100, 200);
        const _MouseData current = twoLasers(100 + dx1, 100 - dy1, q1, 100 + dx2, 100 - dy2, q2);
        return std::static_pointer_cast<SensorDataLL>(sensor.createSensorData(previous, current, 0, 0));
    }

    const CovMatrix3& base() const { return sensor.params().baseCovariance; }

    // Declaration order matters: the checker refers to these flags and the sensor is built from
    // the checker, so flags must be built first and destroyed last.
    LaserStuckFlags flags;
    std::shared_ptr<LaserCheckerGeometric> checker;
    SensorLL sensor;
};

TEST_F(SensorLLFixture, LostLaserTakesTheOtherLasersMotion)
{
    struct Case {
        std::uint8_t q1, q2;
        std::int32_t poseLabel, auxLabel;
        std::int32_t laser1Dx, laser2Dx;
    };
    // First laser moves 4, second 9; quality 30 counts as lost.
    for (const Case& c : {Case{31, 31, 0, 0, 4, 9}, Case{30, 31, 0, 1, 9, 9}, Case{31, 30, 0, 2, 4, 4},
             Case{30, 30, 3, 0, 9, 9}}) {
        // The second laser's y is 2 and the first's is 1, which shows whose motion was used.
        // auxLabel names a single lost laser, 1 or 2. With both lost it stays 0, poseLabel becomes
        // 3, and both slots end up with the second laser's motion.
        const auto s = sample(4, 1, 9, 2, c.q1, c.q2);
        SCOPED_TRACE(testing::Message() << int(c.q1) << ", " << int(c.q2));
        EXPECT_EQ(s->poseLabel(), c.poseLabel);
        EXPECT_EQ(s->auxLabel(), c.auxLabel);
        EXPECT_EQ(s->laser1Dx(), c.laser1Dx);
        EXPECT_EQ(s->laser2Dx(), c.laser2Dx);
        EXPECT_EQ(s->laser1Dy(), c.laser1Dx == 4 ? 1 : 2);
        EXPECT_EQ(s->laser2Dy(), c.laser2Dx == 4 ? 1 : 2);
        // The motion is replaced but the qualities stay as read, so a lost laser can still be
        // recognised by its own value.
        EXPECT_EQ(s->laser1Sq(), c.q1);
        EXPECT_EQ(s->laser2Sq(), c.q2);
    }
}

TEST_F(SensorLLFixture, YCountsAreTurnedAndAxesCanBeLeftOut)
{
    const _MouseData previous = twoLasers(0, 10, 200, 0, 10, 200);
    const _MouseData current = twoLasers(3, 15, 200, -2, 12, 200);
    const auto s = std::static_pointer_cast<SensorDataLL>(sensor.createSensorData(previous, current, 0, 0));
    EXPECT_EQ(s->laser1Dy(), -5);
    EXPECT_EQ(s->laser2Dy(), -2);

    const auto masked = std::static_pointer_cast<SensorDataLL>(sensor.createSensorData(
        previous, current, SensorBase::EAxisMask_FirstLaserY | SensorBase::EAxisMask_SecondLaserX, 0));
    EXPECT_EQ(masked->laser1Dx(), 3);
    EXPECT_EQ(masked->laser1Dy(), 0);
    EXPECT_EQ(masked->laser2Dx(), 0);
    EXPECT_EQ(masked->laser2Dy(), -2);
}

TEST_F(SensorLLFixture, MotionMagnitudeOfTheMeanTruncatesTowardZero)
{
    EXPECT_EQ(sample(3, 0, 0, 0)->motionMagnitude(), 1.0f);
    // The mean is taken in integers: -3 / 2 gives -1, whose square is 1. Rounding down would give
    // -2 and a magnitude of 4. The result is a squared length, without a root.
    EXPECT_EQ(sample(-3, 0, 0, 0)->motionMagnitude(), 1.0f);
    EXPECT_EQ(sample(4, 6, 2, 2)->motionMagnitude(), 9.0f + 16.0f);
}

TEST_F(SensorLLFixture, MergeKeepsTheQualitiesUnlessTheOtherIsNewer)
{
    auto a = sample(1, 2, 3, 4, 100, 110);
    a->setTimestamp(500);
    auto older = sample(10, 20, 30, 40, 50, 60);
    older->setTimestamp(400);
    a->merge(older);
    EXPECT_EQ(a->laser1Dx(), 11);
    EXPECT_EQ(a->laser2Dy(), 44);
    // The older sample's quality of 50 is lower but is not taken over. Here the time decides,
    // whereas the gyroscope sample keeps the smaller quality.
    EXPECT_EQ(a->laser1Sq(), 100);
    EXPECT_EQ(a->timestamp(), 500u);

    auto lost = sample(0, 0, 0, 0, 10, 10);
    lost->setTimestamp(600);
    a->merge(lost);
    // The newer sample brings its label along: with both qualities at 10 it was marked as having
    // lost both lasers.
    EXPECT_EQ(a->poseLabel(), 3);
    EXPECT_EQ(a->laser1Sq(), 10);
    EXPECT_EQ(a->timestamp(), 600u);
    EXPECT_TRUE(a->isMerged());
}

TEST_F(SensorLLFixture, TextLines)
{
    auto s = sample(1, -2, 3, -4, 200, 90);
    s->setTimestamp(42);
    EXPECT_EQ(s->typeName(), "SensorDataLL");
    EXPECT_EQ(s->header(), "   id       timestamp laser1Dx laser1Dy laser1Sq laser2Dx laser2Dy laser2Sq");
    char expected[128];
    std::snprintf(
        expected, sizeof expected, "%5d              42      1     -2    200      3     -4     90", s->id());
    EXPECT_EQ(s->dataLine(), expected);
}

TEST_F(SensorLLFixture, CleanSampleHasTheBaseCovarianceAndALostLaserWidensIt)
{
    const auto clean = sample(10, 0, 10, 0);
    const auto lost = sample(10, 0, 10, 0, 30, 200);
    sensor.setCurrentSample(clean);
    const CovPose first = sensor.estimatePose(0);
    EXPECT_EQ(first.covariance, base());
    EXPECT_EQ(sensor.hintKind(), 1);
    EXPECT_NEAR(first.pose.x, 10e-4, 1e-15);
    EXPECT_EQ(first.pose.phi, 0.0);

    sensor.setCurrentSample(lost);
    const CovPose second = sensor.estimatePose(0);
    // The motion equals that of the clean sample, so the factor of 5 comes from the lost laser
    // alone. It applies to the rotation too, since that is derived from both lasers.
    EXPECT_DOUBLE_EQ(second.covariance.element(0), base().element(0) * 5);
    EXPECT_DOUBLE_EQ(second.covariance.element(2), base().element(2) * 5);
    EXPECT_DOUBLE_EQ(second.covariance.element(5), base().element(5) * 5);
}

TEST_F(SensorLLFixture, DisagreeingLasersClearTheHintAndWidenTheCovariance)
{
    // Along the line through the sensors the two moved 40 and 10 counts.
    sensor.setCurrentSample(sample(40, 0, 10, 0));
    // The difference of 30 counts is 30 / 40 = 0.75 of the larger displacement, above the
    // checker's limit of 0.4, so the hint drops to 0.
    const CovPose pose = sensor.estimatePose(0);
    EXPECT_EQ(sensor.hintKind(), 0);
    EXPECT_DOUBLE_EQ(pose.covariance.element(0), base().element(0) * 5);
}

TEST_F(SensorLLFixture, StuckLaserWidensTheCovariance)
{
    for (int k = 0; k < 3; ++k) {
        sensor.setCurrentSample(sample(0, 0, 20, 20));
        sensor.estimatePose(0);
    }
    // Three estimates are needed because the checker does not judge a laser until it holds three
    // readings. The first stayed at 0 while the second moved 20.
    EXPECT_TRUE(flags.laser1Stuck);
    // The lasers agree now; the stuck flag alone widens the covariance.
    sensor.setCurrentSample(sample(1, 0, 1, 1));
    const CovPose pose = sensor.estimatePose(0);
    EXPECT_EQ(sensor.hintKind(), 1);
    // The last three readings of the first laser are still small, so one moving sample does not
    // clear the flag.
    EXPECT_TRUE(flags.laser1Stuck);
    EXPECT_DOUBLE_EQ(pose.covariance.element(5), base().element(5) * 5);
}

TEST_F(SensorLLFixture, EstimateWithoutASampleLogs)
{
    testsupport::RecordingLog log;
    sensor.estimatePose(0);
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, "./desktop/utils/Driver.Sensor.SensorLL", "empty m_currenstSensorData"));
}

TEST(SensorPoseEstimatorLL, RotationFromTheDifferenceOfTheTwoDisplacements)
{
    PoseEstimatorLL estimator(symmetricParams());
    LaserStuckFlags flags;
    // This sensor merely builds samples. It gets no pose estimator because the estimator under
    // test is called directly.
    SensorLL sensor(symmetricParams(), nullptr, std::make_shared<LaserCheckerGeometric>(0.4, flags),
        std::make_shared<PosePredictorLL>());

    // uR = (0, 0.0001), uL = (0, -0.0001): a turn of 0.01 about the midpoint.
    const auto turn
        = sensor.createSensorData(twoLasers(0, 0, 200, 0, 0, 200), twoLasers(0, -1, 200, 0, 1, 200), 0, 0);
    // The displacements differ by 0.0002 across a spacing of 0.02, which gives the angle 0.01.
    // Their mean is zero, so no translation remains.
    const CovPose turned = estimator.estimate(turn);
    EXPECT_NEAR(turned.pose.phi, 0.01, 1e-12);
    EXPECT_NEAR(turned.pose.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.pose.y, 0.0, 1e-15);
    EXPECT_EQ(turned.covariance, symmetricParams().baseCovariance);

    // The same displacement at both sensors: a pure translation.
    const auto shift
        = sensor.createSensorData(twoLasers(0, 0, 200, 0, 0, 200), twoLasers(5, 3, 200, 5, 3, 200), 0, 0);
    const CovPose shifted = estimator.estimate(shift);
    EXPECT_EQ(shifted.pose.phi, 0.0);
    EXPECT_NEAR(shifted.pose.x, 5e-4, 1e-15);
    EXPECT_NEAR(shifted.pose.y, -3e-4, 1e-15);

    // A null sample gives a default pose instead of being dereferenced.
    EXPECT_EQ(estimator.estimate(nullptr), CovPose());
}

TEST(SensorPoseEstimatorLL, SensorAnglesTurnTheirCounts)
{
    SensorLLParams p = symmetricParams();
    p.rightAngle = M_PI / 2;
    PoseEstimatorLL estimator(p);
    LaserStuckFlags flags;
    SensorLL sensor(
        p, nullptr, std::make_shared<LaserCheckerGeometric>(0.4, flags), std::make_shared<PosePredictorLL>());
    // The right sensor's x is the camera's y.
    const auto s
        = sensor.createSensorData(twoLasers(0, 0, 200, 0, 0, 200), twoLasers(1, 0, 200, 0, -1, 200), 0, 0);
    // The first laser's x count, turned by 90 degrees, becomes 1e-4 along y. The second laser's y
    // count of -1 is negated to the same 1e-4. Equal displacements mean a pure translation.
    const CovPose pose = estimator.estimate(s);
    EXPECT_NEAR(pose.pose.phi, 0.0, 1e-12);
    EXPECT_NEAR(pose.pose.x, 0.0, 1e-15);
    EXPECT_NEAR(pose.pose.y, 1e-4, 1e-15);
}

TEST(SensorLaserChecker, GeometricCheckJudgesAlongTheSensorLine)
{
    LaserStuckFlags flags;
    LaserCheckerGeometric loose(0.61, flags);
    LaserCheckerGeometric strict(0.59, flags);
    for (LaserCheckerGeometric* checker : {&loose, &strict})
        checker->setGeometry(0.0, 0.0, 0.01, 0.0);
    EXPECT_EQ(loose.axisX(), 1.0f);
    EXPECT_EQ(loose.axisY(), 0.0f);

    // Both shorter than 2 counts: not judged, whatever the axis.
    EXPECT_TRUE(strict.check(1, 1, -1, 0.5));
    // d = 6, ratio 0.6.
    EXPECT_TRUE(loose.check(10, 0, 4, 0));
    // The difference of 6 is divided by the larger displacement, 10. The limits 0.61 and 0.59 lie
    // just on either side of that 0.6.
    EXPECT_FALSE(strict.check(10, 0, 4, 0));
    // A difference of at most 3 counts always passes.
    EXPECT_TRUE(strict.check(10, 0, 7, 0));
    EXPECT_TRUE(strict.check(0, 0, 0, 0));
    // Across the line the displacements may differ (that is the rotation).
    EXPECT_TRUE(strict.check(10, 40, 10, -40));

    // Two sensors at the same point define no line. The axis becomes zero instead of the result of
    // dividing by a zero length.
    LaserCheckerGeometric unplaced(0.4, flags);
    unplaced.setGeometry(0.01, 0.01, 0.01, 0.01);
    EXPECT_EQ(unplaced.axisX(), 0.0f);
    EXPECT_EQ(unplaced.axisY(), 0.0f);
}

TEST(SensorLaserChecker, IdleLaserBesideAMovingOneIsFlaggedStuck)
{
    LaserStuckFlags flags;
    LaserCheckerGeometric checker(0.4, flags);
    EXPECT_EQ(checker.updateStuckState(0, 0, 20, 20), 0);
    EXPECT_EQ(checker.updateStuckState(1, 0, 20, 20), 0);
    // The first two calls return 0 because the history is not full yet. The third completes it
    // with x readings 0, 1, 0 beside a laser that moves 20.
    EXPECT_EQ(checker.updateStuckState(0, 0, 20, 20), LaserCheckerBase::EStuckBit_FirstLaser);
    EXPECT_TRUE(flags.laser1Stuck);

    // The flag holds while one of the last three x and one of the last three
    // y readings stay within 8 counts.
    EXPECT_EQ(checker.updateStuckState(9, 9, 20, 20), LaserCheckerBase::EStuckBit_FirstLaser);
    EXPECT_EQ(checker.updateStuckState(9, 9, 20, 20), LaserCheckerBase::EStuckBit_FirstLaser);
    // Two readings of 9 still leave the earlier 0 among the last three. The third pushes it out,
    // and the flag clears.
    EXPECT_EQ(checker.updateStuckState(9, 9, 20, 20), 0);
    EXPECT_FALSE(flags.laser1Stuck);

    // The flags outlive the checker: a new checker sharing them reports them
    // before its history is full.
    flags.laser2Stuck = true;
    LaserCheckerGeometric fresh(0.4, flags);
    EXPECT_EQ(fresh.updateStuckState(0, 0, 0, 0), LaserCheckerBase::EStuckBit_SecondLaser);
}

TEST(SensorLaserChecker, SecondLaserIsJudgedTheSameWayAndQuietLasersAreNot)
{
    LaserStuckFlags flags;
    LaserCheckerGeometric checker(0.4, flags);
    for (int k = 0; k < 3; ++k)
        checker.updateStuckState(30, -30, 0, 1);
    EXPECT_EQ(checker.updateStuckState(30, -30, 0, 1), LaserCheckerBase::EStuckBit_SecondLaser);

    // Separate flags are needed, since a checker reports whatever is already set in the ones it
    // shares, and the second laser is flagged above.
    LaserStuckFlags otherFlags;
    LaserCheckerGeometric both(0.4, otherFlags);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(both.updateStuckState(0, 0, 0, 0), 0);
    // A slowly moving other laser (quiet) does not make an idle one stuck.
    LaserCheckerGeometric slow(0.4, otherFlags);
    // The other laser moves by 12 in x and by 0, 3 and 6 in y, too little to prove the first one
    // stuck.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(slow.updateStuckState(0, 0, 12, 3 * k), 0);
}

} // namespace
