/*
 * Lists the configuration sets in two fixed orders, one for creating them and one for dumping
 * them. A row joins the set's name, its mask bit and a factory function, and callers walk a table
 * through its begin and end pointers. Both tables hold the same eight sets, so a new set needs a
 * row in each.
 */
#include "SetTable.h"

#include "config/ConfigCalibrationBase.h"
#include "config/ConfigCore.h"
#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigManager.h"
#include "config/ConfigOptModVal.h"
#include "config/ConfigSynthesizer.h"
#include "config/ConfigVis.h"

#include <iterator>

namespace Utilities {

namespace {

// Gives the sets one common signature, so that &make<Set> fits the create pointer of SetInfo; the
// shared_ptr to the set converts to one to ConfigBase.
template <class Set> std::shared_ptr<ConfigBase> make(const QString& profileName)
{
    return std::make_shared<Set>(profileName);
}

const SetInfo kCreationOrder[] = {
    {"Core", ConfigManager::kCoreSet, &make<ConfigCore>},
    {"Driver", ConfigManager::kDriverSet, &make<ConfigDriver>},
    {"OpticalModuleValidator", ConfigManager::kOpticalModuleValidatorSet, &make<ConfigOptModVal>},
    {"Synthesizer", ConfigManager::kSynthesizerSet, &make<ConfigSynthesizer>},
    {"Visualizer", ConfigManager::kVisualizerSet, &make<ConfigVis>},
    {"Calibration", ConfigManager::kCalibrationSet, &make<ConfigCalibration>},
    {"Validation", ConfigManager::kValidationSet, &make<ConfigValidation>},
    {"HWSetup", ConfigManager::kHWSetupSet, &make<ConfigHWSetup>},
};

// The row order decides the element order of a dump, which ConfigManagerTest compares name by
// name.
const SetInfo kDumpOrder[] = {
    {"Driver", ConfigManager::kDriverSet, &make<ConfigDriver>},
    {"Core", ConfigManager::kCoreSet, &make<ConfigCore>},
    {"Visualizer", ConfigManager::kVisualizerSet, &make<ConfigVis>},
    {"Synthesizer", ConfigManager::kSynthesizerSet, &make<ConfigSynthesizer>},
    {"OpticalModuleValidator", ConfigManager::kOpticalModuleValidatorSet, &make<ConfigOptModVal>},
    {"HWSetup", ConfigManager::kHWSetupSet, &make<ConfigHWSetup>},
    {"Calibration", ConfigManager::kCalibrationSet, &make<ConfigCalibration>},
    {"Validation", ConfigManager::kValidationSet, &make<ConfigValidation>},
};

} // namespace

const SetInfo* creationOrderBegin()
{
    // The table is static, so the pointers stay valid for the whole run.
    return std::begin(kCreationOrder);
}

const SetInfo* creationOrderEnd()
{
    return std::end(kCreationOrder);
}

const SetInfo* dumpOrderBegin()
{
    return std::begin(kDumpOrder);
}

const SetInfo* dumpOrderEnd()
{
    return std::end(kDumpOrder);
}

} // namespace Utilities
