#include "preproc/undis/UndistorterGpuBuilder.h"

#include <mutex>
#include <utility>

namespace imgproc {

namespace {

std::mutex& builderLock()
{
    static std::mutex lock;
    return lock;
}

UndistorterGpuBuilder& installedBuilder()
{
    static UndistorterGpuBuilder builder;
    return builder;
}

} // namespace

UndistorterGpuBuilder setUndistorterGpuBuilder(UndistorterGpuBuilder builder)
{
    std::lock_guard<std::mutex> lock(builderLock());
    std::swap(installedBuilder(), builder);
    return builder;
}

UndistorterGpuBuilder undistorterGpuBuilder()
{
    std::lock_guard<std::mutex> lock(builderLock());
    return installedBuilder();
}

} // namespace imgproc
