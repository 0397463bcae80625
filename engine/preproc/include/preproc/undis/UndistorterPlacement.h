#pragma once

#include "preproc/undis/UndistorterAbstract.h"
#include "preproc/undis/UndistorterFactory.h"

#include <memory>

namespace imgproc {

// Where the scanner models' undistortion runs: the engine setting
// "undistorterPlacement" holds one of these values.
enum EUndistorterPlacement {
    // On the CPU where the engine's OpenGL renders in software, on the GPU
    // where a graphics card renders.
    EUndistorterPlacement_Auto = 0,
    EUndistorterPlacement_Cpu = 1,
    EUndistorterPlacement_Gpu = 2,
};

// True when the engine's private OpenGL contexts render in software; false
// on a hardware renderer and where no context can be made (the GPU
// undistorter then reports that itself). Makes and drops a context of its
// own; what the calling thread had current stays current.
bool privateGlRendersInSoftware();

// Whether the placement setting puts the undistortion on the CPU; any value
// but the three above counts as automatic.
bool undistortOnCpu(int placement);

// The undistorter of a GPU kind (2 or 3) placed by the setting: the combined
// CPU undistorter, which turns the device region by rotationCode in its one
// pass, or the GPU undistorter. Settings the CPU one cannot follow (a
// calibration file, rolling-shutter correction, binarisation) keep the GPU
// one whatever the setting says. Exceptions of the construction leave.
std::shared_ptr<UndistorterAbstract> createPlacedUndistorter(
    const UndistorterFactory& settings, int kind, int rotationCode, int placement);

} // namespace imgproc
