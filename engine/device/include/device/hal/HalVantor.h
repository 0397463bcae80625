#pragma once

#include "config/Enums.h"
#include "device/hal/HalAbstract.h"
#include "device/hwdata/UserData.h"
#include "device/scanner/MosaixAPI.h"
#include "device/scanner/MosaixUtilities.h"
#include "device/sensors/MouseData.h"
#include "device/sensors/TrackedPose.h"

#include <foundation/replay/Speedometer.h>
#include <imgproc/frames/PoseImage.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace core {
class Configuration;
}
namespace oal {
class FreqClock;
}

namespace Hal {

class HalCallbackRoute;
class ImageQueue;
class QueuedFrame;
class SampleSynchronizer;
class SensorBase;
class SensorFactoryKY;

// The HAL of the wireless hand scanner. Opening connects the scanner API,
// reads the scanner's hardware data (from a cache file named after the
// data's checksum when there is one, else from device memory), selects the
// product's driver profile, builds the motion sensor and sends the camera
// settings. While the video runs, every decoded frame is cut to the region
// of interest, converted into a pooled gray or four-channel image, paired
// with its motion counters and queued; getFrontImage takes the oldest,
// lets the sensor estimate its pose change and hands it out as a pose image.
//
// Threads: the engine's control thread (open, close, video, settings), its
// scan-loop thread (getFrontImage, getFrameRate, addTrackedPose), its paint
// thread (getSpeed), and the session's decode and stream threads (frames,
// buttons, link loss). The image queue locks itself; the flags are atomic;
// one mutex keeps a frame under way and a replacement of the synchroniser
// apart.
//
// The HAL keeps its files (the hardware-data cache, the raw sensor log) in
// the folder the configuration names under "qp_path_dir_hal", and writes
// nothing anywhere when no folder is named.
class HalVantor : public HalAbstract {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameRows = 320;
    static constexpr int kDefaultBitRate = 700;
    static constexpr int kDefaultFrameRate = 20;

    // A null api makes the wireless scanner's own API on session 0.
    HalVantor(int mergeCount, bool grayOutput, bool noSizeMerge,
        std::shared_ptr<core::Configuration> configuration, bool logSensorData, std::string hardwareId,
        std::shared_ptr<velmor::MosaixVantorAPI> api = nullptr);
    // Stops the video if it runs and closes the HAL if it is open.
    ~HalVantor() override;
    HalVantor(const HalVantor&) = delete;
    HalVantor& operator=(const HalVantor&) = delete;

    // The HAL interface.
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
    int getSerialNumberAsHex(QString& serial, bool) override;
    int writeSerialNumber(const QByteArray& fullSerial) override;
    int getUserData(std::shared_ptr<Utilities::UserData>& userData) override;
    int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial) override;
    int cleanHardwareData(bool alsoSerial) override;
    Speed getSpeed() override;
    void addTrackedPose(const TrackedPose& record) override;
    int getFirmwareVersion() override;
    double getFrameRate() override;
    int updateFirmware(std::string path, ProgressCallback progress) override;
    int registerConnectionCallback(ConnectionCallback callback) override;
    int registerButtonCallback(ButtonCallback callback) override;
    int registerExtraCallback(ExtraCallback) override { return 0; }

    // The wireless HAL's own operations.
    virtual int setYBaseOffset(int offset);
    virtual int setLaserReadOutDelay(double delay);
    virtual int setExposureTime(float milliseconds);
    virtual int setImageGain(double gain);
    virtual int setColorGain(int red, int green, int blue);
    virtual int setRedGain(int value);
    virtual int setGreenGain(int value);
    virtual int setBlueGain(int value);
    virtual int initializeDriver(bool reconnect);

    // The firmware upgrade with the image's SHA-256 digest (hexadecimal)
    // checked before anything is sent; an empty digest checks none.
    int updateFirmware(
        const std::string& path, const ProgressCallback& progress, const std::string& sha256Hex);

    // The engine core sets the bit rate after building the HAL.
    void setBitRate(int rate) { m_bitRate = rate; }
    int bitRate() const { return m_bitRate; }

    // The device's events; the callbacks registered with the scanner API lead
    // here until the HAL is destroyed.
    void handleFrame(const velmor::FrameRecord* frame);
    void handleButton(const char* hardwareId, int button, int state);
    void handleConnectionEvent(const char* hardwareId, int event);

    // The region of interest in use (x0, y0, x1, y1).
    struct Roi {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };
    Roi roi() const { return m_roi; }
    const std::shared_ptr<SensorBase>& sensor() const { return m_sensor; }
    std::size_t queuedImages() const;
    // The file the hardware data of that checksum is cached in; empty when
    // no folder is configured.
    std::string cachePath(std::uint32_t checksum) const;

private:
    int readHardwareData(Utilities::UserData& userData);
    int waitForFirstValidImage(boost::optional<QueuedFrame>& item, double timeoutSeconds);
    Utilities::PoseImage poseImageOf(QueuedFrame& item, const Utilities::Types::Basic::CovPose& pose);
    void writeSensorLine(const Utilities::_MouseData& raw);
    bool fitsFrame(const velmor::FrameRecord& frame) const;

    std::atomic<bool> m_running{false};
    int m_bitRate = kDefaultBitRate;
    int m_frameRate = kDefaultFrameRate;
    std::unique_ptr<ImageQueue> m_imageQueue;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_firstValidImage{false};
    std::atomic<bool> m_stopRequested{false};
    const bool m_grayOutput;
    Roi m_roi;

    // Camera settings last sent.
    int m_yBaseOffset = 0;
    double m_laserReadOutDelay = 0.0;
    float m_exposure = 0.0f;
    double m_imageGain = 0.0;
    int m_gains[3] = {0, 0, 0};

    std::unique_ptr<std::ofstream> m_sensorLog;
    bool m_forceCalibration = false;
    std::shared_ptr<SensorFactoryKY> m_sensorFactory;
    std::shared_ptr<Utilities::Speedometer> m_speedometer;
    std::shared_ptr<SensorBase> m_sensor;
    std::unique_ptr<SampleSynchronizer> m_synchronizer;
    std::shared_ptr<velmor::MosaixVantorAPI> m_api;
    std::unique_ptr<velmor::MosaixUtilities> m_memory;
    std::string m_hardwareId;
    ConnectionCallback m_connectionCallback;
    ButtonCallback m_buttonCallback;
    std::mutex m_callbackLock; // guards the two callbacks
    // What the scanner API's callbacks hold; cut in the destructor.
    std::shared_ptr<HalCallbackRoute> m_route;
    std::atomic<bool> m_frameHandlingActive{false};
    std::shared_ptr<core::Configuration> m_configuration;
    std::unique_ptr<oal::FreqClock> m_frameClock;
    std::mutex m_frameClockLock;

    // Held by a frame under way, and while the synchroniser is replaced.
    std::mutex m_frameLock;
    std::atomic<bool> m_badFrameLogged{false};
};

// Builds wireless HALs for the engine core with the engine's configuration.
class HalFactoryBuilder_Vantor : public HalFactoryBuilder {
public:
    explicit HalFactoryBuilder_Vantor(std::shared_ptr<core::Configuration> configuration);
    // flag: the image queue hands frames over without merging them by size.
    std::shared_ptr<HalAbstract> build(bool flag, const std::string& hardwareId) override;

private:
    std::shared_ptr<core::Configuration> m_configuration;
};

} // namespace Hal
