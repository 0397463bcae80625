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

// Where the session layer's callbacks lead: the handlers of the link while
// it is attached. Shared with the callbacks, so that a session still
// running in a layer that outlives the link finds no handler instead of a
// link that is gone.
struct Router {
    std::shared_mutex lock;
    ScannerLink::Handlers handlers;
};

class SessionLink : public ScannerLink {
public:
    explicit SessionLink(std::shared_ptr<SessionLayer> layer)
        : m_layer(layer ? std::move(layer) : std::make_shared<SessionLayer>())
    {
    }
    ~SessionLink() override { detach(); }

    void attach(const Handlers& handlers) override
    {
        {
            std::unique_lock<std::shared_mutex> lock(m_router->lock);
            m_router->handlers = handlers;
        }
        const std::shared_ptr<Router> router = m_router;
        m_layer->set_frame_callback(
            [router](const std::uint8_t* bgr, int width, int height, const _mouse_data& side) {
                std::shared_lock<std::shared_mutex> lock(router->lock);
                if (router->handlers.frame)
                    router->handlers.frame(bgr, width, height, side.bytes);
            });
        m_layer->set_connection_lost_callback([router](int streamState) {
            std::shared_lock<std::shared_mutex> lock(router->lock);
            if (router->handlers.linkLost)
                router->handlers.linkLost(streamState);
        });
        m_layer->set_raw_message_callback([router](const std::uint8_t* bytes, unsigned length) {
            std::shared_lock<std::shared_mutex> lock(router->lock);
            if (router->handlers.rawMessage)
                router->handlers.rawMessage(bytes, length);
        });
    }

    void detach() override
    {
        std::unique_lock<std::shared_mutex> lock(m_router->lock);
        m_router->handlers = Handlers();
    }

    void resetSession() override { m_layer->session_reset(kSession); }
    void queueFrameSize(int width, int height) override { m_layer->set_frame_size(width, height, kSession); }
    void clearLinkOpenResult() override { m_layer->link_open_result_clear(); }
    int startSession(const std::string& address) override
    {
        const auto parsed = bluetooth::parseDeviceAddress(address);
        if (!parsed)
            return -1;
        return m_layer->nativeStartByMac(bluetooth::formatDeviceAddress(*parsed).c_str(), kSession);
    }
    int waitLinkOpenResult() override { return m_layer->link_open_result_wait(kOpenResultLimit); }
    int endSession() override { return m_layer->NativeExit(kSession); }

    int setFrameRate(int rate) override { return m_layer->set_frame_rate(rate, kSession); }
    int setBitRate(int rate) override { return m_layer->set_bit_rate(rate, kSession); }
    int startVideo() override { return m_layer->start_video(kSession); }
    int stopVideo() override { return m_layer->stop_video(kSession); }

    int registerWrite(std::uint32_t reg, std::uint32_t value) override
    {
        return register_write(*m_layer, reg, value);
    }
    int registerRead(std::uint32_t reg) override { return register_read(*m_layer, reg); }
    int sensorParamWrite(std::uint32_t id, std::uint32_t value) override
    {
        return sensor_param_write(*m_layer, id, value);
    }
    int command6Write(std::uint32_t value) override { return command6_write(*m_layer, value); }
    int roiWrite(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) override
    {
        return roi_write(*m_layer, x, y, width, height);
    }
    int deviceValueRead() override { return device_value_read(*m_layer); }
    int firmwareVersionRead() override { return firmware_version_read(*m_layer); }
    int firmwareUpgradeStart() override { return firmware_upgrade_start(*m_layer); }
    int firmwareUpgradePut(const std::uint8_t* bytes, std::size_t length) override
    {
        return firmware_upgrade_put(*m_layer, bytes, length);
    }
    int firmwareUpgradeEnd() override { return firmware_upgrade_end(*m_layer); }
    int memoryWrite(std::uint32_t offset, const std::uint8_t* data, std::size_t length) override
    {
        return memory_write(*m_layer, offset, data, length);
    }
    int memoryRead(std::uint32_t offset, std::uint8_t* destination, std::size_t length) override
    {
        return memory_read(*m_layer, offset, destination, length);
    }

private:
    const std::shared_ptr<Router> m_router = std::make_shared<Router>();
    // Last: the layer, and with it the session's threads, ends first.
    const std::shared_ptr<SessionLayer> m_layer;
};

} // namespace

std::shared_ptr<ScannerLink> makeSessionLink(std::shared_ptr<device::link::SessionLayer> layer)
{
    return std::make_shared<SessionLink>(std::move(layer));
}

} // namespace velmor
