#include "core/core/CoreFacadeAccess.h"

namespace Core {

CoreFacadeAccess::CoreFacadeAccess(std::shared_ptr<Core> core)
    : m_core(std::move(core))
{
}

CoreFacadeAccess::~CoreFacadeAccess() = default;

void CoreFacadeAccess::setScanStateCallback(ScanStateCallback callback)
{
    if (!callback) {
        m_core->setScanStateCallback({});
        return;
    }
    m_core->setScanStateCallback(
        [callback = std::move(callback)](ScanState::EScanState code) { callback(static_cast<int>(code)); });
}

int CoreFacadeAccess::shutdown()
{
    return m_core->shutdown();
}

int CoreFacadeAccess::closeDevice()
{
    return m_core->closeDevice();
}

int CoreFacadeAccess::start(bool livePreviewMode)
{
    return m_core->start(livePreviewMode);
}

int CoreFacadeAccess::stop()
{
    return m_core->stop();
}

bool CoreFacadeAccess::isLoopRunning() const
{
    return m_core->isLoopRunning(nullptr);
}

bool CoreFacadeAccess::isLoopRunning(int& lastError) const
{
    return m_core->isLoopRunning(&lastError);
}

void CoreFacadeAccess::setConnectionLost(bool lost)
{
    m_core->setConnectionLost(lost);
}

void CoreFacadeAccess::clearConnectionLost()
{
    m_core->clearConnectionLost();
}

bool CoreFacadeAccess::isConnectionLost() const
{
    return m_core->isConnectionLost();
}

int CoreFacadeAccess::setConnectionEventCallback(ConnectionEventCallback callback)
{
    Hal::ConnectionCallback forward;
    if (callback) {
        forward = [callback = std::move(callback)](const std::string& hardwareId,
                      velmor::EConnectionEvent event) { callback(hardwareId, static_cast<int>(event)); };
    }
    return m_core->setConnectionEventCallback(std::move(forward));
}

int CoreFacadeAccess::setButtonCallback(ButtonCallback callback)
{
    Hal::ButtonCallback forward;
    if (callback) {
        forward = [callback = std::move(callback)](
                      const char* hardwareId, velmor::EButton button, velmor::EButtonState state) {
            callback(hardwareId ? std::string(hardwareId) : std::string(), static_cast<int>(button),
                static_cast<int>(state));
        };
    }
    return m_core->setButtonCallback(std::move(forward));
}

bool CoreFacadeAccess::takeFirstValidImage()
{
    return m_core->takeFirstValidImage();
}

void CoreFacadeAccess::drawPreview(int width, int height, int level, bool withBlending)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    m_core->setFrozen(true);
    m_core->draw(Core::Viewport{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), level},
        withBlending);
    m_core->setFrozen(false);
}

void CoreFacadeAccess::cleanupGl()
{
    m_core->cleanupGl();
}

std::string CoreFacadeAccess::getVendorName() const
{
    return m_core->getVendorName();
}

float CoreFacadeAccess::memoryUsageRatio() const
{
    return m_core->getMemoryUsageRatio();
}

std::shared_ptr<velmor::CoreAccess> makeCoreAccess(const std::shared_ptr<core::Configuration>& configuration,
    std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue)
{
    return std::make_shared<CoreFacadeAccess>(std::make_shared<Core>(configuration, std::move(catalogue)));
}

} // namespace Core
