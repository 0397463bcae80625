#include "device/scanner/ScannerLink.h"

#include "foundation/logging/BaseLogger.h"

namespace velmor {

namespace {

// Stands in until the device session layer is part of the build: every
// device exchange fails, so the API never reaches Connected.
class UnavailableLink : public ScannerLink {
public:
    void attach(const Handlers&) override { }
    void detach() override { }
    void resetSession() override { }
    void queueFrameSize(int, int) override { }
    void clearLinkOpenResult() override { }
    int startSession(const std::string&) override
    {
        LoggerSingleton::instance().logError(
            "./desktop/hal/MosaixVantor", "No device session layer in this build.");
        return -1;
    }
    int waitLinkOpenResult() override { return 0; }
    int endSession() override { return 0; }
    int setFrameRate(int) override { return -1; }
    int setBitRate(int) override { return -1; }
    int startVideo() override { return -1; }
    int stopVideo() override { return -1; }
    int registerWrite(std::uint32_t, std::uint32_t) override { return -1; }
    int registerRead(std::uint32_t) override { return -1; }
    int sensorParamWrite(std::uint32_t, std::uint32_t) override { return -1; }
    int command6Write(std::uint32_t) override { return -1; }
    int roiWrite(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override { return -1; }
    int deviceValueRead() override { return -1; }
    int firmwareVersionRead() override { return -1; }
    int firmwareUpgradeStart() override { return -1; }
    int firmwareUpgradePut(const std::uint8_t*, std::size_t) override { return -1; }
    int firmwareUpgradeEnd() override { return -1; }
    int memoryWrite(std::uint32_t, const std::uint8_t*, std::size_t) override { return -1; }
    int memoryRead(std::uint32_t, std::uint8_t*, std::size_t) override { return -1; }
};

} // namespace

std::shared_ptr<ScannerLink> makeSessionLink()
{
    return std::make_shared<UnavailableLink>();
}

} // namespace velmor
