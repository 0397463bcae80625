#pragma once

#include "device/hal/MouseModel.h"
#include "device/scanner/ScannerTypes.h"
#include "device/sensors/TrackedPose.h"

#include <config/Enums.h>
#include <imgproc/frames/PoseImage.h>

#include <boost/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QByteArray;
class QString;

namespace Utilities {
class UserData;
}

namespace Hal {

// The engine's handlers, called on the device layer's threads.
using ConnectionCallback = std::function<void(const std::string& hardwareId, velmor::EConnectionEvent event)>;
using ButtonCallback
    = std::function<void(const char* hardwareId, velmor::EButton button, velmor::EButtonState state)>;
// Firmware upgrade progress in percent.
using ProgressCallback = std::function<void(unsigned char percent)>;
// No caller gives this one a meaning yet; every HAL drops it.
using ExtraCallback = std::function<void(int event)>;

// Where getFrontImage puts the next frame; empty when there is none.
using ImageSlot = boost::optional<Utilities::PoseImage>;
// Empty when the HAL measures no speed.
using Speed = boost::optional<double>;
// The product whose configuration profile calibration mode uses; empty
// outside calibration.
using ProductProfile = boost::optional<Utilities::Enums::EProduct>;

// The one interface through which the engine reaches a scanning device.
// Operations returning int give 0 (pb_utilities::ErrorCodes::LIFE_IS_PEACHY)
// on success and otherwise a code of pb_utilities::ErrorCodes.
//
// The engine drives a HAL in this order: build, open, isOpen, serial number,
// user data, product and mouse model; it wraps its decorators around it and
// registers its handlers; startVideo; then getFrontImage and skipImage per
// frame (rollBack when it takes frames back, getSpeed from the painting
// thread); requestStop (from the control thread, possibly while the scan
// loop waits in getFrontImage), stopVideo; clearImageQueue between scans.
// The interface itself keeps no state that changes after construction.
class HalAbstract {
public:
    HalAbstract() = default;
    virtual ~HalAbstract();
    HalAbstract(const HalAbstract&) = delete;
    HalAbstract& operator=(const HalAbstract&) = delete;

    virtual int clearImageQueue() = 0;
    virtual int open(const ProductProfile& profile, bool forceCalibration) = 0;
    virtual int close() = 0;
    virtual bool isOpen() = 0;
    virtual int startVideo() = 0;
    // deviceLost: the link is gone, nothing is sent to the device.
    virtual int stopVideo(bool deviceLost) = 0;
    // Asks a waiting getFrontImage to give up.
    virtual int requestStop() = 0;
    virtual int isRunning(bool& running) = 0;
    // Replaces the slot's content with the next frame, or leaves it empty.
    // blocking: wait for a frame; noDrop: decorators that drop frames keep this one.
    virtual int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) = 0;
    // Called after each frame the engine used, and for each frame a decorator dropped.
    virtual int skipImage() = 0;
    // The engine takes back its last `images` frames; returns how many were taken back.
    virtual int rollBack(int images);
    // The second argument is not used by the device HALs.
    virtual int getSerialNumberAsHex(QString& serial, bool option) = 0;
    virtual int writeSerialNumber(const QByteArray& fullSerial) = 0;
    // Valid after open.
    virtual const Utilities::Enums::EProduct& getProduct() const;
    virtual const Utilities::EMouseModel& getMouseModel() const;
    // Shares the device's hardware data with the caller.
    virtual int getUserData(std::shared_ptr<Utilities::UserData>& userData) = 0;
    virtual int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial)
        = 0;
    virtual int cleanHardwareData(bool alsoSerial) = 0;
    virtual Speed getSpeed() = 0;
    // The tracker's displacement, for the motion sensor's predictor.
    virtual void addTrackedPose(const TrackedPose& pose) = 0;
    // -1: not supported.
    virtual int getFirmwareVersion();
    virtual double getFrameRate();
    // -1: not supported.
    virtual int updateFirmware(std::string path, ProgressCallback progress);
    // These three accept the callback and drop it unless a HAL has a use for it.
    virtual int registerConnectionCallback(ConnectionCallback callback);
    virtual int registerButtonCallback(ButtonCallback callback);
    virtual int registerExtraCallback(ExtraCallback callback);
    // Empty unless a HAL has something to share.
    virtual std::shared_ptr<void> getExtraObject();

protected:
    Utilities::EMouseModel m_mouseModel = Utilities::EMouseModel_Undefined;
    Utilities::Enums::EProduct m_product = Utilities::Enums::EProduct_Undefined;
    std::shared_ptr<Utilities::UserData> m_userData;
};

// Makes the HAL the engine sets the device up with, each time anew.
class HalFactoryBuilder {
public:
    HalFactoryBuilder() = default;
    virtual ~HalFactoryBuilder() = default;
    HalFactoryBuilder(const HalFactoryBuilder&) = delete;
    HalFactoryBuilder& operator=(const HalFactoryBuilder&) = delete;

    // flag: the sensors-calibration set-up; hardwareId: the scanner's
    // Bluetooth address as text.
    virtual std::shared_ptr<HalAbstract> build(bool flag, const std::string& hardwareId) = 0;
};

} // namespace Hal
