/*
 * Adapts the engine core to the velmor::CoreAccess interface, so that callers work mostly with
 * plain integers, standard strings and cv::Mat instead of the core's own enums and image types.
 * Many calls go straight to the one shared Core and hand its result back unchanged. Work is added
 * where the two sides differ: callbacks are wrapped, a preview draw is bracketed by a freeze, a
 * given firmware digest is checked before the update, and a baked picture goes out as a view that
 * keeps its pixels alive.
 */
#include <device/scanner/FirmwareImage.h>

#include <QString>

#include <opencv2/core/mat.hpp>

#include "core/core/CoreFacadeAccess.h"

namespace Core {

CoreFacadeAccess::CoreFacadeAccess(std::shared_ptr<Core> core)
    : m_core(std::move(core))
{
}

CoreFacadeAccess::~CoreFacadeAccess() = default;

void CoreFacadeAccess::setScanStateCallback(ScanStateCallback callback)
{
    // Wrapping an empty callback would give the core a non-empty one that fails when called, so
    // emptiness is passed on as such.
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
    // The two overloads differ only in this pointer: null here, the address of the caller's
    // lastError in the other.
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
    // forward stays empty for an empty callback, so the core can still tell that nobody listens.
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
            // Building a std::string from a null pointer is undefined, so a missing hardware id
            // arrives as an empty string.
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
    // Tested before the casts below: a width of -1 would otherwise become 4294967295 as an
    // unsigned value.
    if (width <= 0 || height <= 0) {
        return;
    }
    // The core is frozen for the length of this one draw. A normal return leaves it unfrozen,
    // whatever the flag was before.
    m_core->setFrozen(true);
    m_core->draw(Core::Viewport{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), level},
        withBlending);
    m_core->setFrozen(false);
}

int CoreFacadeAccess::setPainterType(int painterType)
{
    return m_core->setPainterType(painterType);
}

bool CoreFacadeAccess::paintScene(QGraphicsScene* scene, int width, int height)
{
    return m_core->paintScene(scene, width, height);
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

void CoreFacadeAccess::setDeviceAddress(const std::string& deviceId, int videoBitRate)
{
    m_core->m_deviceId = deviceId;
    // Zero or a negative rate keeps the earlier one, while the device id is replaced on each call.
    // Both are only stored here and take effect at the next initialisation, so this call belongs
    // before initializeDevice().
    if (videoBitRate > 0)
        m_core->m_videoBitRate = videoBitRate;
}

int CoreFacadeAccess::initializeDevice(int mouseModel, int recorderGate)
{
    // The casts check nothing. The core looks the model up and answers CORE_UNSUPPORTED_DEVICE
    // when it has no setup for it.
    return m_core->initializeDevice(
        static_cast<Utilities::EMouseModel>(mouseModel), static_cast<ERecorderGate>(recorderGate));
}

int CoreFacadeAccess::initializeReplayMode(const std::string& datasetFolder, bool recordData)
{
    return m_core->initializeReplayMode(QString::fromStdString(datasetFolder), recordData);
}

int CoreFacadeAccess::setReplaySpeed(int percent)
{
    return m_core->setReplaySpeed(percent);
}

int CoreFacadeAccess::getProduct() const
{
    return m_core->getProduct();
}

int CoreFacadeAccess::getFirmwareVersion() const
{
    return m_core->getFirmwareVersion();
}

int CoreFacadeAccess::updateFirmware(
    const std::string& file, const std::string& sha256Hex, FirmwareProgressCallback progress)
{
    // A digest given by the caller is checked here, before the core's HAL
    // sends any byte of the image.
    if (!sha256Hex.empty()) {
        velmor::FirmwareImage image;
        const int checked = image.load(file, sha256Hex);
        // The load's own error code goes back to the caller, and the core's update is not started.
        if (checked != 0)
            return checked;
    }
    return m_core->updateFirmware(file, [progress = std::move(progress)](unsigned char percent) {
        // The core receives a non-empty wrapper even when the caller gave no progress callback, so
        // the test is made at each report.
        if (progress)
            progress(static_cast<std::uint8_t>(percent));
    });
}

int CoreFacadeAccess::setLiveSubsamplingFactor(float factor, int dotsPerInch)
{
    m_core->setLiveSubsamplingFactor(factor, dotsPerInch);
    // The answer is 0 whatever the core makes of the values.
    return 0;
}

int CoreFacadeAccess::setResolution(int dotsPerInch)
{
    m_core->setResolution(dotsPerInch);
    return 0;
}

int CoreFacadeAccess::getResolution() const
{
    return m_core->getResolution();
}

int CoreFacadeAccess::play()
{
    return m_core->Play();
}

int CoreFacadeAccess::finalize()
{
    return m_core->finalize();
}

bool CoreFacadeAccess::hasRecording() const
{
    return m_core->hasRecording();
}

int CoreFacadeAccess::saveToDisk(const std::string& folder, bool dumpGraph)
{
    return m_core->saveToDisk(folder, dumpGraph);
}

int CoreFacadeAccess::reset(bool resetBlenderToo)
{
    return m_core->reset(resetBlenderToo);
}

std::shared_ptr<const cv::Mat> CoreFacadeAccess::bake()
{
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> baked = m_core->bake();
    // A caller that gets a non-null matrix can rely on it having at least one pixel.
    if (!baked || baked->width() == 0 || baked->height() == 0)
        return nullptr;
    // The matrix views the baked pixels; its deleter holds the image.
    auto* view = new cv::Mat(static_cast<int>(baked->height()), static_cast<int>(baked->width()), CV_8UC4,
        static_cast<void*>(baked->pixel(0, 0)), static_cast<std::size_t>(baked->bytesPerLine()));
    // A cv::Mat built over outside memory does not own it, so deleting the view frees only its
    // header. Plain copies of the matrix do not prolong the life of the pixels either: whoever
    // needs them after the shared pointer is gone has to clone().
    return std::shared_ptr<const cv::Mat>(view, [baked](const cv::Mat* mat) { delete mat; });
}

velmor::Rect CoreFacadeAccess::bakedRect() const
{
    // Nothing is kept from bake() here: the core is asked for its selection rectangle at each
    // call.
    const Core::Rect rect = m_core->getSelectionRect();
    velmor::Rect result;
    result.x = rect.x;
    result.y = rect.y;
    result.width = rect.width;
    result.height = rect.height;
    return result;
}

float CoreFacadeAccess::rotationAngle() const
{
    return m_core->getRotationAngle();
}

std::shared_ptr<velmor::CoreAccess> makeCoreAccess(const std::shared_ptr<core::Configuration>& configuration,
    std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue)
{
    return std::make_shared<CoreFacadeAccess>(std::make_shared<Core>(configuration, std::move(catalogue)));
}

} // namespace Core
