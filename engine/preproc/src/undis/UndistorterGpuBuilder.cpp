/*
 * Holds one process-wide hook for the GPU undistorter builder, which one function replaces and the
 * other reads.
 */
#include "preproc/undis/UndistorterGpuBuilder.h"

#include <foundation/util/InstalledHook.h>

namespace imgproc {

namespace {

InstalledHook<UndistorterGpuBuilder>& installedBuilder()
{
    // Built on first use, so an install during static initialisation already finds it.
    static InstalledHook<UndistorterGpuBuilder> hook;
    return hook;
}

} // namespace

UndistorterGpuBuilder setUndistorterGpuBuilder(UndistorterGpuBuilder builder)
{
    return installedBuilder().install(std::move(builder));
}

UndistorterGpuBuilder undistorterGpuBuilder()
{
    return installedBuilder().current();
}

} // namespace imgproc
