/*
 * Takes a Core from construction to standby and back down, for its device, camera, laser,
 * calibration, replay and synthesizer modes. A mode call first creates or loads a recorder
 * manager, then obtains a core factory that is given this manager, and ends in initialize(), which
 * builds the stages aside and moves them into the members once they are complete. m_state guards
 * the order: initialize() refuses a running core, success gives Standby, and shutdown() gives
 * Uninitialized. The accessors at the end carry a fallback value or an error code for the time
 * when the device, the blender or the user data is missing.
 */
#include "CoreLog.h"
#include "core/ModelSetup.h"
#include "core/core/MemoryCheck.h"
#include "core/core/OffState.h"
#include "core/core/TimeMachine.h"

#include <config/ConfigCore.h>
#include <config/ConfigDriver.h>
#include <config/ConfigHWSetup.h>
#include <config/ConfigManager.h>
#include <config/ConfigVis.h>
#include <config/Enums.h>
#include <device/hal/HalVantor.h>
#include <device/hwdata/MouseSerialCodec.h>
#include <device/hwdata/UserData.h>
#include <foundation/exceptions/BaseException.h>
#include <foundation/replay/ReplayerAbstract.h>
#include <preproc/pipeline/PreprocessorAbstract.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackManager.h>
#include <veneer/ErrorCodes.h>

#include <boost/exception/diagnostic_information.hpp>
#include <opencv2/core/utility.hpp>

#include <mutex>

// Last: inside namespace Core the class Core hides the namespace for the
// headers that name Core::... types.
#include "core/core/Core.h"

namespace Core {

using detail::coreLog;
using detail::kCoreLogTag;
namespace Codes = pb_utilities::ErrorCodes;

namespace {

// Fills the device id for models that take none, and for the dummy device used in replay and
// synthesizer modes.
constexpr const char* kDeviceIdPlaceholder = "DeviceId";

Utilities::ConfigManager& configManager()
{
    return *Utilities::ConfigManager::instance();
}

// OpenCV's pool spins between the road's small calls, costing more than it
// gives, so the engine runs OpenCV on the calling thread. The thread count is
// one setting for the whole process, and each change rebuilds the pool under
// any thread inside it (a crash in the pool's scheduler): it is set once, as
// the first engine starts, before any of its threads run.
void runOpenCvOnCallingThreads()
{
    static std::once_flag once;
    // A second core constructed at the same moment waits in call_once until the first has made the
    // setting, so neither goes on without it.
    std::call_once(once, [] { cv::setNumThreads(1); });
}

} // namespace

Core::Core(std::shared_ptr<core::Configuration> configuration,
    std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue)
    : m_configuration(std::move(configuration))
    , m_catalogue(std::move(catalogue))
    , m_keepAwake(std::make_shared<KeepAwakeNone>())
    , m_clock(&oal::systemMonotonicClock())
{
    runOpenCvOnCallingThreads();
    // The first state is given the core as its host, while later ones are built from the state
    // before them; the cast selects the host form.
    m_scanState = std::make_shared<OffState>(static_cast<ScanStateHost*>(this));
    m_configCore = configManager().getConfigCore();
    m_configVis = configManager().getConfigVis();
    // The whole engine works on four-channel frames.
    configManager().getConfigDriver()->set(Utilities::ConfigDriver::keys().nChannels, 4, false);
    m_memoryCheck = std::make_unique<MemoryCheck>();
}

Core::~Core()
{
    coreLog().logInfo(kCoreLogTag, "Entering ~Core()");
    // Destroying a std::thread that is still joinable terminates the process, so both threads are
    // joined before the members go.
    if (m_startReportThread.joinable()) {
        m_startReportThread.join();
    }
    // A core destroyed while scanning still ends its loop before the stages go.
    if (m_scanLoopThread.joinable()) {
        // The flag is set before the device and the replayer are prodded, so a loop they release
        // already finds the request. Without that, the join below could wait for a loop that
        // carries on.
        m_stopRequested = true;
        if (m_hal) {
            m_hal->requestStop();
        }
        if (m_activeReplayer) {
            m_activeReplayer->play();
        }
        m_scanLoopThread.join();
    }
    // The manager is held by shared pointer and may outlive this core, so dropping the pointer
    // alone need not empty it.
    if (m_recorderManager) {
        m_recorderManager->clear();
        m_recorderManager->clearFrames();
    }
}

void Core::setFactoryCatalogue(std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue)
{
    m_catalogue = std::move(catalogue);
}

void Core::setKeepAwake(std::shared_ptr<KeepAwakeAbstract> keepAwake)
{
    // Null puts KeepAwakeNone back, so the member stays non-null and can be used without a test.
    m_keepAwake = keepAwake ? std::move(keepAwake) : std::make_shared<KeepAwakeNone>();
}

void Core::setClock(const oal::MonotonicClock* clock)
{
    // The core does not own the clock: a caller's clock has to outlive the core, or be taken out
    // again by passing null, which restores the system clock.
    m_clock = clock ? clock : &oal::systemMonotonicClock();
}

// Hands result through unchanged, so that a return statement can log and return in one step.
int Core::logLeaving(const char* signature, int result) const
{
    coreLog().logInfo(kCoreLogTag, "Leaving %s", signature);
    return result;
}

// The initialising calls hand their factory down by value, each moving it on.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int Core::initialize(HalFactory::Pointer driverFactory, CoreFactoryPointer coreFactory, EMode coreMode)
{
    static const char* const kSignature
        = "initialize(HalFactory::Pointer driverFactory, CoreFactoryPointer coreFactory, EMode coreMode)";
    coreLog().logInfo(kCoreLogTag, "Entering %s", kSignature);
    // The scan loop works on the stages that are replaced below, so they may not change while it
    // runs.
    if (m_state == EState_Running) {
        coreLog().logError(kCoreLogTag, "Cannot initialize a running core. Aborting");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    if (!driverFactory || !coreFactory) {
        coreLog().logError(kCoreLogTag, "Cannot initialize the core without a device and a core factory.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // Only sensor calibration asks the factory for the calibration form of the device.
    std::shared_ptr<Hal::HalAbstract> hal = driverFactory->build(coreMode == EMode_SensorsCalibration);
    if (!hal) {
        coreLog().logError(kCoreLogTag, "The device factory builds no device.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // Zero means that no rate was asked for. The rate is set before setupDriver() opens the
    // device; a device of another type than HalVantor ignores it.
    if (m_videoBitRate != 0) {
        if (auto* vantor = dynamic_cast<Hal::HalVantor*>(hal.get())) {
            vantor->setBitRate(m_videoBitRate);
        }
    }
    // Replay and synthesizer modes put the user data in m_userData before they get here. In the
    // other modes it is read from the device, which setupDriver() opens for that.
    if (coreMode != EMode_Replay && coreMode != EMode_Synthesizer) {
        const int rc = setupDriver(hal, m_userData);
        if (rc != 0) {
            coreLog().logError(kCoreLogTag, "Error in setupDriver(): %d", rc);
            return rc;
        }
    }

    std::shared_ptr<RecorderManagerAbstract> recorderManager = coreFactory->getRecorderManager();
    int mouseModel = hal->getMouseModel();
    // A replay follows the model stored with the recording, since its device is only the dummy
    // one. A stored 6 is used as 6 whatever the device reports, while 0xFFFF counts as no model
    // and leaves the device's answer in place.
    if (coreMode == EMode_Replay && recorderManager && recorderManager->mouseModel() != 0xFFFF) {
        mouseModel = recorderManager->mouseModel();
    }

    // Built aside, so that a failure leaves the previous chain in place.
    std::shared_ptr<Hal::HalAbstract> chainHal;
    std::shared_ptr<pipeline::PreprocessorAbstract> preprocessor;
    std::shared_ptr<Registration::FastTrack::FastTrackAbstract> fastTrack;
    std::shared_ptr<rendering::BlenderAbstract> blender;
    std::shared_ptr<Registration::QualityTrack::QualityTrackManager> qualityTrack;
    std::shared_ptr<TimeMachine> timeMachine;
    try {
        // From here on the chain uses what the factory returns for hal, which need not be the same
        // object.
        chainHal = coreFactory->createHal(hal);
        preprocessor = coreFactory->createPreprocessor(mouseModel, m_userData, m_configuration);
        fastTrack = coreFactory->createFastTrack(m_userData);
        blender = coreFactory->createBlender(m_userData, m_painterType);
        // The order follows from what each stage takes: the quality track needs the blender, and
        // the time machine needs the device, both trackers and the blender.
        qualityTrack = coreFactory->createQualityTrackManager(m_userData, blender);
        timeMachine = coreFactory->createTimeMachine(chainHal, fastTrack, qualityTrack, blender);
        // Names the first stage that is absent. The quality track is not in the list because a
        // chain may do without one; its front end is then null.
        const char* missing = !chainHal ? "device"
            : !preprocessor             ? "preprocessor"
            : !fastTrack                ? "fast track"
            : !blender                  ? "blender"
            : !timeMachine              ? "time machine"
                                        : nullptr;
        if (missing) {
            // Caught just below, so a factory that returns null and one that throws leave by the
            // same way, with the members untouched.
            throw std::runtime_error(std::string("the factory built no ") + missing);
        }
    } catch (const Utilities::Exceptions::BaseException& e) {
        // This handler stands first so that the details attached to an engine exception reach the
        // log, which what() alone would not give.
        coreLog().logError(
            kCoreLogTag, "Failed to build the pipeline: '%s'.", boost::diagnostic_information(e).c_str());
        return Codes::CORE_INITIALIZATION_ERROR;
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Failed to build the pipeline: '%s'.", e.what());
        return Codes::CORE_INITIALIZATION_ERROR;
    } catch (...) {
        coreLog().logError(kCoreLogTag, "Failed to build the pipeline for unknwon reason.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }

    // Nothing is left to fail in building the stages, so the members change from here on, each
    // assignment letting go of the previous stage.
    m_hal = std::move(chainHal);
    m_preprocessor = std::move(preprocessor);
    m_fastTrack = std::move(fastTrack);
    {
        // The lock is held for the pointer swap only. A thread that reads m_blender under the same
        // mutex sees either the old blender or the new one.
        const std::lock_guard<std::mutex> lock(m_blenderSwapMutex);
        m_blender = std::move(blender);
    }
    m_qualityTrackManager = std::move(qualityTrack);
    // The front end comes from the manager just stored, so it has to be refreshed with every
    // change of manager, as setPainterType() and shutdown() also do.
    m_qtFrontEnd = m_qualityTrackManager ? m_qualityTrackManager->getFrontEnd() : nullptr;
    m_timeMachine = std::move(timeMachine);

    m_recorderManager = recorderManager;
    // The recorder fields are copies taken from this one manager, with a neutral value when there
    // is none. Changes made in the manager later do not show in them until the next
    // initialisation.
    m_recorderGate = recorderManager ? recorderManager->recorderGate() : ERecorderGate_NoRecorder;
    m_activeReplayer = recorderManager ? recorderManager->activeReplayer() : nullptr;
    // A manager with recording switched off, as in a plain replay, leaves no active recorder.
    m_activeRecorder = recorderManager && recorderManager->isRecordingEnabled()
        ? recorderManager->activeRecorder()
        : nullptr;
    m_recorders = recorderManager ? recorderManager->recorders()
                                  : std::vector<RecorderManagerAbstract::RecorderPtr>{};

    m_coreFactory = std::move(coreFactory);
    m_state = EState_Standby;
    // The old state is still alive while the new one is built from it, because the assignment
    // releases it only afterwards.
    m_scanState = std::make_shared<OffState>(m_scanState.get());
    m_mode = coreMode;
    return logLeaving(kSignature, 0);
}

int Core::setPainterType(int painterType)
{
    // Stored before any test, so the choice is kept even when it cannot be applied now: the next
    // initialize() passes it to createBlender().
    m_painterType = painterType;
    // Automatic keeps whatever the last initialisation chose.
    if (painterType == Utilities::Enums::EPainter_Auto || !m_blender || !m_coreFactory
        || m_blender->painterType() == painterType) {
        // Without a blender or a factory there is nothing to rebuild, and a blender that already
        // has this type is kept. The stored value is enough, so these cases count as success.
        return 0;
    }
    // Only a core in standby changes its blender at once. In another state the caller gets an
    // error, although the type is remembered.
    if (m_state != EState_Standby) {
        coreLog().logWarning(kCoreLogTag, "Painter type %d is taken at the next initialisation", painterType);
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // The quality track and the time machine hold the blender: they are
    // built again with it, aside, so that a failure keeps the old ones.
    try {
        std::shared_ptr<rendering::BlenderAbstract> blender
            = m_coreFactory->createBlender(m_userData, painterType);
        if (!blender) {
            throw std::runtime_error("the factory built no blender");
        }
        std::shared_ptr<Registration::QualityTrack::QualityTrackManager> qualityTrack
            = m_coreFactory->createQualityTrackManager(m_userData, blender);
        // The device and the fast track are reused as they are; only the stages that depend on the
        // blender are new. A null quality track is accepted here as in initialize().
        std::shared_ptr<TimeMachine> timeMachine
            = m_coreFactory->createTimeMachine(m_hal, m_fastTrack, qualityTrack, blender);
        if (!timeMachine) {
            throw std::runtime_error("the factory built no time machine");
        }
        // Taken after everything has been built, so a thread waiting for the blender is not held
        // up by the construction. The four members change under one lock because they refer to
        // each other.
        const std::lock_guard<std::mutex> lock(m_blenderSwapMutex);
        m_blender = std::move(blender);
        m_qualityTrackManager = std::move(qualityTrack);
        m_qtFrontEnd = m_qualityTrackManager ? m_qualityTrackManager->getFrontEnd() : nullptr;
        m_timeMachine = std::move(timeMachine);
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Cannot change the painter type to %d: '%s'.", painterType, e.what());
        return Codes::CORE_INITIALIZATION_ERROR;
    } catch (...) {
        coreLog().logError(kCoreLogTag, "Cannot change the painter type to %d.", painterType);
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    coreLog().logInfo(kCoreLogTag, "Blender of painter type %d in place", painterType);
    return 0;
}

int Core::setupDriver(
    const std::shared_ptr<Hal::HalAbstract>& hal, std::shared_ptr<Utilities::UserData>& userData)
{
    // Three steps in a fixed order: open the device, read its serial, then read its user data. The
    // vendor and ODM texts set in between are decoded from the serial, so they cannot be set
    // earlier.
    coreLog().logInfo(kCoreLogTag, "Entering setupDriver(...)");
    int rc = hal->open(Hal::ProductProfile(), false);
    if (rc != 0) {
        coreLog().logError(kCoreLogTag, "Error opening Hal.");
        // A device whose open failed is closed as well, and the code returned is that of the open,
        // not of the close.
        hal->close();
        return rc;
    }
    QString serial;
    rc = hal->getSerialNumberAsHex(serial, false);
    if (rc != 0) {
        coreLog().logError(kCoreLogTag, "Error in getSerialNumberAsHex: %d", rc);
        return rc;
    }
    // Stored before the texts below are made, since getVendorName() and getOdm() decode this field
    // and would answer for 0xFFFF while it is empty.
    m_fullSerial = MouseSerialCodec::fullSerialFromHex(serial).bytes();

    // The configuration manager picks the profile from these texts; the
    // product is the one of the hardware data held before this device.
    auto hwSetup = configManager().getConfigHWSetup();
    hwSetup->set(hwSetup->keys().vendorString, QString::fromStdString(getVendorName()), false);
    // With no user data held yet, getProduct() answers 0xFFFF and the text is the one for that
    // number.
    hwSetup->set(hwSetup->keys().productString, Utilities::Enums::productToString(getProduct()), false);
    hwSetup->set(hwSetup->keys().odmString, Utilities::Enums::odmToString(getOdm()), false);

    // initialize() passes m_userData itself as this reference, so the new object replaces what
    // getProduct() reads. The product text above has to be taken before this line.
    userData = std::make_shared<Utilities::UserData>();
    rc = hal->getUserData(userData);
    if (rc != 0 || !userData) {
        // The device may answer 0 and still leave the pointer null. That is turned into an error,
        // so a result of 0 from this method means that user data is present.
        if (rc == 0) {
            rc = Codes::CORE_INITIALIZATION_ERROR;
        }
        coreLog().logError(kCoreLogTag, "Error in loadConfigs: %d", rc);
        // Drops a partly filled object, so that later queries see no data instead of wrong data.
        userData.reset();
        return rc;
    }
    coreLog().logInfo(kCoreLogTag, "Device: Current device serial: %s", serial.toUtf8().constData());
    coreLog().logInfo(kCoreLogTag, "Device: Current device type: %s",
        Utilities::Enums::productToString(hal->getProduct()).toUtf8().constData());
    return 0;
}

int Core::initializeWithCombination(HalFactory::Pointer halFactory, ECoreCombination combination, EMode mode)
{
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    CoreFactoryPointer factory;
    try {
        // The recorder manager has to be set by now: the factory receives it here, and
        // initialize() later asks the factory for its manager instead of using the member.
        factory = m_catalogue->createCoreFactory(combination, m_recorderManager, m_configuration);
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Failed to build the pipeline: '%s'.", e.what());
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // A factory that cannot be made may show as null or as an exception; both give the same error
    // code.
    if (!factory) {
        coreLog().logError(kCoreLogTag, "No core factory for combination %d.", int(combination));
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    return initialize(std::move(halFactory), std::move(factory), mode);
}

int Core::initializeDevice(Utilities::EMouseModel model, ERecorderGate recorderGate)
{
    coreLog().logInfo(
        kCoreLogTag, "Entering initializeDevice(Utilities::EMouseModel model, ERecorderGate recorderGate)");
    // Tested here as well as in initialize(), because m_recorderManager is replaced further down,
    // before that later test is reached.
    if (m_state == EState_Running) {
        coreLog().logError(kCoreLogTag, "Cannot initialize a running core. Aborting");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    const ModelSetup* setup = modelSetup(model);
    if (!setup) {
        coreLog().logError(kCoreLogTag, "This model is not supported yet");
        return Codes::CORE_UNSUPPORTED_DEVICE;
    }
    const bool record = recorderGate != ERecorderGate_NoRecorder;
    // Each model has two combinations. With ERecorderGate_NoRecorder the plain one is taken, with
    // any other gate the recording one.
    const ECoreCombination combination = record ? setup->recordingCombination : setup->combination;
    const std::string deviceId = setup->takesDeviceId ? m_deviceId : kDeviceIdPlaceholder;
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    m_recorderManager = m_catalogue->createRecorderManager(recorderGate, recorderGate);
    const HalFactory::Pointer halFactory = HalFactory::create(setup->halKind, m_configuration, deviceId);
    // Kinds 2 and 3 have no builder. Stopping here gives CORE_UNSUPPORTED_DEVICE; without the
    // test, initialize() would find a null device and report CORE_INITIALIZATION_ERROR.
    if (!halFactory->hasBuilder()) {
        coreLog().logError(kCoreLogTag, "This model is not supported yet");
        return Codes::CORE_UNSUPPORTED_DEVICE;
    }
    return initializeWithCombination(halFactory, combination, EMode_Device);
}

int Core::initializeCameraMode(HalFactory::Pointer halFactory, ERecorderGate recorderGate)
{
    coreLog().logInfo(kCoreLogTag,
        "Entering initializeCameraMode(HalFactory::Pointer halFactory, ERecorderGate recorderGate)");
    // The comparison is by enum value, so a gate numbered lower than ERecorderGate_Driver passes
    // too.
    if (recorderGate > ERecorderGate_Driver) {
        coreLog().logError(kCoreLogTag, "Camera mode only supports gate ERecorderGate_Driver.");
        return Codes::CORE_UNSUPPORTED_DEVICE;
    }
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    m_recorderManager = m_catalogue->createRecorderManager(recorderGate, recorderGate);
    return initializeWithCombination(std::move(halFactory), ECoreCombination_Camera, EMode_Camera);
}

// Follows the path of camera mode without a choice of gate: a recorder manager is still created,
// since the factory is given one, but with no recorder at either gate.
int Core::initializeLaserMode(HalFactory::Pointer halFactory)
{
    coreLog().logInfo(kCoreLogTag, "Entering initializeLaserMode(HalFactory::Pointer halFactory)");
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    m_recorderManager
        = m_catalogue->createRecorderManager(ERecorderGate_NoRecorder, ERecorderGate_NoRecorder);
    return initializeWithCombination(std::move(halFactory), ECoreCombination_Laser, EMode_Laser);
}

int Core::initializeSensorsCalibrationMode(HalFactory::Pointer halFactory)
{
    coreLog().logInfo(
        kCoreLogTag, "Entering initializeSensorsCalibrationMode(HalFactory::Pointer halFactory)");
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    m_recorderManager = m_catalogue->createRecorderManager(ERecorderGate_OnlyData, ERecorderGate_OnlyData);
    // The mode passed here is what makes initialize() ask for the calibration form of the device.
    return initializeWithCombination(
        std::move(halFactory), ECoreCombination_SensorsCalibration, EMode_SensorsCalibration);
}

int Core::initializeReplayMode(const QString& datasetDir, bool recordData)
{
    coreLog().logInfo(
        kCoreLogTag, "Entering initializeReplayMode(const QString& datasetDir, bool recordData)");
    if (m_state == EState_Running) {
        coreLog().logError(kCoreLogTag, "Cannot initialize a running core. Aborting");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // The constructor sets four channels, which makes this true unless the configuration is
    // changed afterwards.
    const bool colour = configManager().getConfigDriver()->nChannels() == 4;
    try {
        // Recording during a replay is done at the image bouncer gate; without recordData the
        // manager gets no recorder.
        m_recorderManager = m_catalogue->loadRecorderManager(
            datasetDir, recordData ? ERecorderGate_ImageBouncer : ERecorderGate_NoRecorder, colour);
    } catch (const Utilities::Exceptions::BaseException& e) {
        // An engine exception carries its text as attached information, not in what().
        coreLog().logError(kCoreLogTag, "Error loading data from disk.");
        coreLog().logError(kCoreLogTag, "%s", e.message().c_str());
        return Codes::CORE_INITIALIZATION_ERROR;
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Error loading data from disk.");
        coreLog().logError(kCoreLogTag, "%s", e.what());
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    if (!m_recorderManager) {
        coreLog().logError(kCoreLogTag, "Error loading data from disk.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // Has to be in place before the pipeline is built, as initialize() hands it to the stages and
    // reads none from a device in replay mode.
    m_userData = m_recorderManager->userData();
    return setupReplayerPipeline(
        recordData, static_cast<Utilities::EMouseModel>(m_recorderManager->mouseModel()));
}

int Core::initializeReplayMode()
{
    coreLog().logInfo(kCoreLogTag, "Entering initializeReplayMode()");
    if (m_state == EState_Running) {
        coreLog().logError(kCoreLogTag, "Cannot initialize a running core. Aborting");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // Replaying from memory needs the manager that holds the recording and the device that made
    // it, which is asked for its model. After shutdown() the device is gone, so the call is
    // refused.
    if (!m_recorderManager || !m_hal) {
        coreLog().logError(kCoreLogTag, "Nothing has been recorded to replay.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // Read now, because a successful rebuild puts the replay device in m_hal.
    const Utilities::EMouseModel model = m_hal->getMouseModel();
    // Comes before the pipeline set-up, which reads the replay gate and then the active replayer
    // from the manager.
    m_recorderManager->takeRecordingForReplay();
    return setupReplayerPipeline(false, model);
}

int Core::setupReplayerPipeline(bool recordData, Utilities::EMouseModel model)
{
    coreLog().logInfo(
        kCoreLogTag, "Entering setupReplayerPipeline(bool recordData, Utilities::EMouseModel model)");
    if (!m_recorderManager) {
        coreLog().logError(kCoreLogTag, "No replay data loaded.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // initialize() reads this switch when it picks the active recorder, so it has to be set first.
    m_recorderManager->setRecordingEnabled(recordData);
    const int gate = m_recorderManager->replayGate();
    ECoreCombination combination;
    // Model 6 is tested ahead of the plain gates, which would otherwise catch it. With the driver
    // gate, model 6 gives ECoreCombination_ReplayGpu and model 5 gives
    // ECoreCombination_ReplayDriver. With the preprocessor gate the model makes no difference.
    if ((gate == ERecorderGate_Driver || gate == ERecorderGate_ImageBouncer)
        && static_cast<int>(model) == 6) {
        combination = ECoreCombination_ReplayGpu;
    } else if (gate == ERecorderGate_Driver) {
        combination = ECoreCombination_ReplayDriver;
    } else if (gate == ERecorderGate_ImageBouncer) {
        combination = ECoreCombination_ReplayBouncer;
    } else if (gate == ERecorderGate_Preprocessor) {
        combination = ECoreCombination_ReplayNoPreprocessor;
    } else {
        coreLog().logError(kCoreLogTag, "No replay pipeline for gate %d.", gate);
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // Kind 0 selects the dummy device, so no hardware is opened for a replay.
    const int rc = initializeWithCombination(
        HalFactory::create(0, m_configuration, kDeviceIdPlaceholder), combination, EMode_Replay);
    // initialize() has just set m_activeReplayer, so it is stepped only after success; after a
    // failure it could still be the one of an earlier set-up.
    if (rc == 0 && m_activeReplayer) {
        m_activeReplayer->step(1);
    }
    return rc;
}

int Core::initializeSynthesizerMode(const QString& contentDir, const QString& motionDir)
{
    if (m_state == EState_Running) {
        coreLog().logError(kCoreLogTag, "Cannot initialize a running core. Aborting");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    if (!m_catalogue) {
        coreLog().logError(kCoreLogTag, "No core factories to initialise the core with.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    CoreFactoryPointer factory;
    try {
        m_recorderManager = m_catalogue->createRecorderManager(ERecorderGate_OnlyData, ERecorderGate_Driver);
        std::shared_ptr<Utilities::UserData> userData;
        // userData goes in as null and is stored only once the call has returned, so an exception
        // here leaves the previous m_userData in place.
        factory = m_catalogue->createSynthesizerFactory(
            contentDir, motionDir, m_recorderManager, m_configuration, userData);
        m_userData = userData;
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Failed to build the pipeline: '%s'.", e.what());
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    if (!factory) {
        coreLog().logError(kCoreLogTag, "No core factory for the synthesizer.");
        return Codes::CORE_INITIALIZATION_ERROR;
    }
    // The synthesizer has a factory of its own instead of a combination, so it calls initialize()
    // directly, again with the dummy device.
    const int rc = initialize(
        HalFactory::create(0, m_configuration, kDeviceIdPlaceholder), std::move(factory), EMode_Synthesizer);
    if (rc == 0 && m_activeReplayer) {
        m_activeReplayer->step(1);
    }
    return rc;
}

int Core::shutdown()
{
    coreLog().logInfo(kCoreLogTag, "Entering shutdown()");
    // The scan loop uses the stages until it has ended.
    if (m_state == EState_Running) {
        stop();
    }
    m_hal.reset();
    m_preprocessor.reset();
    m_fastTrack.reset();
    if (m_qualityTrackManager) {
        // Cleared ahead of its manager, so that it does not point to a front end that has gone.
        m_qtFrontEnd = nullptr;
        m_qualityTrackManager.reset();
    }
    {
        const std::lock_guard<std::mutex> lock(m_blenderSwapMutex);
        m_blender.reset();
    }
    // The user data and the recorder manager are kept, so the size, pixel size and product queries
    // still answer after a shutdown.
    m_state = EState_Uninitialized;
    return 0;
}

// Accessors and forwarders.

int Core::getSerialNumberAsHex(QString& serial)
{
    // The serial is read from the device at each call, so the device has to be open as well as
    // present.
    if (!m_hal || !m_hal->isOpen()) {
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    const int rc = m_hal->getSerialNumberAsHex(serial, false);
    if (rc != 0) {
        coreLog().logInfo(kCoreLogTag, "getSerialNumberAsHex returned error %d. Stop the scanLoop.", rc);
    }
    return rc;
}

std::string Core::getVendorName() const
{
    // Until a serial has been read, 0xFFFF takes the place of the vendor id; getOdm() does the
    // same for its number.
    const int vendor = m_fullSerial.isEmpty() ? 0xFFFF : MouseSerialCodec(m_fullSerial).vendorId();
    return Utilities::Enums::vendorToString(vendor).toStdString();
}

int Core::getProduct() const
{
    // Taken from the user data and not from the device, so a replay answers with the product of
    // its recording.
    return m_userData ? m_userData->infoParams().product() : 0xFFFF;
}

int Core::getOdm() const
{
    return m_fullSerial.isEmpty() ? 0xFFFF : MouseSerialCodec(m_fullSerial).odmId();
}

int Core::getImageHeight() const
{
    if (!m_userData) {
        coreLog().logWarning(kCoreLogTag, "Cannot get image size from un-initialized core.");
        // No image has a negative height, so -1 tells a caller that no user data is loaded;
        // getImageWidth() and getPixelSize() use the same sign.
        return -1;
    }
    return m_userData->roiParams().height();
}

int Core::getImageWidth() const
{
    if (!m_userData) {
        coreLog().logWarning(kCoreLogTag, "Cannot get image size from un-initialized core.");
        return -1;
    }
    return m_userData->roiParams().width();
}

QList<int> Core::getClipOffsets() const
{
    if (!m_userData) {
        coreLog().logWarning(kCoreLogTag, "Cannot get clip offsets from uninitialized core.");
        // Keeps the list at four entries, so a caller may index it without data, too.
        return {0, 0, 0, 0};
    }
    return m_userData->colorParams().clipOffsetList();
}

double Core::getPixelSize() const
{
    if (!m_userData) {
        coreLog().logWarning(kCoreLogTag, "Don't attempt to get the pixel size from an un-initialized core.");
        return -1.0;
    }
    return m_userData->undistortionParams().pixelSize();
}

int Core::getFirmwareVersion()
{
    // Version and error share one integer: without a device the answer is CORE_GENERIC_ERROR, not
    // a version.
    return m_hal ? m_hal->getFirmwareVersion() : Codes::CORE_GENERIC_ERROR;
}

int Core::updateFirmware(const std::string& path, Hal::ProgressCallback progress)
{
    return m_hal ? m_hal->updateFirmware(path, std::move(progress)) : Codes::CORE_GENERIC_ERROR;
}

int Core::closeDevice()
{
    // The device object stays in m_hal and is only closed. The result is 0 even when there was no
    // device.
    if (m_hal) {
        m_hal->close();
    }
    return 0;
}

int Core::setConnectionEventCallback(Hal::ConnectionCallback callback)
{
    if (!m_hal) {
        coreLog().logError(kCoreLogTag, "Core takes care of this callback");
        return Codes::CORE_GENERIC_ERROR;
    }
    // The callback goes to the present device and no copy stays here, so it has to be registered
    // again after an initialisation that replaces the device. The button and extra callbacks work
    // the same way.
    return m_hal->registerConnectionCallback(std::move(callback));
}

int Core::setButtonCallback(Hal::ButtonCallback callback)
{
    return m_hal ? m_hal->registerButtonCallback(std::move(callback)) : Codes::CORE_GENERIC_ERROR;
}

int Core::setThirdCallback(Hal::ExtraCallback callback)
{
    return m_hal ? m_hal->registerExtraCallback(std::move(callback)) : Codes::CORE_GENERIC_ERROR;
}

void Core::setScanStateCallback(ScanStateCallback callback)
{
    // Kept in the core itself, so it can be set before there is a device and survives a new
    // initialisation.
    m_scanStateCallback = std::move(callback);
}

boost::optional<double> Core::getSpeed()
{
    // An empty optional means that there is no device, which a speed of zero could not express.
    if (!m_hal) {
        return boost::none;
    }
    return m_hal->getSpeed();
}

boost::optional<double> Core::getFrameRate()
{
    if (!m_hal) {
        return boost::none;
    }
    return m_hal->getFrameRate();
}

std::optional<rendering::BlenderAbstract::BoundingBox> Core::getBoundingBox() const
{
    return m_blender ? m_blender->boundingBox() : std::nullopt;
}

std::optional<rendering::BlenderAbstract::PixelBoundingBox> Core::getPixelBoundingBox()
{
    if (!m_blender) {
        return std::nullopt;
    }
    // Waiting blender commands are run first, so that the box takes them into account.
    // getBoundingBox() does not do this and may answer for an earlier state.
    m_blender->processCommands();
    return m_blender->pixelBoundingBox();
}

float Core::getLiveSubsamplingFactor() const
{
    // A negative factor marks the missing blender.
    return m_blender ? static_cast<float>(m_blender->liveSubsamplingFactor()) : -1.0f;
}

void Core::setNonPowerOfTwoTextures(bool enabled)
{
    if (m_blender) {
        m_blender->setNonPowerOfTwoTextures(enabled);
    }
}

void Core::cleanupGl()
{
    // OpenGL objects can be deleted only while their context is current, so this belongs on the
    // thread that holds the context, and before shutdown() lets go of the stages. The stages
    // themselves stay.
    if (m_blender) {
        m_blender->cleanupGl();
    }
    if (m_preprocessor) {
        m_preprocessor->releaseGlResources();
    }
}

} // namespace Core
