/*
 * Stands in for a scanner without any device: it answers calls with success and produces
 * single-coloured images of a fixed size on demand. open fills the shared user data with
 * parameters that match the image size, while getFrontImage makes a new frame at each call,
 * whether or not the HAL is open or running.
 */
#include "device/hal/HalDummy.h"

#include "device/hal/FrameLabels.h"
#include "device/hwdata/UserData.h"

#include <foundation/frame/ImagePool.h>
#include <foundation/logging/BaseLogger.h>

#include <opencv2/core.hpp>

namespace Hal {

namespace {

const char* const kTag = "./desktop/hal/Hal.Dummy";

} // namespace

HalDummy::HalDummy(std::int32_t width, std::int32_t height)
    : m_width(width)
    , m_height(height)
{
    m_mouseModel = Utilities::EMouseModel_Dummy;
    m_userData = std::make_shared<Utilities::UserData>();
}

HalDummy::HalDummy(Utilities::EMouseModel mouseModel)
{
    m_mouseModel = mouseModel;
    m_userData = std::make_shared<Utilities::UserData>();
}

HalDummy::~HalDummy() = default;

int HalDummy::clearImageQueue()
{
    return 0;
}

int HalDummy::open(const ProductProfile& /*profile*/, bool /*forceCalibration*/)
{
    m_open = true;
    // Multiplied in 64 bits, since a product such as 65536 * 65536 does not fit in 32. With a zero
    // side the HAL still opens, but the user data keeps its defaults.
    if (std::int64_t(m_width) * m_height == 0)
        return 0;

    Utilities::RoiParams roi;
    roi.setRoi(0, 0, m_width, m_height);
    roi.setYBaseOffset(0);
    m_userData->setRoiParams(roi);

    Utilities::UndistortionParams undistortion;
    undistortion.setPixelSize(1e-5);
    m_userData->setUndistortionParams(undistortion);

    Utilities::ColorParams color;
    color.setClipOffset({0, 0, 0, 0});
    m_userData->setColorParams(color);
    return 0;
}

int HalDummy::close()
{
    m_open = false;
    return 0;
}

bool HalDummy::isOpen()
{
    return m_open;
}

int HalDummy::startVideo()
{
    m_running = true;
    return 0;
}

int HalDummy::stopVideo(bool /*deviceLost*/)
{
    m_running = false;
    return 0;
}

int HalDummy::requestStop()
{
    return 0;
}

int HalDummy::isRunning(bool& running)
{
    running = m_running;
    return 0;
}

int HalDummy::getFrontImage(ImageSlot& image, bool /*noDrop*/, bool /*blocking*/)
{
    if (m_width <= 0 || m_height <= 0) {
        // The slot is filled with a default image rather than left empty, so a caller testing the
        // slot still sees a delivery.
        image = Utilities::PoseImage();
        return 0;
    }
    Utilities::Types::Basic::SharedIplImage pixels
        = Utilities::ImagePool::instance().getImage(m_width, m_height, IPL_DEPTH_8U, 4);
    pixels.mat().setTo(cv::Scalar(255, 0, 0, 255));
    // Each frame has the default pose, frame number 0, timestamp 0 and no sensor sample, so frames
    // cannot be told apart by number or time.
    image = makePoseImage(pixels, Utilities::Types::Basic::CovPose(), 0, 0, FrameLabels(), nullptr);
    return 0;
}

int HalDummy::skipImage()
{
    return 0;
}

// Returns 0 whatever is asked, where the base class would return the count it was given.
int HalDummy::rollBack(int /*images*/)
{
    return 0;
}

int HalDummy::getSerialNumberAsHex(QString& /*serial*/, bool /*option*/)
{
    return 0;
}

int HalDummy::writeSerialNumber(const QByteArray& /*fullSerial*/)
{
    return 0;
}

// Hands out the HAL's own object, not a copy: a caller's changes show in later calls.
int HalDummy::getUserData(std::shared_ptr<Utilities::UserData>& userData)
{
    userData = m_userData;
    return 0;
}

int HalDummy::ovtWriteHardwareData(
    const std::shared_ptr<Utilities::UserData>& /*userData*/, bool /*newSerial*/)
{
    return 0;
}

int HalDummy::cleanHardwareData(bool /*alsoSerial*/)
{
    return 0;
}

Speed HalDummy::getSpeed()
{
    return boost::none;
}

void HalDummy::addTrackedPose(const TrackedPose& /*pose*/)
{
}

int HalDummy::getFirmwareVersion()
{
    return kFirmwareVersion;
}

// Reports success without calling progress; the base class default reports -1.
int HalDummy::updateFirmware(std::string /*path*/, ProgressCallback /*progress*/)
{
    return 0;
}

std::shared_ptr<HalAbstract> HalFactoryBuilder_Dummy::build(bool /*flag*/, const std::string& /*hardwareId*/)
{
    LoggerSingleton::instance().logInfo(kTag, "Building HalDummy...");
    return std::make_shared<HalDummy>(kWidth, kHeight);
}

} // namespace Hal
