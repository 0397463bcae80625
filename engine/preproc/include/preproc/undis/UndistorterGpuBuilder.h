#pragma once

#include "preproc/undis/UndistorterAbstract.h"

#include <functional>
#include <memory>

namespace imgproc {

class UndistorterFactory;

// Builds the GPU undistorter of a GPU kind (EUndistorterKind_Gpu or
// EUndistorterKind_GpuCombined) from the factory's settings: with the file
// constructor when settings.configFile() is set, else with the parameter
// constructor, and for the combined kind with the settings' colour-correction
// images. The factory then applies the rolling-shutter setting itself.
// Exceptions pass through create().
using UndistorterGpuBuilder
    = std::function<std::shared_ptr<UndistorterAbstract>(const UndistorterFactory& settings, int kind)>;

// Installs the builder UndistorterFactory::create() uses for the GPU kinds
// and returns the one installed before; an empty function removes it. The
// OpenGL side installs its builder once, while the engine is set up, so the
// factory itself needs no OpenGL. Thread-safe.
UndistorterGpuBuilder setUndistorterGpuBuilder(UndistorterGpuBuilder builder);
// The builder installed now, empty when there is none.
UndistorterGpuBuilder undistorterGpuBuilder();

} // namespace imgproc
