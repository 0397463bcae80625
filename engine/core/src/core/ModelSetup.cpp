/*
 * Looks up how the core runs a scanner model in a constant table, row by row. The result points
 * into static storage, so it stays valid for the whole run and the caller must not free it.
 */
#include "core/ModelSetup.h"

#include <algorithm>
#include <iterator>

namespace Core {

namespace {

struct ModelRow {
    int model;
    ModelSetup setup;
};

// The models without a recorder of their own (raw device, synthesizer) run
// the same chain either way.
constexpr ModelRow kModels[] = {
    {0, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 3, false}},
    {1, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 3, false}},
    {2, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 3, false}},
    {3, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 3, false}},
    {4, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 1, true}},
    {6, {ECoreCombination_DeviceGpu, ECoreCombination_DeviceGpuRecorder, 4, false}},
    {7, {ECoreCombination_DeviceBouncer, ECoreCombination_DeviceBouncerRecorder, 2, true}},
    {0xFFFC, {ECoreCombination_DeviceRaw, ECoreCombination_DeviceRaw, 0, false}},
    {0xFFFE, {ECoreCombination_Synthesizer, ECoreCombination_Synthesizer, 0, false}},
};

} // namespace

const ModelSetup* modelSetup(Utilities::EMouseModel model)
{
    // The enum is compared as an int, so only an exact number matches: 4 gives HAL kind 1 with the
    // device id passed on, while 5 has no row and gives null.
    const auto row = std::find_if(
        std::begin(kModels), std::end(kModels), [model](const ModelRow& r) { return r.model == int(model); });
    return row == std::end(kModels) ? nullptr : &row->setup;
}

} // namespace Core
