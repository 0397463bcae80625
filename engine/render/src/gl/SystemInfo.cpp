#include "render/gl/SystemInfo.h"

#include "render/gl/Extensions.h"
#include "render/gl/GlHeaders.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace oal {

namespace {

// Vendor queries of the adapter's memory, in KiB.
constexpr GLenum kNvxDedicatedVideoMemory = 0x9047;
constexpr GLenum kNvxTotalAvailableMemory = 0x9048;
constexpr GLenum kNvxCurrentAvailableVideoMemory = 0x9049;
constexpr GLenum kNvxEvictedMemory = 0x904B;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;

bool isSoftwareRenderer(const std::string& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR"}) {
        if (renderer.find(name) != std::string::npos)
            return true;
    }
    return false;
}

bool currentContextHas(const char* extension)
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && hasExtension(splitExtensionString(extensions), extension);
}

std::int64_t kibToBytes(GLint kib)
{
    return kib < 0 ? -1 : std::int64_t(kib) * 1024;
}

} // namespace

SystemInfo::SystemInfo(std::string rootFolder)
    : m_rootFolder(std::move(rootFolder))
{
}

std::int64_t SystemInfo::memInfoField(const char* name) const
{
    std::ifstream file(m_rootFolder + "/proc/meminfo");
    std::string line;
    const std::size_t length = std::strlen(name);
    while (std::getline(file, line)) {
        if (line.compare(0, length, name) != 0 || line.size() <= length || line[length] != ':')
            continue;
        std::istringstream fields(line.substr(length + 1));
        std::int64_t value = -1;
        if (!(fields >> value) || value < 0)
            return -1;
        std::string unit;
        fields >> unit;
        return unit == "kB" ? value * 1024 : value;
    }
    return -1;
}

std::int64_t SystemInfo::freePhysicalMemory() const
{
    // The kernel's own estimate of what can be had without swapping: free
    // pages plus the page cache and slab it can reclaim. Free plus inactive
    // pages miss the active page cache, which on a machine that has run for
    // a while holds most of its memory.
    const std::int64_t available = memInfoField("MemAvailable");
    if (available >= 0)
        return available;
    // Kernels before 3.14 give no estimate.
    const std::int64_t free = memInfoField("MemFree");
    const std::int64_t inactive = memInfoField("Inactive");
    if (free < 0 || inactive < 0)
        return -1;
    return free + inactive;
}

std::int64_t SystemInfo::totalPhysicalMemory() const
{
    return memInfoField("MemTotal");
}

std::string SystemInfo::adapterName() const
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : std::string();
}

bool SystemInfo::softwareRenderer() const
{
    const std::string renderer = adapterName();
    return !renderer.empty() && isSoftwareRenderer(renderer);
}

EGraphicsMemory SystemInfo::graphicsMemoryKind() const
{
    const std::string renderer = adapterName();
    if (renderer.empty())
        return EGraphicsMemory_Unknown;
    if (isSoftwareRenderer(renderer))
        return EGraphicsMemory_Shared;
    if (currentContextHas("GL_NVX_gpu_memory_info") || currentContextHas("GL_ATI_meminfo"))
        return EGraphicsMemory_Dedicated;
    return EGraphicsMemory_Unknown;
}

bool SystemInfo::videoMemory(MemoryInfo& info) const
{
    const std::string renderer = adapterName();
    if (renderer.empty())
        return false;
    MemoryInfo figures;
    figures.mainMemory = totalPhysicalMemory();
    if (currentContextHas("GL_NVX_gpu_memory_info")) {
        GLint value = -1;
        glGetIntegerv(kNvxCurrentAvailableVideoMemory, &value);
        figures.availableTextureMemory = kibToBytes(value);
        glGetIntegerv(kNvxDedicatedVideoMemory, &value);
        figures.dedicatedVideoMemory = kibToBytes(value);
        glGetIntegerv(kNvxTotalAvailableMemory, &value);
        figures.totalAvailableVideoMemory = kibToBytes(value);
        glGetIntegerv(kNvxEvictedMemory, &value);
        figures.evictedVideoMemory = kibToBytes(value);
    } else if (currentContextHas("GL_ATI_meminfo")) {
        GLint values[4] = {-1, -1, -1, -1};
        glGetIntegerv(kAtiTextureFreeMemory, values);
        figures.availableTextureMemory = kibToBytes(values[0]);
    } else if (isSoftwareRenderer(renderer)) {
        // Textures of a software renderer live in main memory: what the
        // system can still give is what textures can use.
        figures.availableTextureMemory = freePhysicalMemory();
        figures.dedicatedVideoMemory = figures.availableTextureMemory;
    }
    // A vendor query the driver refuses leaves an error nobody else made.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) { }
    if (figures.availableTextureMemory < 0 && figures.dedicatedVideoMemory < 0)
        return false;
    info = figures;
    return true;
}

} // namespace oal
