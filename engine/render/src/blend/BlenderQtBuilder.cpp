#include "render/blend/BlenderQtBuilder.h"

#include <mutex>
#include <utility>

namespace rendering {

namespace {

std::mutex& builderLock()
{
    static std::mutex lock;
    return lock;
}

BlenderQtBuilder& installedBuilder()
{
    static BlenderQtBuilder builder;
    return builder;
}

} // namespace

BlenderQtBuilder setBlenderQtBuilder(BlenderQtBuilder builder)
{
    std::lock_guard<std::mutex> lock(builderLock());
    std::swap(installedBuilder(), builder);
    return builder;
}

BlenderQtBuilder blenderQtBuilder()
{
    std::lock_guard<std::mutex> lock(builderLock());
    return installedBuilder();
}

} // namespace rendering
