#pragma once

#include "preproc/undis/UndistorterAbstract.h"

#include <memory>

namespace imgproc {

class UndistorterFactory;

// Builds the GPU undistorter from the factory's settings: the file
// constructor when a calibration file is set, else the parameter
// constructor; for EUndistorterKind_GpuCombined with the settings'
// colour-correction images. The factory applies the rolling-shutter setting.
std::shared_ptr<UndistorterAbstract> buildUndistorterGpu(const UndistorterFactory& settings, int kind);

// Makes UndistorterFactory::create() build the GPU kinds with
// buildUndistorterGpu. Called once while the engine is set up, where the
// GPU undistorter is wanted; until then those kinds give no undistorter.
void installUndistorterGpu();

} // namespace imgproc
