#pragma once

#include <core/kit/CoreAccess.h>

// Last: inside namespace Core the class Core hides the namespace of the
// same name, even where it is only declared.
#include "core/core/Core.h"

#include <memory>

namespace core {
class Configuration;
}

namespace Core {

// The engine core as the facade's state machines drive it.
class CoreFacadeAccess : public velmor::CoreAccess {
public:
    explicit CoreFacadeAccess(std::shared_ptr<Core> core);
    ~CoreFacadeAccess() override;

    void setScanStateCallback(ScanStateCallback callback) override;
    int shutdown() override;
    int closeDevice() override;
    int start(bool livePreviewMode) override;
    int stop() override;
    bool isLoopRunning() const override;
    bool isLoopRunning(int& lastError) const override;
    void setConnectionLost(bool lost) override;
    void clearConnectionLost() override;
    bool isConnectionLost() const override;
    int setConnectionEventCallback(ConnectionEventCallback callback) override;
    int setButtonCallback(ButtonCallback callback) override;
    bool takeFirstValidImage() override;
    // The blender is frozen around the pass, so that frames posted meanwhile
    // wait for the next one.
    void drawPreview(int width, int height, int level, bool withBlending) override;
    int setPainterType(int painterType) override;
    bool paintScene(QGraphicsScene* scene, int width, int height) override;
    void cleanupGl() override;
    std::string getVendorName() const override;
    float memoryUsageRatio() const override;

    void setDeviceAddress(const std::string& deviceId, int videoBitRate) override;
    int initializeDevice(int mouseModel, int recorderGate) override;
    int initializeReplayMode(const std::string& datasetFolder, bool recordData) override;
    int setReplaySpeed(int percent) override;
    int getProduct() const override;
    int getFirmwareVersion() const override;
    int updateFirmware(
        const std::string& file, const std::string& sha256Hex, FirmwareProgressCallback progress) override;
    int setLiveSubsamplingFactor(float factor, int dotsPerInch) override;
    int setResolution(int dotsPerInch) override;
    int getResolution() const override;
    int play() override;
    int finalize() override;
    bool hasRecording() const override;
    int saveToDisk(const std::string& folder, bool dumpGraph) override;
    int reset(bool resetBlenderToo) override;
    // The baked pixels are shared, not copied: the matrix keeps the core's
    // image alive.
    std::shared_ptr<const cv::Mat> bake() override;
    velmor::Rect bakedRect() const override;
    float rotationAngle() const override;

    const std::shared_ptr<Core>& core() const { return m_core; }

private:
    std::shared_ptr<Core> m_core;
};

// What the program registers as the facade's core factory once it has its
// catalogue of chains:
//     velmor::registerCoreFactory([catalogue](const auto& configuration) {
//         return Core::makeCoreAccess(configuration, catalogue);
//     });
std::shared_ptr<velmor::CoreAccess> makeCoreAccess(const std::shared_ptr<core::Configuration>& configuration,
    std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue);

} // namespace Core
