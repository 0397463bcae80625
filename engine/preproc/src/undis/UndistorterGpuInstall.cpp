/*
 * Builds a GPU undistorter from the factory settings and installs that function as the builder, so
 * callers can reach it through the hook.
 */
#include "preproc/undis/UndistorterGpuInstall.h"

#include "preproc/undis/UndistorterFactory.h"
#include "preproc/undis/UndistorterGpu.h"
#include "preproc/undis/UndistorterGpuBuilder.h"

namespace imgproc {

std::shared_ptr<UndistorterAbstract> buildUndistorterGpu(const UndistorterFactory& settings, int kind)
{
    std::shared_ptr<UndistorterGpu> undistorter;
    // With a configuration file the frame size is read from that file, so width and height are
    // passed on just for an empty path.
    if (!settings.configFile().empty())
        undistorter = std::make_shared<UndistorterGpu>(settings.validRect(), settings.tiltH(),
            settings.distCoefficients(), settings.binarize(), settings.configFile(), settings.focalLength(),
            settings.principalPointX(), settings.principalPointY());
    else
        undistorter = std::make_shared<UndistorterGpu>(settings.width(), settings.height(),
            settings.validRect(), settings.tiltH(), settings.distCoefficients(), settings.focalLength(),
            settings.principalPointX(), settings.principalPointY(), settings.binarize());
    // For other kinds, colour maps in the settings are ignored.
    if (kind == EUndistorterKind_GpuCombined)
        undistorter->setColorCorrectionMaps(settings.colorSlope(), settings.colorIntercept());
    return undistorter;
}

void installUndistorterGpu()
{
    setUndistorterGpuBuilder(&buildUndistorterGpu);
}

} // namespace imgproc
