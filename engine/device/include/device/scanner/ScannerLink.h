#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmor {

// What the scanner API needs of the device session layer and the command
// unit: session 0's start and end, its parameter requests, the device's
// binary commands, and the three events the session's threads raise. The
// scanner API owns one; tests give it a scripted link.
class ScannerLink {
public:
    struct Handlers {
        // Decode thread: a converted picture (packed BGR, width × height × 3
        // bytes) with the 12 side-data bytes of its own frame.
        std::function<void(const std::uint8_t* bgr, int width, int height, const std::uint8_t* side)> frame;
        // Stream thread: the link went silent; the stream state is 0 while
        // running and 1 when a stop had been asked for.
        std::function<void(int streamState)> linkLost;
        // Stream thread: a raw message from the device.
        std::function<void(const std::uint8_t* bytes, unsigned length)> rawMessage;
    };

    virtual ~ScannerLink() = default;

    // The link's events go to these handlers until detach() returns; when it
    // returns, no handler is running any more.
    virtual void attach(const Handlers& handlers) = 0;
    virtual void detach() = 0;

    virtual void resetSession() = 0;
    // Queues the "FrameSize" request for the next start.
    virtual void queueFrameSize(int width, int height) = 0;
    virtual void clearLinkOpenResult() = 0;
    // 0 when the session's threads run; they then publish the open result.
    virtual int startSession(const std::string& address) = 0;
    // 1 open, 0 failed, -1 nothing published in the link's connect time.
    virtual int waitLinkOpenResult() = 0;
    // Stops the session's threads; 0, or -1 when they did not end in time.
    virtual int endSession() = 0;

    // Parameter requests. Video on and off wait for the device's answer:
    // 0 accepted, -1 refused or unanswered.
    virtual int setFrameRate(int rate) = 0;
    virtual int setBitRate(int rate) = 0;
    virtual int startVideo() = 0;
    virtual int stopVideo() = 0;

    // The device's commands; negative results are failures.
    virtual int registerWrite(std::uint32_t reg, std::uint32_t value) = 0;
    virtual int registerRead(std::uint32_t reg) = 0;
    virtual int sensorParamWrite(std::uint32_t id, std::uint32_t value) = 0;
    virtual int command6Write(std::uint32_t value) = 0;
    virtual int roiWrite(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) = 0;
    virtual int deviceValueRead() = 0;
    virtual int firmwareVersionRead() = 0;
    virtual int firmwareUpgradeStart() = 0;
    virtual int firmwareUpgradePut(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual int firmwareUpgradeEnd() = 0;
    // 0 or -1.
    virtual int memoryWrite(std::uint32_t offset, const std::uint8_t* data, std::size_t length) = 0;
    // length or -1.
    virtual int memoryRead(std::uint32_t offset, std::uint8_t* destination, std::size_t length) = 0;
};

} // namespace velmor

namespace device::link {
class SessionLayer;
}

namespace velmor {

// Session 0 of a device session layer: the one given (tests configure its
// timings, clock and transport), else one of the link's own.
std::shared_ptr<ScannerLink> makeSessionLink(std::shared_ptr<device::link::SessionLayer> layer = nullptr);

} // namespace velmor
