/*
 * Wraps another HAL and hands each call on to it unchanged, returning its result. A derived class
 * such as HalImageBouncer overrides just the calls it wants to change and reaches the wrapped HAL
 * through m_hal. The methods here use no state but that shared pointer, so open and running state,
 * product and user data are the wrapped HAL's.
 */
#include "device/hal/HalAdapter.h"

#include "device/hwdata/UserData.h"

#include <utility>

namespace Hal {

// hal must not be null: no method checks m_hal before using it.
HalAdapter::HalAdapter(std::shared_ptr<HalAbstract> hal)
    : m_hal(std::move(hal))
{
}

HalAdapter::~HalAdapter() = default;

int HalAdapter::clearImageQueue()
{
    return m_hal->clearImageQueue();
}

int HalAdapter::open(const ProductProfile& profile, bool forceCalibration)
{
    return m_hal->open(profile, forceCalibration);
}

int HalAdapter::close()
{
    return m_hal->close();
}

bool HalAdapter::isOpen()
{
    return m_hal->isOpen();
}

int HalAdapter::startVideo()
{
    return m_hal->startVideo();
}

int HalAdapter::stopVideo(bool deviceLost)
{
    return m_hal->stopVideo(deviceLost);
}

int HalAdapter::requestStop()
{
    return m_hal->requestStop();
}

int HalAdapter::isRunning(bool& running)
{
    return m_hal->isRunning(running);
}

int HalAdapter::getFrontImage(ImageSlot& image, bool noDrop, bool blocking)
{
    return m_hal->getFrontImage(image, noDrop, blocking);
}

int HalAdapter::skipImage()
{
    return m_hal->skipImage();
}

int HalAdapter::rollBack(int images)
{
    return m_hal->rollBack(images);
}

int HalAdapter::getSerialNumberAsHex(QString& serial, bool option)
{
    return m_hal->getSerialNumberAsHex(serial, option);
}

int HalAdapter::writeSerialNumber(const QByteArray& fullSerial)
{
    return m_hal->writeSerialNumber(fullSerial);
}

// A HAL's product can change in open, as HalVantor's does, so the wrapped HAL is asked; nothing
// here updates the m_product this class inherits.
const Utilities::Enums::EProduct& HalAdapter::getProduct() const
{
    return m_hal->getProduct();
}

const Utilities::EMouseModel& HalAdapter::getMouseModel() const
{
    return m_hal->getMouseModel();
}

int HalAdapter::getUserData(std::shared_ptr<Utilities::UserData>& userData)
{
    return m_hal->getUserData(userData);
}

int HalAdapter::ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial)
{
    return m_hal->ovtWriteHardwareData(userData, newSerial);
}

int HalAdapter::cleanHardwareData(bool alsoSerial)
{
    return m_hal->cleanHardwareData(alsoSerial);
}

Speed HalAdapter::getSpeed()
{
    return m_hal->getSpeed();
}

void HalAdapter::addTrackedPose(const TrackedPose& pose)
{
    m_hal->addTrackedPose(pose);
}

int HalAdapter::getFirmwareVersion()
{
    return m_hal->getFirmwareVersion();
}

// Forwarded although the base class has a default, which would answer 25.0 whatever the wrapped
// HAL reports.
double HalAdapter::getFrameRate()
{
    return m_hal->getFrameRate();
}

int HalAdapter::updateFirmware(std::string path, ProgressCallback progress)
{
    return m_hal->updateFirmware(std::move(path), std::move(progress));
}

// The callback goes straight to the wrapped HAL, so its calls do not pass through the adapter. The
// inherited default would return 0 and drop the callback.
int HalAdapter::registerConnectionCallback(ConnectionCallback callback)
{
    return m_hal->registerConnectionCallback(std::move(callback));
}

int HalAdapter::registerButtonCallback(ButtonCallback callback)
{
    return m_hal->registerButtonCallback(std::move(callback));
}

int HalAdapter::registerExtraCallback(ExtraCallback callback)
{
    return m_hal->registerExtraCallback(std::move(callback));
}

std::shared_ptr<void> HalAdapter::getExtraObject()
{
    return m_hal->getExtraObject();
}

} // namespace Hal
