#include "HwdataTestSupport.h"

#include "device/hwdata/HardwareDataSerializer.h"
#include "foundation/exceptions/EngineExceptions.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

using namespace hwdatatest;
using Utilities::HardwareDataSerializer;
using Utilities::UserData;

TEST(HwdataArchiveLayout, GoldenStringFormReadsItsValuesAndWritesBackIdentically)
{
    const Bytes golden = goldenArchive();
    UserData data = fixedRecord();
    ASSERT_EQ(HardwareDataSerializer::fromString(
                  data, reinterpret_cast<const char*>(golden.data()), static_cast<int>(golden.size())),
        static_cast<int>(golden.size()));

    EXPECT_EQ(data.roiParams().yBaseOffset(), 105);
    EXPECT_EQ(data.roiParams().width(), 0);
    double left = 0, right = 0, gyro = 0;
    data.sensorParams().metersPerMouseUnit(left, right);
    data.sensorParams().gyroDegPerStep(gyro);
    EXPECT_EQ(left, 0.5);
    EXPECT_EQ(data.sensorParams().laserReadoutDelay, -2.0);
    EXPECT_EQ(data.sensorParams().camToLeftMouseVec()[0], 1.0);
    EXPECT_EQ(gyro, 0.1);
    EXPECT_EQ(data.undistortionParams().principalPointX(), 0.5);
    EXPECT_EQ(data.undistortionParams().distModel(), 4);
    EXPECT_EQ(data.undistortionParams().pixelSize(), -2.0);
    const auto& color = data.colorParams();
    ASSERT_EQ(color.samplingPoints().size(), 2u);
    ASSERT_EQ(color.firstSamplingPoints().size(), 1u);
    const Utilities::SamplingPoint& point = color.firstSamplingPoints().front();
    EXPECT_EQ(point.x, 300);
    EXPECT_EQ(point.y, -1);
    EXPECT_EQ(point.values[1], 255);
    EXPECT_TRUE(color.secondSamplingPoints().empty());
    EXPECT_EQ(color.exposureTimeUs(), 270);
    EXPECT_EQ(color.gainG(), 89);
    EXPECT_EQ(color.lambda()[1], 0.5);
    EXPECT_EQ(color.nurbsNSmoothingIterations(), 100);
    EXPECT_EQ(color.clipOffsetList(), (QList<int>{8, 28, 8, 12}));
    const auto& info = data.infoParams();
    EXPECT_EQ(info.fingerprint(), QUuid("{12345678-9abc-0000-0102-0000000000ff}"));
    EXPECT_EQ(info.calibrationTime(), 1700000000u);
    EXPECT_EQ(info.avgReprojErrorIntrinsic(), -1.0f);
    EXPECT_EQ(info.product(), 7);
    EXPECT_EQ(info.archiveVersion(), 16);

    EXPECT_EQ(toBytes(HardwareDataSerializer::toString(data)), golden);
}

class HwdataArchiveLayoutConfig : public ConfigHome { };

TEST_F(HwdataArchiveLayoutConfig, DefaultRecordRoundTripsByteIdentically)
{
    const UserData original;
    const QByteArray form = HardwareDataSerializer::toString(original);
    // Header, then the roi section's preamble.
    ASSERT_GE(form.size(), 6);
    EXPECT_EQ(toBytes(form.left(6)), (Bytes{0x2A, 0x01, 0x0A, 0x00, 0x01, 0x10}));

    UserData copy;
    EXPECT_EQ(HardwareDataSerializer::fromString(copy, form.constData(), form.size()), form.size());
    EXPECT_EQ(HardwareDataSerializer::toString(copy), form);
    EXPECT_TRUE(copy == original);
}

TEST(HwdataArchiveLayout, DefaultSamplingListsAndAnEmptyListOfLists)
{
    UserData data = fixedRecord();
    const Bytes twoEmpty = toBytes(HardwareDataSerializer::toString(data));
    // The colour section: its preamble, then the list-of-lists preamble, count
    // 2, item version, the first list's preamble, count 0, item version, then
    // the second list's count and item version.
    const Bytes expected{0x00, 0x01, 0x10, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_NE(
        std::search(twoEmpty.begin(), twoEmpty.end(), expected.begin(), expected.end()), twoEmpty.end());

    data.colorParams().setSamplingPoints({});
    const QByteArray none = HardwareDataSerializer::toString(data);
    EXPECT_EQ(none.size(), static_cast<int>(twoEmpty.size()) - 7);
    UserData back = fixedRecord();
    HardwareDataSerializer::fromString(back, none.constData(), none.size());
    EXPECT_TRUE(back.colorParams().samplingPoints().empty());
    EXPECT_THROW(back.colorParams().firstSamplingPoints(), std::out_of_range);
}

namespace {

// What a record built from fixedDefaults() holds after reading an archive of
// one version: stored values for the members that version has, its own for
// the rest.
void expectVersionContents(const UserData& data, unsigned version)
{
    const StoredValues stored;
    const UserData before = fixedRecord();
    auto pick = [version](unsigned since, auto storedValue, auto ownValue) {
        return version >= since ? static_cast<decltype(ownValue)>(storedValue) : ownValue;
    };
    SCOPED_TRACE("version " + std::to_string(version));

    EXPECT_EQ(data.roiParams().yBaseOffset(), stored.yBaseOffset);
    EXPECT_EQ(data.roiParams().roiX1(), stored.roi[2]);

    const auto& sensor = data.sensorParams();
    const auto& sensorBefore = before.sensorParams();
    double left = 0, right = 0, degPerStep = 0, bias = 0, degBefore = 0, biasBefore = 0;
    sensor.metersPerMouseUnit(left, right);
    EXPECT_EQ(right, stored.metersPerUnit[1]);
    EXPECT_EQ(sensor.laserReadoutDelay, pick(9, stored.laserReadoutDelay, sensorBefore.laserReadoutDelay));
    EXPECT_EQ(sensor.camToLeftMouseAngle(), pick(14, stored.leftAngle, sensorBefore.camToLeftMouseAngle()));
    EXPECT_EQ(
        sensor.camToRightMouseVec()[1], pick(14, stored.rightVec[1], sensorBefore.camToRightMouseVec()[1]));
    sensor.gyroDegPerStep(degPerStep);
    sensor.gyroBias(bias);
    sensorBefore.gyroDegPerStep(degBefore);
    sensorBefore.gyroBias(biasBefore);
    EXPECT_EQ(degPerStep, pick(15, stored.gyroDegPerStep, degBefore));
    EXPECT_EQ(bias, pick(15, stored.gyroBias, biasBefore));

    const auto& undistortion = data.undistortionParams();
    EXPECT_EQ(undistortion.focalLength(), stored.intrinsics[0]);
    EXPECT_EQ(undistortion.distModel(), pick(8, stored.distModel, before.undistortionParams().distModel()));
    EXPECT_EQ(undistortion.distCoefficients()[4], stored.distCoefficients[4]);
    EXPECT_EQ(undistortion.pixelSize(), stored.pixelSize);

    const auto& color = data.colorParams();
    const auto& colorBefore = before.colorParams();
    EXPECT_EQ(color.samplingPoints().size(), 2u);
    EXPECT_EQ(color.exposureTimeUs(), pick(8, stored.exposure, colorBefore.exposureTimeUs()));
    EXPECT_EQ(color.gainB(), pick(8, stored.gains[2], colorBefore.gainB()));
    EXPECT_EQ(color.imagerGain(), pick(9, stored.imagerGain, colorBefore.imagerGain()));
    EXPECT_EQ(color.lambda()[2], pick(10, stored.lambda[2], colorBefore.lambda()[2]));
    EXPECT_EQ(color.lambdaNormFactor(), pick(11, stored.lambdaNormFactor, colorBefore.lambdaNormFactor()));
    EXPECT_EQ(color.nurbsModelSize(), pick(12, stored.nurbsModelSize, colorBefore.nurbsModelSize()));
    EXPECT_EQ(color.nurbsSmoothingFactors()[1],
        pick(12, stored.nurbsFactors[1], colorBefore.nurbsSmoothingFactors()[1]));
    EXPECT_EQ(color.nurbsNSmoothingIterations(),
        pick(12, stored.nurbsIterations, colorBefore.nurbsNSmoothingIterations()));
    EXPECT_EQ(
        color.clipOffsetList().at(3), pick(14, stored.clipOffset[3], colorBefore.clipOffsetList().at(3)));

    const auto& info = data.infoParams();
    EXPECT_EQ(info.fingerprint().data1, stored.uuidData1);
    EXPECT_EQ(info.fingerprint().data4[7], stored.uuidData4[7]);
    EXPECT_EQ(info.calibrationTime(), stored.calibrationTime);
    EXPECT_EQ(info.avgReprojErrorHomography(), stored.errors[1]);
    EXPECT_EQ(info.product(), version >= 13 ? stored.product : 0);
    EXPECT_EQ(info.archiveVersion(), version >= 11 ? stored.archiveVersion : static_cast<int>(version));
}

} // namespace

TEST(HwdataArchiveLayout, EveryReadableVersionFillsWhatItHoldsAndKeepsTheRest)
{
    for (unsigned version = 7; version <= 16; ++version) {
        const Bytes archive = olderArchive(version);
        UserData data = fixedRecord();
        ASSERT_EQ(HardwareDataSerializer::fromString(
                      data, reinterpret_cast<const char*>(archive.data()), static_cast<int>(archive.size())),
            static_cast<int>(archive.size()))
            << version;
        expectVersionContents(data, version);

        // Written again, every record is version 16 and reads back identically.
        const QByteArray rewritten = HardwareDataSerializer::toString(data);
        UserData again = fixedRecord();
        HardwareDataSerializer::fromString(again, rewritten.constData(), rewritten.size());
        EXPECT_EQ(HardwareDataSerializer::toString(again), rewritten);
    }
}

TEST(HwdataArchiveLayout, VersionsOutsideTheReadableRangeAreRefused)
{
    for (unsigned version : {6u, 17u}) {
        testsupport::RecordingLog log;
        const Bytes archive = olderArchive(version);
        UserData data = fixedRecord();
        try {
            HardwareDataSerializer::fromString(
                data, reinterpret_cast<const char*>(archive.data()), static_cast<int>(archive.size()));
            FAIL() << "version " << version << " read";
        } catch (const Utilities::Exceptions::WrongArchiveVersionException& e) {
            EXPECT_EQ(e.errorCode(), 3008);
            EXPECT_EQ(e.message(),
                "Incompatible archive version!\nMouse version: " + std::to_string(version)
                    + "\nSoftware version: 16\n");
        }
        EXPECT_TRUE(log.contains("Device contains an old version of UserData. Run the calibration wizard to "
                                 "re-calibrate the mouse."));
        EXPECT_EQ(data.roiParams().yBaseOffset(), fixedRecord().roiParams().yBaseOffset());
    }
}

TEST(HwdataArchiveLayout, AVersionRefusedInTheColourSectionKeepsTheSectionsBeforeIt)
{
    unsigned versions[5] = {16, 16, 16, 17, 16};
    const Bytes archive = olderArchive(versions);
    UserData data = fixedRecord();
    EXPECT_THROW(HardwareDataSerializer::fromString(
                     data, reinterpret_cast<const char*>(archive.data()), static_cast<int>(archive.size())),
        Utilities::Exceptions::WrongArchiveVersionException);
    const StoredValues stored;
    EXPECT_EQ(data.roiParams().yBaseOffset(), stored.yBaseOffset);
    EXPECT_EQ(data.undistortionParams().pixelSize(), stored.pixelSize);
    EXPECT_EQ(data.colorParams().exposureTimeUs(), fixedRecord().colorParams().exposureTimeUs());
}

TEST(HwdataArchiveLayout, FixedArrayCounts)
{
    StoredValues stored;
    Bytes archive = olderArchive(16, stored);
    // distCoefficients is stored as count 01 05 followed by five doubles; a
    // count of 6 overflows the array.
    const Bytes distCount{0x01, 0x05, 0x08};
    auto at = std::search(archive.begin(), archive.end(), distCount.begin(), distCount.end());
    ASSERT_NE(at, archive.end());
    Bytes tooMany = archive;
    tooMany[static_cast<std::size_t>(at - archive.begin()) + 1] = 0x06;
    UserData data = fixedRecord();
    EXPECT_THROW(HardwareDataSerializer::fromString(
                     data, reinterpret_cast<const char*>(tooMany.data()), static_cast<int>(tooMany.size())),
        Utilities::Exceptions::BadUserDataException);
}

TEST(HwdataArchiveLayout, AShortFixedArrayFillsOnlyItsFirstElements)
{
    StoredValues stored;
    stored.lambdaCount = 2;
    const Bytes archive = olderArchive(16, stored);
    UserData data = fixedRecord();
    HardwareDataSerializer::fromString(
        data, reinterpret_cast<const char*>(archive.data()), static_cast<int>(archive.size()));
    EXPECT_EQ(data.colorParams().lambda()[0], 4.0);
    EXPECT_EQ(data.colorParams().lambda()[1], 5.0);
    EXPECT_EQ(data.colorParams().lambda()[2], -1.0);
}
