#pragma once

#include "device/scanner/CallbackSlot.h"
#include "device/scanner/MosaixAPI.h"
#include "device/scanner/ScannerLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace velmor {

// The wireless hand scanner's API: a small connection state machine over
// session 0 of the device session layer, with video, camera registers,
// device memory, firmware upgrade, and callbacks for frames with their
// motion readings, buttons, wheel steps, link loss and state changes.
//
//     Uninitialized -init-> Initialized -connect-> Connected -startVideo-> Streaming
//                                         \-> ConnectFailed (init or disconnect go back)
//     Connected/Streaming -(memory, registers, firmware)-> Busy -> back
//
// Every state change is reported to the state callback, one step at a time.
// The caller serialises the public operations; the frame, raw-message and
// link-lost handlers run on the session's decode and stream threads and only
// read what is atomic or guarded here.
class MosaixVantor : public MosaixVantorAPI {
public:
    // Values the device answers with, and the firmware thresholds the
    // protocol changed at.
    static constexpr int kFirstFirmwareWithButtonByte = 395;
    static constexpr int kLastFirmwareNeedingRegionTwice = 426;
    static constexpr std::uint32_t kMemorySize = 0x100000;
    static constexpr std::uint32_t kMemoryAlignment = 0x1000;
    static constexpr std::size_t kFirmwareChunk = 400;
    static constexpr int kWheelStep = 120;

    // A null link means session 0 of the process's session layer.
    explicit MosaixVantor(std::shared_ptr<ScannerLink> link = nullptr);
    // Acts as exit() from Streaming, Connected or Initialized; never throws.
    ~MosaixVantor() override;
    MosaixVantor(const MosaixVantor&) = delete;
    MosaixVantor& operator=(const MosaixVantor&) = delete;

    int getVersion(int& major, int& minor, int& patch) override;
    int getDeviceCount(int& count) override;
    int init() override;
    int exit() override;
    // Refuses (1, nothing sent) a hardware id that is no Bluetooth address.
    int connect(const char* hardwareId) override;
    int disconnect() override;
    int startVideo() override;
    int stopVideo() override;
    int getState(int& state) override;
    int getHardwareId(char*& hardwareId) override;
    int getDeviceNames(char**& names, int& count) override;
    int getLevel(int& level) override;
    int getDeviceInfo(int& info) override;
    int getFirmwareVersion(int& version) override;
    int getTypeCode(int& code) override;
    int writeRegister(int device, int reg, int value) override;
    int readRegister(int device, int reg, int& value) override;
    // offset must be 4096-aligned and the write must end inside the 1-MiB
    // device memory.
    int writeToMemory(std::uint32_t offset, const void* data, std::uint32_t length) override;
    int readFromMemory(std::uint32_t offset, void* buffer, std::uint32_t length) override;
    // Sends the image in 400-byte pieces, reporting progress before each, and
    // reads the new firmware version back from the device.
    int upgradeFirmware(const std::uint8_t* image, std::size_t size,
        const std::function<void(unsigned char)>& progress) override;
    int setFrameCallback(FrameCallback callback) override;
    int setConnectionEventCallback(ConnectionEventCallback callback) override;
    int setButtonCallback(ButtonCallback callback) override;
    int setWheelCallback(WheelCallback callback) override;
    int setStateCallback(StateCallback callback) override;
    int reservedA() override;
    int reservedB() override;
    int reservedC() override;
    int setAuxiliaryMode(int value) override;
    int getAuxiliaryMode(int& value) override;
    int setImageGain(int gain) override;
    int getImageGain(int& gain) override;
    int setFrameRate(int rate) override;
    int getFrameRate(int& rate) override;
    int setBitRate(int rate) override;
    int getBitRate(int& rate) override;
    int getFrameSize(int& width, int& height) override;
    int setColorGains(std::uint8_t a, std::uint8_t b, std::uint8_t c) override;
    int getColorGains(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c) override;
    int setRegion(int x, int y, int width, int height) override;
    int getRegion(int& x, int& y, int& width, int& height) override;
    int setExposure(int a, int b) override;
    int getExposure(int& a, int& b) override;

    int initWithBitRate(int rate) override;

    // The session layer's events; public so that tests can raise them.
    void onFrame(const std::uint8_t* pixels, int width, int height, const std::uint8_t* side);
    // The buttons as a raw message reports them (a cleared bit is a pressed
    // button); each change is told once.
    void onButtons(std::uint8_t buttons);
    void onRawMessage(const std::uint8_t* bytes, unsigned length);
    void onLinkState(int streamState);

    bool isVideoOn() const { return m_videoOn.load(); }
    bool isLinkReady() const { return m_linkReady.load(); }
    int bitRate() const { return m_bitRate; }

private:
    class BusyScope;

    void changeState(int next);
    void startVideoStream(bool& accepted);
    void stopVideoStream();
    void endSession();
    // The state steps down that several operations share: streaming to
    // connected, connected (or failed) to initialised.
    void leaveStreaming();
    void leaveConnection();
    void takeButtons(std::uint8_t buttons, bool fromFrame);
    bool openLink();
    int enterBusy(int& previous);
    std::string hardwareIdCopy() const;
    void setHardwareId(const std::string& id);

    std::shared_ptr<ScannerLink> m_link;

    std::atomic<int> m_state{EApiState_Uninitialized};
    std::string m_hardwareId; // guarded by m_idLock
    mutable std::mutex m_idLock;
    int m_frameRate = 30;
    int m_frameWidth = 640;
    int m_frameHeight = 480;
    std::atomic<int> m_regionWidth{640};
    std::atomic<int> m_regionHeight{480};
    std::atomic<bool> m_videoOn{false};
    bool m_sessionStarted = false;
    int m_bitRate = 700;
    std::atomic<bool> m_linkReady{false};
    // The buttons last reported (low byte; 0 at first, everything pressed)
    // and whether frames report them (kFramesCarryButtons: from the start
    // until the first video switch-off, and while video runs). One word, so
    // that a frame still in flight after the switch-off cannot bring back
    // the state the switch-off forgot.
    std::atomic<std::uint16_t> m_buttonState{0x100};
    std::atomic<int> m_firmwareVersion{-1};
    std::atomic<bool> m_shortFrameLogged{false};

    // Frame ids count on across the connections of this API object.
    std::atomic<int> m_frameCounter{0};

    CallbackSlot<FrameCallback> m_frameCallback;
    CallbackSlot<StateCallback> m_stateCallback;
    CallbackSlot<ButtonCallback> m_buttonCallback;
    CallbackSlot<WheelCallback> m_wheelCallback;
    CallbackSlot<ConnectionEventCallback> m_connectionEventCallback;
};

// True for six two-digit hexadecimal fields joined by ':' or '-'
// ("00:1b:dc:0f:22:ab").
bool isHardwareAddress(const std::string& text);

} // namespace velmor
