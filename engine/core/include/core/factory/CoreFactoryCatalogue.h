#pragma once

#include "core/core/CoreFactoryCatalogueAbstract.h"

namespace Core {

// The program's chains: recording control over RecorderManager, datasets
// read from record folders, and the thirteen policy combinations.
class CoreFactoryCatalogue : public CoreFactoryCatalogueAbstract {
public:
    std::shared_ptr<RecorderManagerAbstract> createRecorderManager(
        std::int32_t recorderGate, std::int32_t replayGate) override;
    std::shared_ptr<RecorderManagerAbstract> loadRecorderManager(
        const QString& datasetDir, std::int32_t recorderGate, bool colour) override;
    // Throws std::invalid_argument for a combination it does not know or a
    // recording control it did not make.
    CoreFactoryPointer createCoreFactory(ECoreCombination combination,
        const std::shared_ptr<RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration) override;
    CoreFactoryPointer createSynthesizerFactory(const QString& contentDir, const QString& motionDir,
        const std::shared_ptr<RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration,
        std::shared_ptr<Utilities::UserData>& userData) override;
};

} // namespace Core
