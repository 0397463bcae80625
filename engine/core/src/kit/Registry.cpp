#include "core/kit/CoreAccess.h"
#include "core/kit/Quillpad.h"

#include "foundation/logging/BaseLogger.h"

#include <mutex>

namespace velmor {

namespace {

constexpr int kCoreGenericError = 4000;
// The device layer's "no hardware found".
constexpr int kNoScannerLayer = 3005;

// The core of a process that registered none: it has no device, so device and
// scan operations fail and nothing ever runs.
class CoreWithoutDevice : public CoreAccess {
public:
    void setScanStateCallback(ScanStateCallback) override { }
    int shutdown() override { return 0; }
    int closeDevice() override { return kCoreGenericError; }
    int start(bool) override { return kCoreGenericError; }
    int stop() override { return kCoreGenericError; }
    bool isLoopRunning() const override { return false; }
    bool isLoopRunning(int& lastError) const override
    {
        lastError = 0;
        return false;
    }
    void setConnectionLost(bool) override { }
    void clearConnectionLost() override { }
    bool isConnectionLost() const override { return false; }
    int setConnectionEventCallback(ConnectionEventCallback) override { return kCoreGenericError; }
    int setButtonCallback(ButtonCallback) override { return kCoreGenericError; }
    bool takeFirstValidImage() override { return false; }
    void drawPreview(int, int, int, bool) override { }
    void cleanupGl() override { }
    std::string getVendorName() const override { return std::string(); }
    float memoryUsageRatio() const override { return 0.0F; }
    // Without a scanner layer nothing can be opened: a connection that
    // pretended to stand would show the user a scanner that is not there.
    int initializeDevice(int, int) override
    {
        LoggerSingleton::instance().logError(
            "./quillpad_kit/registry", "No scanner layer: this engine has no core that can open a scanner");
        return kNoScannerLayer;
    }
};

struct Registry {
    std::mutex lock;
    CoreFactory coreFactory;
    Quillpad::OcrMachineFactory ocrMachineFactory;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<CoreAccess> makeCoreWithoutDevice()
{
    return std::make_shared<CoreWithoutDevice>();
}

void registerCoreFactory(CoreFactory factory)
{
    std::lock_guard<std::mutex> lock(registry().lock);
    registry().coreFactory = std::move(factory);
}

CoreFactory registeredCoreFactory()
{
    std::lock_guard<std::mutex> lock(registry().lock);
    if (registry().coreFactory)
        return registry().coreFactory;
    return [](const std::shared_ptr<core::Configuration>&) { return makeCoreWithoutDevice(); };
}

void registerOcrMachineFactory(Quillpad::OcrMachineFactory factory)
{
    std::lock_guard<std::mutex> lock(registry().lock);
    registry().ocrMachineFactory = std::move(factory);
}

Quillpad::OcrMachineFactory registeredOcrMachineFactory()
{
    std::lock_guard<std::mutex> lock(registry().lock);
    return registry().ocrMachineFactory;
}

} // namespace velmor
