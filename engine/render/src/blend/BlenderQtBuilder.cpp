/*
 * Keeps one Qt blender builder for the whole process in a function-local static, which is
 * constructed on first use, even during another file's static initialisation.
 */
#include "render/blend/BlenderQtBuilder.h"

#include <foundation/util/InstalledHook.h>

namespace rendering {

namespace {

InstalledHook<BlenderQtBuilder>& installedBuilder()
{
    static InstalledHook<BlenderQtBuilder> hook;
    return hook;
}

} // namespace

BlenderQtBuilder setBlenderQtBuilder(BlenderQtBuilder builder)
{
    return installedBuilder().install(std::move(builder));
}

BlenderQtBuilder blenderQtBuilder()
{
    return installedBuilder().current();
}

} // namespace rendering
