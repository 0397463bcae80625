#include "device/scanner/ScannerLink.h"

#include "bluetooth/DeviceAddress.h"
#include "device/link/Commands.h"
#include "device/link/Session.h"

#include <chrono>
#include <mutex>
#include <shared_mutex>

namespace velmor {

namespace {

using namespace device::link;

constexpr int kSession = 0;
// The stream thread publishes the open result after its own bounded open
// attempt; this only guards against a result that never comes.
constexpr std::chrono::seconds kOpenResultLimit{30};

// The session layer's callbacks are process-wide and copied by a session
// when it starts; they lead here, to the handlers of the link attached last.
struct Router {
    std::shared_mutex lock;
    const void* owner = nullptr;
    ScannerLink::Handlers handlers;
};

Router& router()
{
    static Router instance;
    return instance;
}

void installCallbacks()
{
    set_frame_callback([](const std::uint8_t* bgr, int width, int height, const _mouse_data& side) {
        Router& r = router();
        std::shared_lock<std::shared_mutex> lock(r.lock);
        if (r.handlers.frame)
            r.handlers.frame(bgr, width, height, side.bytes);
    });
    set_connection_lost_callback([](int streamState) {
        Router& r = router();
        std::shared_lock<std::shared_mutex> lock(r.lock);
        if (r.handlers.linkLost)
            r.handlers.linkLost(streamState);
    });
    set_raw_message_callback([](const std::uint8_t* bytes, unsigned length) {
        Router& r = router();
        std::shared_lock<std::shared_mutex> lock(r.lock);
        if (r.handlers.rawMessage)
            r.handlers.rawMessage(bytes, length);
    });
}

class SessionLink : public ScannerLink {
public:
    ~SessionLink() override { detach(); }

    void attach(const Handlers& handlers) override
    {
        {
            Router& r = router();
            std::unique_lock<std::shared_mutex> lock(r.lock);
            r.owner = this;
            r.handlers = handlers;
        }
        installCallbacks();
    }

    void detach() override
    {
        Router& r = router();
        std::unique_lock<std::shared_mutex> lock(r.lock);
        // A newer link took over: its handlers stay.
        if (r.owner != this)
            return;
        r.owner = nullptr;
        r.handlers = Handlers();
    }

    void resetSession() override { session_reset(kSession); }
    void queueFrameSize(int width, int height) override { set_frame_size(width, height, kSession); }
    void clearLinkOpenResult() override { link_open_result_clear(); }
    int startSession(const std::string& address) override
    {
        const auto parsed = bluetooth::parseDeviceAddress(address);
        if (!parsed)
            return -1;
        return nativeStartByMac(bluetooth::formatDeviceAddress(*parsed).c_str(), kSession);
    }
    int waitLinkOpenResult() override { return link_open_result_wait(kOpenResultLimit); }
    int endSession() override { return NativeExit(kSession); }

    int setFrameRate(int rate) override { return set_frame_rate(rate, kSession); }
    int setBitRate(int rate) override { return set_bit_rate(rate, kSession); }
    int startVideo() override { return start_video(kSession); }
    int stopVideo() override { return stop_video(kSession); }

    int registerWrite(std::uint32_t reg, std::uint32_t value) override { return register_write(reg, value); }
    int registerRead(std::uint32_t reg) override { return register_read(reg); }
    int sensorParamWrite(std::uint32_t id, std::uint32_t value) override
    {
        return sensor_param_write(id, value);
    }
    int command6Write(std::uint32_t value) override { return command6_write(value); }
    int roiWrite(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) override
    {
        return roi_write(x, y, width, height);
    }
    int deviceValueRead() override { return device_value_read(); }
    int firmwareVersionRead() override { return firmware_version_read(); }
    int firmwareUpgradeStart() override { return firmware_upgrade_start(); }
    int firmwareUpgradePut(const std::uint8_t* bytes, std::size_t length) override
    {
        return firmware_upgrade_put(bytes, length);
    }
    int firmwareUpgradeEnd() override { return firmware_upgrade_end(); }
    int memoryWrite(std::uint32_t offset, const std::uint8_t* data, std::size_t length) override
    {
        return memory_write(offset, data, length);
    }
    int memoryRead(std::uint32_t offset, std::uint8_t* destination, std::size_t length) override
    {
        return memory_read(offset, destination, length);
    }
};

} // namespace

std::shared_ptr<ScannerLink> makeSessionLink()
{
    return std::make_shared<SessionLink>();
}

} // namespace velmor
