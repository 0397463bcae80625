#pragma once

#include "core/core/CoreFactoryCatalogueAbstract.h"

#include <device/hal/MouseModel.h>

namespace Core {

// How the core sets up a scanner model: the chain it runs without and with a
// recorder, the HAL kind it opens (see HalFactory::create), and whether that
// HAL is told the connected device's id.
struct ModelSetup {
    ECoreCombination combination;
    ECoreCombination recordingCombination;
    int halKind;
    bool takesDeviceId;
};

// Null for a model the core does not support.
const ModelSetup* modelSetup(Utilities::EMouseModel model);

} // namespace Core
