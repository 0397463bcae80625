#pragma once

#include <render/gl/SystemInfo.h>

#include <cstdint>
#include <string>

namespace Core {

// What the render-resource planning asks of the machine: graphics and main
// memory, the adapter and the OpenGL features the live image may use.
class RenderResourceSystem {
public:
    virtual ~RenderResourceSystem() = default;

    // Fills the adapter's memory figures; false when it reports none.
    virtual bool videoMemory(oal::MemoryInfo& info) = 0;
    // Total main memory in bytes; -1 when unknown.
    virtual std::int64_t mainMemory() = 0;
    virtual std::string adapterName() = 0;
    virtual oal::EGraphicsMemory graphicsMemoryKind() = 0;
    virtual bool textureCombinersSupported() = 0;
    virtual bool nonPowerOfTwoTexturesSupported() = 0;
};

// The machine as the OpenGL context current on the calling thread and the
// kernel's memory report show it.
class RenderResourceSystemGl : public RenderResourceSystem {
public:
    explicit RenderResourceSystemGl(oal::SystemInfo systemInfo = oal::SystemInfo());

    bool videoMemory(oal::MemoryInfo& info) override;
    std::int64_t mainMemory() override;
    std::string adapterName() override;
    oal::EGraphicsMemory graphicsMemoryKind() override;
    bool textureCombinersSupported() override;
    bool nonPowerOfTwoTexturesSupported() override;

private:
    oal::SystemInfo m_systemInfo;
};

} // namespace Core
