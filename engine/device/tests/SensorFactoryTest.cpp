#include "HwdataTestSupport.h"

#include <config/ConfigDriver.h>
#include <config/ConfigManager.h>
#include <device/hwdata/UserData.h>
#include <device/sensors/LaserChecker.h>
#include <device/sensors/PoseEstimatorLL.h>
#include <device/sensors/PosePredictor.h>
#include <device/sensors/SensorDummy.h>
#include <device/sensors/SensorFactory.h>
#include <device/sensors/SensorKY.h>
#include <device/sensors/SensorLL.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

using namespace Hal;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

namespace {

const char* const kFactoryTag = "./desktop/utils/Driver.DriverFactory";

class SensorFactoryFixture : public hwdatatest::ConfigHome {
protected:
    SensorFactoryFixture()
    {
        // The built-in driver settings: an earlier test of the run may have
        // opened a scanner, which selects its product's profile.
        m_profile = manager()->getCurrentProfile();
        manager()->setProfile(QStringLiteral("default"));
        Utilities::SensorParams& sensor = record.sensorParams();
        sensor.setMetersPerMouseUnit(2e-5, 3e-5);
        sensor.setCamToLeftMouseVec(-0.01, 0.002);
        sensor.setCamToRightMouseVec(0.01, 0.003);
        sensor.setCamToLeftMouseAngle(0.1f);
        sensor.setCamToRightMouseAngle(-0.2f);
        sensor.setGyroDegPerStep(0.0012);
        sensor.setGyroBias(0.25);
    }

    static CovMatrix3 expectedBase()
    {
        const double sx = float(0.000543), sy = float(0.000415), sphi = float(0.0119);
        return CovMatrix3::diagonal(sx * sx, sy * sy, sphi * sphi);
    }

    ~SensorFactoryFixture() override { manager()->setProfile(m_profile); }

    static Utilities::ConfigManager* manager()
    {
        return GenericSingleton<Utilities::ConfigManager>::instance();
    }

    Utilities::UserData record;

private:
    QString m_profile;
};

TEST_F(SensorFactoryFixture, LaserAndGyroSensorFromTheRecordAndTheDriverSettings)
{
    const auto made = SensorFactoryKY().createSensor(record);
    const auto sensor = std::dynamic_pointer_cast<SensorKY>(made);
    ASSERT_TRUE(sensor);
    EXPECT_TRUE(std::dynamic_pointer_cast<PosePredictorKY>(sensor->predictor()));
    EXPECT_FALSE(sensor->estimator());
    EXPECT_FALSE(sensor->laserChecker());

    const SensorKYParams& p = sensor->params();
    EXPECT_EQ(p.sensorOffsetX, -0.01);
    EXPECT_EQ(p.sensorOffsetY, 0.002);
    EXPECT_EQ(p.laserScaling, 2e-5);
    EXPECT_EQ(p.gyroScaling, 0.0012);
    EXPECT_EQ(p.gyroBias, 0.25);
    EXPECT_EQ(p.baseCovariance, expectedBase());
    EXPECT_EQ(p.liftoffSensitivityLaser, 100);
    EXPECT_EQ(p.liftoffSensitivityRot, 140);

    // The settings are read at each call.
    const auto driver = GenericSingleton<Utilities::ConfigManager>::instance()->getConfigDriver();
    driver->set(Utilities::ConfigDriver::keys().liftoffSensitivityLaser, 77, false);
    const auto again = std::dynamic_pointer_cast<SensorKY>(SensorFactoryKY().createSensor(record));
    driver->resetProperty(Utilities::ConfigDriver::keys().liftoffSensitivityLaser);
    EXPECT_EQ(again->params().liftoffSensitivityLaser, 77);
    EXPECT_NE(again, sensor);
}

TEST_F(SensorFactoryFixture, SensorsOfOneFactoryShareTheLiftOffStateOthersDoNot)
{
    SensorFactoryKY factory;
    const auto first = std::dynamic_pointer_cast<SensorKY>(factory.createSensor(record));
    const auto second = std::dynamic_pointer_cast<SensorKY>(factory.createSensor(record));
    const auto other = std::dynamic_pointer_cast<SensorKY>(SensorFactoryKY().createSensor(record));
    ASSERT_TRUE(first && second && other);

    // A bad sample lifts the scanner for every sensor of the same HAL.
    first->liftOffDetector().step(2, false, false);
    EXPECT_NE(second->liftOffDetector().state(), LiftOffDetector::ELiftState_OnPage);
    EXPECT_EQ(other->liftOffDetector().state(), LiftOffDetector::ELiftState_OnPage);
}

TEST_F(SensorFactoryFixture, ZeroScalingsAreReportedAndTheSensorIsStillBuilt)
{
    record.sensorParams().setMetersPerMouseUnit(0.0, 3e-5);
    record.sensorParams().setGyroDegPerStep(0.0);
    testsupport::RecordingLog log;
    const auto sensor = SensorFactoryKY().createSensor(record);
    ASSERT_TRUE(sensor);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kFactoryTag, "Laser scaling is null!"));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kFactoryTag, "Gyro scaling is null!"));

    // Such a sensor gives zero translations.
    Utilities::_MouseData a, b;
    a.laserQuality = b.laserQuality = 200;
    b.laserX = 50;
    sensor->setCurrentSample(sensor->createSensorData(a, b, 0, 0));
    const CovPose pose = sensor->estimatePose(0);
    EXPECT_NEAR(pose.pose.x, 0.0, 1e-12);
    EXPECT_EQ(pose.pose.phi, 0.0);

    testsupport::RecordingLog quiet;
    record.sensorParams().setMetersPerMouseUnit(2e-5, 3e-5);
    record.sensorParams().setGyroDegPerStep(0.001);
    SensorFactoryKY().createSensor(record);
    EXPECT_FALSE(quiet.contains("scaling is null"));
}

TEST_F(SensorFactoryFixture, TwoLaserSensorWithEstimatorCheckerAndPredictor)
{
    const auto sensor = std::dynamic_pointer_cast<SensorLL>(SensorFactoryLL().createSensor(record));
    ASSERT_TRUE(sensor);
    EXPECT_TRUE(std::dynamic_pointer_cast<PoseEstimatorLL>(sensor->estimator()));
    EXPECT_TRUE(std::dynamic_pointer_cast<PosePredictorLL>(sensor->predictor()));
    const auto checker = std::dynamic_pointer_cast<LaserCheckerGeometric>(sensor->laserChecker());
    ASSERT_TRUE(checker);
    // From the left sensor to the right one.
    EXPECT_NEAR(checker->axisX(), 0.02 / std::hypot(0.02, 0.001), 1e-6);
    EXPECT_NEAR(checker->axisY(), 0.001 / std::hypot(0.02, 0.001), 1e-6);
    // Threshold 0.4: a ratio of 0.5 along the line fails.
    EXPECT_FALSE(checker->check(20, 0, 10, 0));

    const SensorLLParams& p = sensor->params();
    EXPECT_EQ(p.rightOffsetX, 0.01);
    EXPECT_EQ(p.rightOffsetY, 0.003);
    EXPECT_EQ(p.rightAngle, double(-0.2f));
    EXPECT_EQ(p.leftOffsetX, -0.01);
    EXPECT_EQ(p.leftOffsetY, 0.002);
    EXPECT_EQ(p.leftAngle, double(0.1f));
    EXPECT_EQ(p.rightScaling, 3e-5);
    EXPECT_EQ(p.leftScaling, 2e-5);
    EXPECT_EQ(p.baseCovariance, expectedBase());
    EXPECT_EQ(p.liftoffSensitivityLaser, 100);

    testsupport::RecordingLog log;
    record.sensorParams().setMetersPerMouseUnit(2e-5, 0.0);
    ASSERT_TRUE(SensorFactoryLL().createSensor(record));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kFactoryTag, "Laser scaling is null!"));
}

TEST_F(SensorFactoryFixture, DummySensorPosesAreTheTrackedDisplacements)
{
    const auto made = SensorFactoryDummy().createSensor(record);
    ASSERT_TRUE(std::dynamic_pointer_cast<SensorDummy>(made));
    ASSERT_TRUE(std::dynamic_pointer_cast<PosePredictorFastTrackOnly>(made->predictor()));

    const Utilities::_MouseData raw;
    const auto sample = made->createSensorData(raw, raw, 0, 0);
    EXPECT_EQ(sample->typeName(), "SensorDataDummy");
    EXPECT_EQ(sample->header(), "Header");
    EXPECT_EQ(sample->dataLine(), "Data");
    EXPECT_EQ(sample->motionMagnitude(), 0.0f);
    made->setCurrentSample(sample);

    // No tracked pose yet: the zero pose, small covariance, label 0.
    CovPose pose = made->estimatePose(0);
    EXPECT_EQ(pose.pose, pose2{});
    EXPECT_EQ(pose.covariance, CovMatrix3::diagonal(4e-7, 4e-7, 4e-4));
    EXPECT_EQ(made->currentPoseLabel(), 0);

    TrackedPose tracked;
    tracked.firstSampleId = 5;
    tracked.lastSampleId = 6;
    tracked.frameSpan = 2;
    tracked.displacement = {0.001, 0.002, 0.003};
    made->addTrackedPose(tracked);
    pose = made->estimatePose(4);
    EXPECT_NEAR(pose.pose.x, 0.002, 1e-12);
    EXPECT_NEAR(pose.pose.phi, 0.006, 1e-12);

    tracked.lastSampleId = 7;
    tracked.displacement = invalidPose;
    made->addTrackedPose(tracked);
    pose = made->estimatePose(0);
    EXPECT_EQ(pose.pose, pose2{});
    EXPECT_EQ(pose.covariance, CovMatrix3::diagonal(8e-7, 8e-7, 8e-4));
    EXPECT_EQ(made->currentPoseLabel(), 3);
}

} // namespace
