/*
 * Chooses between a CPU undistorter and the one the factory settings create. The CPU is considered
 * only for settings it can follow. The placement then decides, and a value that names neither side
 * is settled by opening a trial OpenGL context and asking whether it renders in software. Colour
 * maps that the CPU undistorter refuses send the request back to the factory.
 */
#include "preproc/undis/UndistorterPlacement.h"

#include "SavedContextBinding.h"
#include "foundation/logging/BaseLogger.h"
#include "preproc/undis/UndistorterCpuCombined.h"
#include "render/gl/OpenglContext.h"
#include "render/gl/SystemInfo.h"

#include <exception>

namespace imgproc {

namespace {
constexpr const char* kTag = "./imgp/undis/Core.Preprocessor";
}

bool privateGlRendersInSoftware()
{
    // Declared before the trial context, so it is destroyed after it and restores the caller's
    // binding last.
    const SavedContextBinding saved;
    oal::OpenglContext context(false);
    // With no context there is no renderer to ask, and false leads to settings.create.
    if (!context.create())
        return false;
    const bool software = oal::SystemInfo().softwareRenderer();
    context.destroy();
    return software;
}

bool undistortOnCpu(int placement)
{
    switch (placement) {
    case EUndistorterPlacement_Cpu:
        return true;
    case EUndistorterPlacement_Gpu:
        return false;
    default:
        return privateGlRendersInSoftware();
    }
}

std::shared_ptr<UndistorterAbstract> createPlacedUndistorter(
    const UndistorterFactory& settings, int kind, int rotationCode, int placement)
{
    const bool cpuCanFollow
        = settings.configFile().empty() && !settings.rollingShutterEnabled() && !settings.binarize();
    // The order matters for cost: settings the CPU cannot follow are sorted out before
    // undistortOnCpu may have to open a context.
    if (!cpuCanFollow || !undistortOnCpu(placement))
        return settings.create(kind);
    auto undistorter = std::make_shared<UndistorterCpuCombined>(settings.width(), settings.height(),
        settings.validRect(), settings.tiltH(), settings.distCoefficients(), settings.focalLength(),
        settings.principalPointX(), settings.principalPointY(), rotationCode);
    if (kind == EUndistorterKind_GpuCombined) {
        try {
            undistorter->setColorCorrectionMaps(settings.colorSlope(), settings.colorIntercept());
        } catch (const std::exception& error) {
            // The GPU undistorter takes any range its textures can spread.
            LoggerSingleton::instance().logWarning(
                kTag, "The GPU undistorter colour-corrects these frames: %s", error.what());
            return settings.create(kind);
        }
    }
    LoggerSingleton::instance().logInfo(kTag, "Frames are undistorted on the CPU (kind %d)", kind);
    return undistorter;
}

} // namespace imgproc
