/*
 * Answers the configurator's questions about the machine by passing them on: memory and adapter to
 * the system information object it owns, texture features to static checks of the blending code.
 * No answer is stored here.
 */
#include <core/core/RenderResourceSystem.h>

#include <render/blend/BlendingUtils.h>

namespace Core {

RenderResourceSystemGl::RenderResourceSystemGl(oal::SystemInfo systemInfo)
    : m_systemInfo(std::move(systemInfo))
{
}

// The result tells whether the figures can be used; the configurator caches them only on true.
bool RenderResourceSystemGl::videoMemory(oal::MemoryInfo& info)
{
    return m_systemInfo.videoMemory(info);
}

std::int64_t RenderResourceSystemGl::mainMemory()
{
    return m_systemInfo.totalPhysicalMemory();
}

std::string RenderResourceSystemGl::adapterName()
{
    return m_systemInfo.adapterName();
}

oal::EGraphicsMemory RenderResourceSystemGl::graphicsMemoryKind()
{
    return m_systemInfo.graphicsMemoryKind();
}

bool RenderResourceSystemGl::textureCombinersSupported()
{
    return rendering::BlendingUtils::isTextureCombinerSupported();
}

bool RenderResourceSystemGl::nonPowerOfTwoTexturesSupported()
{
    return rendering::BlendingUtils::isNpotSupported();
}

} // namespace Core
