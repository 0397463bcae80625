#pragma once

#include "core/core/CoreFactoryAbstract.h"
#include "core/core/CoreRecorderManagerAbstract.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Core {

// The chains the engine core can be initialised with. The core picks one by
// mode, device model and recorder gate; the catalogue builds it.
enum ECoreCombination : std::int32_t {
    // Live device, frame bouncer, gamma, combined GPU undistorter.
    ECoreCombination_DeviceBouncer = 1,
    ECoreCombination_DeviceBouncerRecorder = 2,
    // Live device without bouncer and gamma, GPU undistorter.
    ECoreCombination_DeviceGpu = 3,
    ECoreCombination_DeviceGpuRecorder = 4,
    // Live device, no undistorter, no recorder.
    ECoreCombination_DeviceRaw = 5,
    ECoreCombination_Synthesizer = 6,
    // Replays at the driver gate through the bouncer.
    ECoreCombination_ReplayDriver = 7,
    // Replays at the bouncer gate.
    ECoreCombination_ReplayBouncer = 8,
    ECoreCombination_ReplayGpu = 9,
    ECoreCombination_ReplayNoPreprocessor = 10,
    ECoreCombination_Camera = 11,
    ECoreCombination_Laser = 12,
    ECoreCombination_SensorsCalibration = 13,
};

// Where the engine core gets its recording controls and core factories
// from. Kept apart from the core so that the core can be handed any chain
// (the policy-based one in the program, scripted stages in tests).
class CoreFactoryCatalogueAbstract {
public:
    virtual ~CoreFactoryCatalogueAbstract() = default;

    virtual std::shared_ptr<RecorderManagerAbstract> createRecorderManager(
        std::int32_t recorderGate, std::int32_t replayGate)
        = 0;
    // Reads a record folder for replay (frames in colour when `colour`).
    // Throws the engine's exceptions on a folder it cannot use.
    virtual std::shared_ptr<RecorderManagerAbstract> loadRecorderManager(
        const QString& datasetDir, std::int32_t recorderGate, bool colour)
        = 0;
    virtual CoreFactoryPointer createCoreFactory(ECoreCombination combination,
        const std::shared_ptr<RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration)
        = 0;
    // The synthesizer's factory for a content folder and a motion folder;
    // fills `userData` with the hardware data made from them.
    virtual CoreFactoryPointer createSynthesizerFactory(const QString& contentDir, const QString& motionDir,
        const std::shared_ptr<RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration,
        std::shared_ptr<Utilities::UserData>& userData)
        = 0;
};

} // namespace Core
