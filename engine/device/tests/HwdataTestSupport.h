#pragma once

// Shared fixtures of the hardware-data tests: a hand-written string form with
// known values, fixed section defaults, and a writer of archives in the
// layouts of older versions.

#include "device/hwdata/PortableOArchive.h"
#include "device/hwdata/UserData.h"
#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hwdatatest {

// Tests that build records from the engine configuration run in a temporary
// home, so that the configuration they read is the built-in one.
class ConfigHome : public ::testing::Test {
protected:
    ConfigHome()
    {
        platform::settings::setScopeFolder(QSettings::UserScope, QString());
        platform::settings::setScopeFolder(
            QSettings::SystemScope, QString::fromStdString((m_home.home() / "xdg-system").string()));
    }
    ~ConfigHome() override { platform::settings::setScopeFolder(QSettings::SystemScope, QString()); }

private:
    testsupport::TempHome m_home;
};

using Bytes = std::vector<unsigned char>;

inline QByteArray toQByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

inline Bytes toBytes(const QByteArray& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// A version-16 string form, byte by byte.
inline Bytes goldenArchive()
{
    const Bytes d1_0{0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const Bytes d0_5{0x08, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    const Bytes dMinus2{0x08, 0, 0, 0, 0, 0, 0, 0, 0xC0};
    const Bytes d0_1{0x08, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};
    const Bytes f1_0{0x04, 0x00, 0x00, 0x80, 0x3F};
    const Bytes f0_5{0x04, 0x00, 0x00, 0x00, 0x3F};
    const Bytes fMinus1{0x04, 0x00, 0x00, 0x80, 0xBF};
    const Bytes zero{0x00};
    const Bytes preamble16{0x00, 0x01, 0x10}; // untracked, class version 16
    const Bytes preamble0{0x00, 0x00}; // untracked, class version 0

    Bytes out{0x2A, 0x01, 0x0A};
    auto add = [&out](const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };

    // roi: yBaseOffset 105, roi -2 -1 -2 -1
    add(preamble16);
    add({0x01, 0x69, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF});
    // sensor: metres per unit 0.5 and 0, read-out delay -2, left angle 1 and
    // vector (1, 0), right angle 0 and vector (0, 0), gyro 0.1 and bias 0
    add(preamble16);
    add(d0_5);
    add(zero);
    add(dMinus2);
    add(f1_0);
    add({0x01, 0x02});
    add(d1_0);
    add(zero);
    add(zero);
    add({0x01, 0x02, 0x00, 0x00});
    add(d0_1);
    add(zero);
    // undistortion: intrinsics 1, 0.5, 0; model 4; five zero coefficients;
    // identity tilt; pixel size -2
    add(preamble16);
    add(d1_0);
    add(d0_5);
    add(zero);
    add({0x01, 0x04});
    add({0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00});
    add({0x01, 0x08});
    add(d1_0);
    add({0x00, 0x00, 0x00});
    add(d1_0);
    add({0x00, 0x00, 0x00});
    add(dMinus2);
    // colour: two lists, the first with the point (300, -1) of values
    // 1, 255, 0, the second empty
    add(preamble16);
    add(preamble0); // list of lists
    add({0x01, 0x02, 0x00}); // count 2, item version 0
    add(preamble0); // list
    add({0x01, 0x01, 0x00}); // count 1, item version 0
    add(preamble0); // sampling point
    add({0x02, 0x2C, 0x01, 0xFF, 0xFF});
    add(preamble0); // values array
    add({0x01, 0x03, 0x01, 0x01, 0x01, 0xFF, 0x00});
    add({0x00, 0x00}); // second list: count 0, item version 0
    add({0x02, 0x0E, 0x01, 0x01, 0x96, 0x01, 0x59, 0x01, 0x40}); // exposure 270, gains 150 89 64
    add(d1_0); // imager gain
    add({0x01, 0x03});
    add(d1_0);
    add(d0_5);
    add(zero); // lambda 1, 0.5, 0
    add(dMinus2); // lambda norm factor
    add({0x01, 0x05, 0x01, 0x03}); // model size 5, factor count 3
    add(f0_5);
    add(f0_5);
    add(f0_5);
    add({0x01, 0x64}); // 100 iterations
    add({0x01, 0x04, 0x01, 0x08, 0x01, 0x1C, 0x01, 0x08, 0x01, 0x0C}); // clip 8 28 8 12
    // info: fingerprint {12345678-9abc-0000-0102-0000000000ff}, time
    // 1700000000, errors -1 and 0.5, product 7, archive version 16
    add(preamble16);
    add({0x04, 0x78, 0x56, 0x34, 0x12, 0x02, 0xBC, 0x9A, 0x00});
    add({0x01, 0x08, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF});
    add({0x04, 0x00, 0xF1, 0x53, 0x65});
    add(fMinus1);
    add(f0_5);
    add({0x01, 0x07, 0x01, 0x10});
    return out;
}

// Section defaults that differ from every value the tests write.
inline Utilities::UserDataDefaults fixedDefaults()
{
    Utilities::UserDataDefaults defaults;
    defaults.exposureTimeUs = 111;
    defaults.imagerGain = 3.5;
    defaults.gainR = 21;
    defaults.gainG = 22;
    defaults.gainB = 23;
    defaults.distortionModel = 2;
    defaults.yBaseOffset = 44;
    defaults.clipOffset = {91, 92, 93, 94};
    defaults.camToLeftMouseAngle = 0.375f;
    defaults.camToLeftMouseVec = {0.0625, 0.125};
    defaults.camToRightMouseAngle = -0.375f;
    defaults.camToRightMouseVec = {-0.0625, -0.125};
    defaults.laserReadOutDelay = 0.75f;
    defaults.nurbsSmoothingFactors = {10.0, 20.0, 30.0};
    defaults.laserScalingPellomar = 0.25f;
    defaults.gyroScalingPellomar = 0.5f;
    defaults.gyroBiasPellomar = -0.5f;
    return defaults;
}

inline Utilities::UserData fixedRecord()
{
    const Utilities::UserDataDefaults defaults = fixedDefaults();
    return Utilities::UserData(Utilities::ColorParams(defaults), Utilities::UndistortionParams(defaults),
        Utilities::SensorParams(defaults), Utilities::RoiParams(defaults), Utilities::InfoParams());
}

// The values an archive of an older layout carries for every member it holds.
struct StoredValues {
    int yBaseOffset = 7;
    int roi[4] = {1, 2, 30, 40};
    double metersPerUnit[2] = {0.001, 0.002};
    double laserReadoutDelay = 4.5;
    float leftAngle = 1.5f;
    double leftVec[2] = {0.25, 0.5};
    float rightAngle = -1.5f;
    double rightVec[2] = {-0.25, -0.5};
    double gyroDegPerStep = 0.03125;
    double gyroBias = 0.015625;
    double intrinsics[3] = {900.0, 320.0, 110.0};
    int distModel = 6;
    double distCoefficients[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
    double tiltH[8] = {2, 0, 0, 0, 2, 0, 0, 0};
    double pixelSize = 8e-05;
    int exposure = 333;
    int gains[3] = {1, 2, 3};
    double imagerGain = 2.5;
    double lambda[3] = {4, 5, 6};
    std::size_t lambdaCount = 3; // how many of them are stored
    double lambdaNormFactor = 8;
    int nurbsModelSize = 9;
    float nurbsFactors[3] = {0.5f, 1.5f, 2.5f};
    int nurbsIterations = 11;
    int clipOffset[4] = {1, 2, 3, 4};
    unsigned int uuidData1 = 0xA1B2C3D4;
    unsigned short uuidData2 = 0x1122;
    unsigned short uuidData3 = 0x3344;
    unsigned char uuidData4[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned int calibrationTime = 1600000000u;
    float errors[2] = {0.25f, 0.75f};
    int product = 5;
    int archiveVersion = 16;
};

// Writes the string form of an archive whose sections carry the given class
// versions, with only the members each version holds. Items go through the
// portable writer without a header, so each has its real byte form.
inline Bytes olderArchive(unsigned versions[5], const StoredValues& v = StoredValues())
{
    std::stringbuf buffer;
    {
        core::portable_oarchive a(buffer, boost::archive::no_header);
        auto preamble = [&a](unsigned version) {
            a << static_cast<unsigned char>(0) << static_cast<std::uint32_t>(version);
        };
        auto arrayPart = [&a](const auto& values, std::size_t count) {
            a << static_cast<std::uint64_t>(count);
            for (std::size_t i = 0; i < count; ++i)
                a << values[i];
        };
        auto array = [&arrayPart](const auto& values) { arrayPart(values, std::size(values)); };
        const unsigned roi = versions[0], sensor = versions[1], undistortion = versions[2],
                       color = versions[3], info = versions[4];
        preamble(roi);
        a << v.yBaseOffset << v.roi[0] << v.roi[1] << v.roi[2] << v.roi[3];
        preamble(sensor);
        a << v.metersPerUnit[0] << v.metersPerUnit[1];
        if (sensor >= 9)
            a << v.laserReadoutDelay;
        if (sensor >= 14) {
            a << v.leftAngle;
            array(v.leftVec);
            a << v.rightAngle;
            array(v.rightVec);
        }
        if (sensor >= 15)
            a << v.gyroDegPerStep << v.gyroBias;
        preamble(undistortion);
        a << v.intrinsics[0] << v.intrinsics[1] << v.intrinsics[2];
        if (undistortion >= 8)
            a << v.distModel;
        array(v.distCoefficients);
        array(v.tiltH);
        a << v.pixelSize;
        preamble(color);
        // Two empty sampling lists.
        a << static_cast<unsigned char>(0) << static_cast<std::uint32_t>(0);
        a << static_cast<std::uint64_t>(2) << static_cast<std::uint32_t>(0);
        a << static_cast<unsigned char>(0) << static_cast<std::uint32_t>(0);
        a << static_cast<std::uint64_t>(0) << static_cast<std::uint32_t>(0);
        a << static_cast<std::uint64_t>(0) << static_cast<std::uint32_t>(0);
        if (color >= 8)
            a << v.exposure << v.gains[0] << v.gains[1] << v.gains[2];
        if (color >= 9)
            a << v.imagerGain;
        if (color >= 10)
            arrayPart(v.lambda, v.lambdaCount);
        if (color >= 11)
            a << v.lambdaNormFactor;
        if (color >= 12) {
            a << v.nurbsModelSize;
            array(v.nurbsFactors);
            a << v.nurbsIterations;
        }
        if (color >= 14)
            array(v.clipOffset);
        preamble(info);
        a << v.uuidData1 << v.uuidData2 << v.uuidData3;
        array(v.uuidData4);
        a << v.calibrationTime << v.errors[0] << v.errors[1];
        if (info >= 13)
            a << v.product;
        if (info >= 11)
            a << v.archiveVersion;
    }
    Bytes out{0x2A, 0x01, 0x0A};
    const std::string body = buffer.str();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes olderArchive(unsigned version, const StoredValues& v = StoredValues())
{
    unsigned versions[5] = {version, version, version, version, version};
    return olderArchive(versions, v);
}

} // namespace hwdatatest
