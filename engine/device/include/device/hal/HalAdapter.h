#pragma once

#include "device/hal/HalAbstract.h"

#include <memory>

namespace Hal {

// Base of the HAL decorators: wraps another HAL and forwards every
// operation to it unchanged, so a decorator overrides only what it changes.
// Its own product, mouse model and user data are never read: those
// operations are forwarded too. Decorators stack; the innermost HAL is the
// one a builder made.
class HalAdapter : public HalAbstract {
public:
    // Without a HAL every call is a caller error.
    HalAdapter() = default;
    explicit HalAdapter(std::shared_ptr<HalAbstract> hal);
    ~HalAdapter() override;

    int clearImageQueue() override;
    int open(const ProductProfile& profile, bool forceCalibration) override;
    int close() override;
    bool isOpen() override;
    int startVideo() override;
    int stopVideo(bool deviceLost) override;
    int requestStop() override;
    int isRunning(bool& running) override;
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;
    int skipImage() override;
    int rollBack(int images) override;
    int getSerialNumberAsHex(QString& serial, bool option) override;
    int writeSerialNumber(const QByteArray& fullSerial) override;
    const Utilities::Enums::EProduct& getProduct() const override;
    const Utilities::EMouseModel& getMouseModel() const override;
    int getUserData(std::shared_ptr<Utilities::UserData>& userData) override;
    int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial) override;
    int cleanHardwareData(bool alsoSerial) override;
    Speed getSpeed() override;
    void addTrackedPose(const TrackedPose& pose) override;
    int getFirmwareVersion() override;
    double getFrameRate() override;
    int updateFirmware(std::string path, ProgressCallback progress) override;
    int registerConnectionCallback(ConnectionCallback callback) override;
    int registerButtonCallback(ButtonCallback callback) override;
    int registerExtraCallback(ExtraCallback callback) override;
    std::shared_ptr<void> getExtraObject() override;

    const std::shared_ptr<HalAbstract>& wrappedHal() const { return m_hal; }

protected:
    std::shared_ptr<HalAbstract> m_hal;
};

} // namespace Hal
