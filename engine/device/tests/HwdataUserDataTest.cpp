/*
 * Exercises the calibration record and its sections: where their starting values come from, how
 * the setters treat lists of the wrong length, and when two records are equal. Tests that
 * default-construct a UserData read the engine configuration and therefore run in the temporary
 * home of ConfigHome. The others build their sections from fixedDefaults(), so the configured
 * values cannot influence them. The distortion model names are checked at the end.
 */
#include "HwdataTestSupport.h"

#include "config/ConfigCalibrationBase.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigManager.h"
#include "device/hwdata/DistortionModelNames.h"
#include "device/hwdata/UserData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hwdatatest;
using Utilities::UserData;

class HwdataUserDataConfig : public ConfigHome { };

// Separately built records already differ in their fingerprint, so they are unequal even with the
// same configuration. A copy compares equal until one of its gains changes.
TEST_F(HwdataUserDataConfig, EqualityFollowsTheStringForm)
{
    const UserData first;
    const UserData second;
    EXPECT_NE(first.infoParams().fingerprint(), second.infoParams().fingerprint());
    EXPECT_FALSE(first == second);
    UserData copy = first;
    EXPECT_TRUE(copy == first);
    copy.colorParams().setGains(1, 2, 3);
    EXPECT_FALSE(copy == first);
}

TEST_F(HwdataUserDataConfig, DefaultsAreTheCurrentProfilesAtConstruction)
{
    const UserData builtIn;
    EXPECT_EQ(builtIn.colorParams().exposureTimeUs(), 270);
    EXPECT_EQ(builtIn.colorParams().gainG(), 89);
    EXPECT_EQ(builtIn.colorParams().clipOffsetList(), (QList<int>{8, 28, 8, 12}));
    EXPECT_EQ(builtIn.colorParams().nurbsSmoothingFactors()[0], 50.0f);
    EXPECT_EQ(builtIn.undistortionParams().distModel(), 4);
    EXPECT_EQ(builtIn.roiParams().yBaseOffset(), 105);
    // The configured value passes through a float, so the expected number is 0.9f widened to
    // double, about 0.899999976, and not the double 0.9. The mouse unit and gyro checks below need
    // the same cast; the vector entry -0.014 does not, as it is compared as a plain double.
    EXPECT_EQ(builtIn.sensorParams().laserReadoutDelay, static_cast<double>(0.9f));
    EXPECT_EQ(builtIn.sensorParams().camToRightMouseVec()[1], -0.014);
    double left = 0, right = 0, gyro = 0;
    builtIn.sensorParams().metersPerMouseUnit(left, right);
    builtIn.sensorParams().gyroDegPerStep(gyro);
    EXPECT_EQ(right, static_cast<double>(1.9e-5f));
    EXPECT_EQ(gyro, static_cast<double>(3.88e-5f));

    auto* manager = GenericSingleton<Utilities::ConfigManager>::instance();
    const auto hw = manager->getConfigHWSetup();
    hw->set(hw->keys().exposureTimeUs, 400, true);
    const auto calibration = manager->getConfigCalibration();
    calibration->set(calibration->keys().gyroBiasPellomar, 0.25f, true);
    const UserData changed;
    EXPECT_EQ(changed.colorParams().exposureTimeUs(), 400);
    double bias = 0;
    changed.sensorParams().gyroBias(bias);
    // 0.25 is exactly representable as a float, so this comparison needs no cast.
    EXPECT_EQ(bias, 0.25);
    // A record built before the change keeps the values of its moment.
    EXPECT_EQ(builtIn.colorParams().exposureTimeUs(), 270);
}

TEST(HwdataUserData, SectionsStartFromTheGivenDefaults)
{
    const Utilities::UserDataDefaults defaults = fixedDefaults();
    const UserData data = fixedRecord();

    const auto& color = data.colorParams();
    // The record starts with two sampling lists that exist but are empty, so both accessors can be
    // called without throwing.
    EXPECT_EQ(color.samplingPoints().size(), 2u);
    EXPECT_TRUE(color.firstSamplingPoints().empty() && color.secondSamplingPoints().empty());
    EXPECT_EQ(color.exposureTimeUs(), defaults.exposureTimeUs);
    EXPECT_EQ(color.gainB(), defaults.gainB);
    EXPECT_EQ(color.normalizedLambda(), 1.0);
    EXPECT_EQ(color.nurbsModelSize(), 5);
    EXPECT_EQ(color.nurbsSmoothingFactors()[2], 30.0f);
    EXPECT_EQ(color.nurbsNSmoothingIterations(), 100);
    EXPECT_EQ(color.clipOffsetList(), defaults.clipOffset);

    const auto& undistortion = data.undistortionParams();
    // The focal length, principal point and pixel size are not among the values fixedDefaults()
    // sets; the same holds for the NURBS model size and the iteration count above.
    EXPECT_EQ(undistortion.focalLength(), 1070.0);
    EXPECT_EQ(undistortion.principalPointY(), 120.0);
    EXPECT_EQ(undistortion.distModel(), defaults.distortionModel);
    // Eight entries of a row-major 3x3 identity are stored, without the last one, so the ones sit
    // at indices 0 and 4.
    EXPECT_EQ(undistortion.tiltH()[4], 1.0);
    EXPECT_EQ(undistortion.tiltH()[3], 0.0);
    EXPECT_EQ(undistortion.pixelSize(), 7.65625e-05);

    const auto& sensor = data.sensorParams();
    double left = 0, right = 0, gyro = 0, bias = 0;
    sensor.metersPerMouseUnit(left, right);
    sensor.gyroDegPerStep(gyro);
    sensor.gyroBias(bias);
    EXPECT_EQ(sensor.laserReadoutDelay, 0.75);
    // The single laserScalingPellomar value, 0.25, fills both the left and the right side.
    EXPECT_EQ(left, 0.25);
    EXPECT_EQ(right, 0.25);
    EXPECT_EQ(sensor.camToRightMouseVec()[1], -0.125);
    EXPECT_EQ(gyro, 0.5);
    EXPECT_EQ(bias, -0.5);

    const auto& roi = data.roiParams();
    EXPECT_EQ(roi.yBaseOffset(), 44);
    // Width and height are differences of the corners, so an unset region whose corners coincide
    // at (-2, -1) measures 0 by 0.
    EXPECT_EQ(roi.width(), 0);
    EXPECT_EQ(roi.height(), 0);
    EXPECT_EQ(roi.corners().first, QPoint(-2, -1));

    const auto& info = data.infoParams();
    EXPECT_FALSE(info.fingerprint().isNull());
    // The time is taken from the clock when the record is built, so only a lower bound can be
    // checked.
    EXPECT_GT(info.calibrationTime(), 1600000000u);
    EXPECT_EQ(info.avgReprojErrorIntrinsic(), -1.0f);
    EXPECT_EQ(info.product(), 0);
    EXPECT_EQ(info.archiveVersion(), 16);
}

// A configured list may be shorter than the array it fills: {5} becomes 5, 0, 0, 0, and an empty
// vector leaves zeros.
TEST(HwdataUserData, ShortConfiguredListsFillWhatTheyHave)
{
    Utilities::UserDataDefaults defaults = fixedDefaults();
    defaults.clipOffset = {5};
    defaults.camToLeftMouseVec = {};
    const Utilities::ColorParams color(defaults);
    EXPECT_EQ(color.clipOffsetList(), (QList<int>{5, 0, 0, 0}));
    const Utilities::SensorParams sensor(defaults);
    EXPECT_EQ(sensor.camToLeftMouseVec()[0], 0.0);
}

TEST(HwdataUserData, SamplingListsAreCheckedAndCopied)
{
    Utilities::ColorParams color(fixedDefaults());
    Utilities::SamplingPoint point;
    point.x = 3;
    // The setter accepts one list, or none, without complaint. The check sits in the accessors,
    // which throw when the list they stand for is absent.
    color.setSamplingPoints({{point}});
    EXPECT_EQ(color.firstSamplingPoints().front().x, 3);
    EXPECT_THROW(color.secondSamplingPoints(), std::out_of_range);
    color.setSamplingPoints({});
    EXPECT_THROW(color.firstSamplingPoints(), std::out_of_range);

    color.setSamplingPoints({{point}, {point, point}});
    UserData data = fixedRecord();
    data.setColorParams(color);
    // Clearing the source afterwards shows that setColorParams made a copy: the record keeps its
    // two points.
    color.secondSamplingPoints().clear();
    EXPECT_EQ(data.colorParams().secondSamplingPoints().size(), 2u);
}

TEST(HwdataUserData, SetterFamilies)
{
    Utilities::SensorParams sensor(fixedDefaults());
    // Surplus entries are dropped: the third value here and the fifth clip offset below have no
    // place to go.
    sensor.setCamToLeftMouseVec(QList<double>{1.5, 2.5, 3.5});
    EXPECT_EQ(sensor.camToLeftMouseVec()[1], 2.5);
    Utilities::ColorParams color(fixedDefaults());
    color.setClipOffset({1, 2, 3, 4, 5});
    EXPECT_EQ(color.clipOffsetList(), (QList<int>{1, 2, 3, 4}));
    color.setLambdaNormFactor(0.0);
    // A zero factor yields infinity rather than an exception. It also shows that the dividend is
    // not zero, because 0/0 would give NaN.
    EXPECT_TRUE(std::isinf(color.normalizedLambda()));
    Utilities::RoiParams roi(fixedDefaults());
    roi.setRoi(10, 20, 650, 340);
    // 650 - 10 = 640 and, for the height, 340 - 20 = 320: the arguments are two corners, not a
    // corner and a size.
    EXPECT_EQ(roi.width(), 640);
    EXPECT_EQ(roi.height(), 320);
}

TEST(HwdataUserData, DistortionModelNames)
{
    EXPECT_EQ(Utilities::distortionModelName(0), "Unknown Mouse");
    EXPECT_EQ(Utilities::distortionModelName(4), "Pellomar (Vessil)");
    EXPECT_EQ(Utilities::distortionModelName(7), "Pellomar (Vessil, r2 restricted)");
    for (int undefined : {8, 9, 10, 11, -1, 1000})
        EXPECT_EQ(Utilities::distortionModelName(undefined), "Undefined") << undefined;
    const QMap<int, QString> names = Utilities::distortionModelNames();
    // Eight distinct integer keys with 0 as the first and 7 as the last leave no room for a gap.
    EXPECT_EQ(names.size(), 8);
    EXPECT_EQ(names.firstKey(), 0);
    EXPECT_EQ(names.lastKey(), 7);
}
