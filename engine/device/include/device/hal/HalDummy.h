#pragma once

#include "device/hal/HalAbstract.h"

#include <cstdint>

namespace Hal {

// A HAL with no device behind it, so the engine can open, start and read
// frames while no scanner is connected: every frame is the same solid test
// image (channels 255, 0, 0, 255), the hardware data is a default record
// whose region of interest fits the test image, and every device operation
// succeeds without doing anything. Calls never wait.
class HalDummy : public HalAbstract {
public:
    HalDummy(std::int32_t width, std::int32_t height);
    // Delivers empty frames; the user data keeps its defaults.
    explicit HalDummy(Utilities::EMouseModel mouseModel);
    ~HalDummy() override;

    int clearImageQueue() override;
    // Rewrites the region-of-interest, undistortion and colour sections of
    // the shared record in place for the test image.
    int open(const ProductProfile& profile, bool forceCalibration) override;
    int close() override;
    bool isOpen() override;
    int startVideo() override;
    int stopVideo(bool deviceLost) override;
    int requestStop() override;
    int isRunning(bool& running) override;
    // A new test frame from the image pool for every call.
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;
    int skipImage() override;
    int rollBack(int images) override;
    int getSerialNumberAsHex(QString& serial, bool option) override;
    int writeSerialNumber(const QByteArray& fullSerial) override;
    int getUserData(std::shared_ptr<Utilities::UserData>& userData) override;
    int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial) override;
    int cleanHardwareData(bool alsoSerial) override;
    Speed getSpeed() override;
    void addTrackedPose(const TrackedPose& pose) override;
    int getFirmwareVersion() override;
    int updateFirmware(std::string path, ProgressCallback progress) override;

    static constexpr int kFirmwareVersion = 777;

private:
    bool m_open = false;
    bool m_running = false;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

// The builder the engine uses when it runs without a scanner: a 300 x 200 dummy.
class HalFactoryBuilder_Dummy : public HalFactoryBuilder {
public:
    static constexpr std::int32_t kWidth = 300;
    static constexpr std::int32_t kHeight = 200;

    // Both arguments are ignored.
    std::shared_ptr<HalAbstract> build(bool flag, const std::string& hardwareId) override;
};

} // namespace Hal
