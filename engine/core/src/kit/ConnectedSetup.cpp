#include "core/kit/StateMachine.h"

#include "core/kit/FirmwareSettleTime.h"
#include "core/kit/QuillpadData.h"

#include "config/ConfigAttributeException.h"
#include "config/ConfigCore.h"
#include "config/ConfigManager.h"
#include "config/Enums.h"
#include "device/hal/MouseModel.h"
#include "foundation/logging/BaseLogger.h"

#include <string>
#include <thread>

namespace velmor {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Recorder gates of the core's recording control.
constexpr int kRecorderGateNone = 0;
constexpr int kRecorderGateImageBouncer = 2;

// The device answers 3015 when it cannot be opened as the scanner it claims to be.
constexpr int kDeviceInitializationRefused = 3015;
// The core has no scanner layer to open a device with.
constexpr int kNoScannerLayer = 3005;

// Firmware up to this version lacks what the engine needs of the wireless scanner.
constexpr int kLastFirmwareNeedingUpgrade = 485;

// The configuration key of the firmware image's SHA-256 digest; when it is
// set, an image that does not match is never sent to the scanner.
constexpr const char* kFirmwareDigestKey = "qp_sha256_file_firmware";

int mouseModelOf(int deviceType)
{
    switch (deviceType) {
    case 1:
        return Utilities::EMouseModel_vantor;
    case 2:
        return 7;
    default:
        logger().logError(kMachineLogTag, "Device type not found");
        return Utilities::EMouseModel_Undefined;
    }
}

// Writes the application's tracking choices into the Core set, where the
// processing chain built by the core reads them.
void applyTrackingStrategies(const QuillpadConfig& config)
{
    const std::shared_ptr<Utilities::ConfigCore> set = Utilities::ConfigManager::instance()->getConfigCore();
    if (!set) {
        logger().logError(kMachineLogTag, "No Core configuration to write the tracking strategies to");
        return;
    }
    const Utilities::ConfigCore::KeyTable& keys = Utilities::ConfigCore::keys();
    logger().logInfo(kMachineLogTag, "#### strategies before changing FT: %d, QT: %d",
        set->fastTrackStrategy(), set->qualityTrackStrategy());
    logger().logInfo(kMachineLogTag, "#### Setting the default tracking strategies FT: %d, QT: %d",
        config.fastTrackStrategy, config.qualityTrackStrategy);
    try {
        set->set(keys.fastTrackStrategy, config.fastTrackStrategy, false);
        set->set(keys.qualityTrackStrategy, config.qualityTrackStrategy, false);
        set->set(keys.showDebugItems, config.showDebugItems, false);
    } catch (const Utilities::Exceptions::ConfigAttributeException& error) {
        // A strategy the set does not know keeps the one in use.
        logger().logError(kMachineLogTag, "Could not set the tracking strategies: %s", error.what());
    }
    logger().logInfo(kMachineLogTag, "#### strategies after changing FT: %d, QT: %d",
        set->fastTrackStrategy(), set->qualityTrackStrategy());
}

bool readString(const core::Configuration& configuration, const char* key, std::string& value)
{
    return configuration.get(key, value) && !value.empty();
}

// Replaces the scanner's firmware with the configured image, which is sent
// only with the digest it must match; false when there is no image or no
// digest, so nothing was tried (the failure is reported all the same). Runs
// with the engine mutex held: synchronous facade calls wait for the upgrade
// to end, which keeps a scan from starting on a scanner whose firmware is
// being replaced.
bool upgradeFirmware(Quillpad::Data& data, CallbackListenerQuillpad& listener)
{
    listener.eventNotification(ENotif_FirmwareUpgradeStarted);
    std::this_thread::sleep_for(firmwareSettleTime());

    std::string file;
    std::string digest;
    if (!readString(*data.configuration, "qp_path_file_firmware", file)
        || !readString(*data.configuration, kFirmwareDigestKey, digest)) {
        listener.eventNotification(ENotif_FirmwareUpgradeFailed);
        logger().logError(kMachineLogTag,
            "No verified firmware image is installed; the scanner's firmware cannot be upgraded.");
        return false;
    }
    logger().logInfo(kMachineLogTag, "Firmware upgrade from file: %s", file.c_str());

    const int result = data.core->updateFirmware(
        file, digest, [&listener](std::uint8_t percent) { listener.firmwareUpgradeProgress(percent); });
    if (result == 0) {
        listener.eventNotification(ENotif_FirmwareUpgradeSucceeded);
        logger().logError(kMachineLogTag, "Firmware upgrade success");
    } else {
        listener.eventNotification(ENotif_FirmwareUpgradeFailed);
        logger().logError(kMachineLogTag, "Firmware upgrade failed");
    }
    return true;
}

} // namespace

// The connection's set-up: the core is prepared for the scanner named by the
// event (or for the recording to replay), the device callbacks are bound and
// old firmware is replaced. A failure posts EvDisconnectFromDevice, which the
// machine processes right after this entry.
void Connected::setUpDevice(const EvConnectToDevice& event)
{
    CallbackListenerQuillpad* listener = m_link->listener;
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    const QuillpadConfig& config = context<Initialized>().config();
    Quillpad::Data& data = *m_link->data;
    CoreAccess& core = *data.core;
    applyTrackingStrategies(config);
    core.setPainterType(data.painterType);

    if (config.replay) {
        std::string folder;
        if (!readString(*data.configuration, "qp_path_dir_debug", folder))
            return;
        if (core.initializeReplayMode(folder, false) != 0) {
            logger().logError(kMachineLogTag, "Could not initialize Rplayer");
            post_event(EvDisconnectFromDevice());
            return;
        }
        core.setReplaySpeed(100);
    } else {
        const std::shared_ptr<const QuillpadConfig> facadeConfig = data.configCopy();
        const int model = mouseModelOf(facadeConfig ? facadeConfig->deviceType : config.deviceType);
        core.setDeviceAddress(event.deviceId, config.videoBitrate);
        const int result = core.initializeDevice(
            model, config.recordFrames ? kRecorderGateImageBouncer : kRecorderGateNone);
        if (result != 0) {
            if (result == kDeviceInitializationRefused || result == kNoScannerLayer)
                listener->errorNotification(EError_DeviceInitialization);
            post_event(EvDisconnectFromDevice());
            logger().logError(kMachineLogTag, "Could not initialize engine with device");
            return;
        }
    }

    core.clearConnectionLost();
    bindDeviceCallbacks();

    if (core.getProduct() != Utilities::Enums::EProduct_KORA_WIRELESS
        || core.getFirmwareVersion() > kLastFirmwareNeedingUpgrade) {
        listener->coreStateChanged(ECoreState_Connected);
        listener->coreStateChanged(ECoreState_EngineIdle);
        return;
    }
    if (upgradeFirmware(data, *listener)) {
        // The scanner restarts with its new firmware: it is connected afresh.
        post_event(EvDisconnectFromDevice());
    }
}

} // namespace velmor
