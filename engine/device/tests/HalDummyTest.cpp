/*
 * Exercises a HAL that works without a device, built through its factory or directly, and checks
 * the state, user data and frames it reports. With a size, open fills the user data and the frames
 * have a single colour; with a zero width or height, open leaves the data alone and the frames are
 * empty. The user data is one record shared by its holders, which open rewrites in place.
 */
#include "HalTestSupport.h"
#include "HwdataTestSupport.h"

#include <device/hal/HalDummy.h>
#include <device/hwdata/UserData.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

using namespace Hal;

namespace {

class HalDummyTest : public hwdatatest::ConfigHome { };

// Whether every pixel of a four-channel frame is (255, 0, 0, 255).
bool isTestColour(const Utilities::PoseImage& frame)
{
    const cv::Mat pixels = frame.image().image().mat();
    // at<cv::Vec4b> reinterprets the bytes without converting them, so another pixel layout has to
    // be turned away first.
    if (pixels.type() != CV_8UC4)
        return false;
    for (int y = 0; y < pixels.rows; ++y)
        for (int x = 0; x < pixels.cols; ++x)
            if (pixels.at<cv::Vec4b>(y, x) != cv::Vec4b(255, 0, 0, 255))
                return false;
    return true;
}

} // namespace

TEST_F(HalDummyTest, BuiltDummyOpensWithItsTestImageAndDeliversIt)
{
    testsupport::RecordingLog log;
    const std::shared_ptr<HalAbstract> hal = HalFactoryBuilder_Dummy().build(true, "00:11:22:33:44:55");
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, "./desktop/hal/Hal.Dummy", "Building HalDummy..."));
    ASSERT_TRUE(std::dynamic_pointer_cast<HalDummy>(hal));
    EXPECT_EQ(hal->getMouseModel(), Utilities::EMouseModel_Dummy);
    EXPECT_EQ(hal->getProduct(), Utilities::Enums::EProduct_Undefined);

    EXPECT_FALSE(hal->isOpen());
    EXPECT_EQ(hal->open(boost::none, false), 0);
    EXPECT_TRUE(hal->isOpen());
    std::shared_ptr<Utilities::UserData> data;
    EXPECT_EQ(hal->getUserData(data), 0);
    ASSERT_TRUE(data);
    // The region starts at the origin and spans the same 300 by 200 pixels as the frames checked
    // below.
    int x0, y0, x1, y1;
    data->roiParams().roi(x0, y0, x1, y1);
    EXPECT_EQ(std::make_tuple(x0, y0, x1, y1), std::make_tuple(0, 0, 300, 200));
    EXPECT_EQ(data->roiParams().yBaseOffset(), 0);
    EXPECT_EQ(data->undistortionParams().pixelSize(), 1e-5);
    EXPECT_EQ(data->colorParams().clipOffsetList(), (QList<int>{0, 0, 0, 0}));

    // Set to the opposite of the expected value, so a call that left the output untouched would
    // fail.
    bool running = true;
    EXPECT_EQ(hal->isRunning(running), 0);
    EXPECT_FALSE(running);
    EXPECT_EQ(hal->startVideo(), 0);
    EXPECT_EQ(hal->isRunning(running), 0);
    EXPECT_TRUE(running);

    ImageSlot first, second;
    EXPECT_EQ(hal->getFrontImage(first, false, true), 0);
    EXPECT_EQ(hal->getFrontImage(second, true, false), 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getWidth(), 300);
    EXPECT_EQ(first->getHeight(), 200);
    EXPECT_TRUE(isTestColour(*first));
    EXPECT_EQ(first->frameNumber(), 0);
    EXPECT_EQ(first->timestamp(), 0u);
    EXPECT_EQ(first->pose(), Utilities::Types::Basic::CovPose());
    const FrameLabels labels = FrameLabels::of(*first);
    EXPECT_EQ(std::make_tuple(labels.poseLabel, labels.auxLabel, labels.hintKind), std::make_tuple(0, 0, 1));
    EXPECT_FALSE(first->getSensorData());

    // Two frames never share pixels.
    first->image().image().mat().setTo(cv::Scalar::all(9));
    // Copies of a cv::Mat share one pixel buffer, so overwriting the first frame would show in the
    // second if both referred to the same image.
    EXPECT_TRUE(isTestColour(*second));

    EXPECT_EQ(hal->stopVideo(false), 0);
    EXPECT_EQ(hal->isRunning(running), 0);
    EXPECT_FALSE(running);
    EXPECT_EQ(hal->close(), 0);
    EXPECT_FALSE(hal->isOpen());
}

// Nothing is opened first: the operations must succeed on a closed dummy too, even with null user
// data or a firmware path that does not exist.
TEST_F(HalDummyTest, DeviceOperationsSucceedWithoutEffect)
{
    HalDummy hal(300, 200);
    EXPECT_EQ(hal.rollBack(0), 0);
    EXPECT_EQ(hal.rollBack(5), 0);
    EXPECT_EQ(hal.getFirmwareVersion(), 777);
    EXPECT_FALSE(hal.getSpeed());
    EXPECT_EQ(hal.getFrameRate(), 25.0);
    EXPECT_EQ(hal.updateFirmware("/nonexistent/firmware.bin", nullptr), 0);
    // The call reports success but writes nothing, so the caller's text must survive it.
    QString serial = QStringLiteral("unchanged");
    EXPECT_EQ(hal.getSerialNumberAsHex(serial, false), 0);
    EXPECT_EQ(serial, QStringLiteral("unchanged"));
    EXPECT_EQ(hal.writeSerialNumber(QByteArray(64, 'x')), 0);
    EXPECT_EQ(hal.ovtWriteHardwareData(nullptr, true), 0);
    EXPECT_EQ(hal.cleanHardwareData(true), 0);
    EXPECT_EQ(hal.clearImageQueue(), 0);
    EXPECT_EQ(hal.requestStop(), 0);
    EXPECT_EQ(hal.skipImage(), 0);
    EXPECT_EQ(hal.registerButtonCallback(nullptr), 0);
    EXPECT_EQ(hal.getExtraObject(), nullptr);
}

TEST_F(HalDummyTest, ADummyWithoutSizeKeepsItsDataAndDeliversEmptyFrames)
{
    // One zero dimension is enough, so width and height are each tried with the other one valid.
    for (const auto& [width, height] : {std::pair{0, 200}, std::pair{300, 0}}) {
        HalDummy hal(width, height);
        std::shared_ptr<Utilities::UserData> data;
        hal.getUserData(data);
        // Copied by value because open works on the shared record: a second pointer to it would
        // match whatever open changed.
        const Utilities::UserData before = *data;
        EXPECT_EQ(hal.open(boost::none, false), 0);
        EXPECT_TRUE(*data == before);

        // The slot starts with frame 5 and a non-zero motion, so number 0 and the default pose
        // show that its content was replaced.
        ImageSlot slot = haltest::frame(haltest::motion(1, 2, 3), 5);
        EXPECT_EQ(hal.getFrontImage(slot, false, true), 0);
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->image().isEmpty());
        EXPECT_EQ(slot->frameNumber(), 0);
        EXPECT_EQ(slot->pose(), Utilities::Types::Basic::CovPose());
    }
    // Built from a model alone, the dummy reports that model, but its product stays undefined.
    HalDummy model(Utilities::EMouseModel_pellomar);
    EXPECT_EQ(model.getMouseModel(), Utilities::EMouseModel_pellomar);
    EXPECT_EQ(model.getProduct(), Utilities::Enums::EProduct_Undefined);
}

TEST_F(HalDummyTest, OpenRewritesTheSharedRecordInPlace)
{
    HalDummy hal(300, 200);
    std::shared_ptr<Utilities::UserData> first, second;
    hal.getUserData(first);
    hal.getUserData(second);
    // Both callers hold the same object, so what is changed through first below is also seen
    // through second.
    EXPECT_EQ(first, second);

    // The region and the pixel size are values that open must replace; the gyro bias is one that
    // it must keep.
    first->roiParams().setRoi(1, 2, 3, 4);
    first->undistortionParams().setPixelSize(0.5);
    first->sensorParams().setGyroBias(0.75);
    hal.open(boost::none, false);
    EXPECT_EQ(second->roiParams().width(), 300);
    EXPECT_EQ(second->roiParams().height(), 200);
    EXPECT_EQ(second->undistortionParams().pixelSize(), 1e-5);
    // Sections open does not fill stay as the holders left them.
    double bias = 0.0;
    second->sensorParams().gyroBias(bias);
    EXPECT_EQ(bias, 0.75);
}
