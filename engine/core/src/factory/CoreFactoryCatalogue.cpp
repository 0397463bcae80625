/*
 * Turns a combination value into the matching core factory, and makes the recording control that
 * such a factory is built around. A caller first gets a manager from one of the two recorder
 * methods and then passes it back in with the configuration. The interface carries only the
 * abstract manager type, so each creation path first recovers the concrete one.
 */
#include "core/factory/CoreFactoryCatalogue.h"

#include "core/factory/CoreCombinations.h"

#include <stdexcept>

namespace Core {

namespace {

// Recovers the concrete manager the factories need. A null pointer fails the cast just as a
// foreign implementation does, so both end in the exception.
std::shared_ptr<RecorderManager> ownManager(const std::shared_ptr<RecorderManagerAbstract>& manager)
{
    auto own = std::dynamic_pointer_cast<RecorderManager>(manager);
    if (!own)
        throw std::invalid_argument("The chain needs the recording control made by its catalogue.");
    return own;
}

// The shared construction path of the switch below: the manager is checked before the factory is
// constructed, so a wrong manager never yields a half-configured chain.
template <class Factory>
CoreFactoryPointer make(const std::shared_ptr<RecorderManagerAbstract>& manager,
    const std::shared_ptr<core::Configuration>& configuration)
{
    return std::make_shared<Factory>(ownManager(manager), configuration);
}

} // namespace

std::shared_ptr<RecorderManagerAbstract> CoreFactoryCatalogue::createRecorderManager(
    std::int32_t recorderGate, std::int32_t replayGate)
{
    return std::make_shared<RecorderManager>(recorderGate, replayGate);
}

std::shared_ptr<RecorderManagerAbstract> CoreFactoryCatalogue::loadRecorderManager(
    const QString& datasetDir, std::int32_t recorderGate, bool colour)
{
    return std::make_shared<RecorderManager>(datasetDir, recorderGate, colour);
}

CoreFactoryPointer CoreFactoryCatalogue::createCoreFactory(ECoreCombination combination,
    const std::shared_ptr<RecorderManagerAbstract>& manager,
    const std::shared_ptr<core::Configuration>& configuration)
{
    // There is no default label, so a compiler can warn when a new enumerator has no case; a value
    // outside the listed ones falls through to the throw after the switch.
    switch (combination) {
    case ECoreCombination_DeviceBouncer:
        return make<DeviceBouncerFactory>(manager, configuration);
    case ECoreCombination_DeviceBouncerRecorder:
        return make<DeviceBouncerRecorderFactory>(manager, configuration);
    case ECoreCombination_DeviceGpu:
        return make<DeviceGpuFactory>(manager, configuration);
    case ECoreCombination_DeviceGpuRecorder:
        return make<DeviceGpuRecorderFactory>(manager, configuration);
    case ECoreCombination_DeviceRaw:
        return make<DeviceRawFactory>(manager, configuration);
    case ECoreCombination_Synthesizer:
        return make<SynthesizerFactory>(manager, configuration);
    case ECoreCombination_ReplayDriver:
        return make<ReplayDriverFactory>(manager, configuration);
    case ECoreCombination_ReplayBouncer:
        return make<ReplayBouncerFactory>(manager, configuration);
    case ECoreCombination_ReplayGpu:
        return make<ReplayGpuFactory>(manager, configuration);
    case ECoreCombination_ReplayNoPreprocessor:
        return make<ReplayNoPreprocessorFactory>(manager, configuration);
    case ECoreCombination_Camera:
        return make<CameraFactory>(manager, configuration);
    case ECoreCombination_Laser:
        return make<LaserFactory>(manager, configuration);
    case ECoreCombination_SensorsCalibration:
        return make<SensorsCalibrationFactory>(manager, configuration);
    }
    throw std::invalid_argument("Unknown core factory combination.");
}

CoreFactoryPointer CoreFactoryCatalogue::createSynthesizerFactory(const QString& contentDir,
    const QString& motionDir, const std::shared_ptr<RecorderManagerAbstract>& manager,
    const std::shared_ptr<core::Configuration>& configuration, std::shared_ptr<Utilities::UserData>& userData)
{
    // Kept as the concrete type, because the folder and user data calls below are made on it
    // before it is returned as a general factory.
    auto factory = std::make_shared<SynthesizerFactory>(ownManager(manager), configuration);
    factory->setSynthesizerFolders(contentDir, motionDir);
    // Asked for after the folders are set. The caller's pointer is replaced only here, so an
    // exception from an earlier step leaves it as it was.
    userData = factory->getSynthesizerUserData();
    return factory;
}

} // namespace Core
