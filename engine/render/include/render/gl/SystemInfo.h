#pragma once

#include <cstdint>
#include <string>

namespace oal {

// Graphics and main memory in bytes; -1 where the system does not tell.
struct MemoryInfo {
    std::int64_t availableTextureMemory = -1;
    std::int64_t dedicatedVideoMemory = -1;
    std::int64_t totalAvailableVideoMemory = -1;
    std::int64_t evictedVideoMemory = -1;
    std::int64_t mainMemory = -1;
};

enum EGraphicsMemory {
    EGraphicsMemory_Unknown = 0,
    // The adapter has memory of its own.
    EGraphicsMemory_Dedicated = 1,
    // The adapter draws on main memory (software and integrated renderers).
    EGraphicsMemory_Shared = 2,
};

// What the engine asks of the machine before a scan: free main memory and the
// graphics adapter's memory. The graphics figures come from the OpenGL
// context current on the calling thread; main memory from the kernel's
// memory report under the root folder (a fixture folder in tests).
class SystemInfo {
public:
    explicit SystemInfo(std::string rootFolder = "/");

    // Main memory available to the program in bytes: the kernel's estimate
    // (MemAvailable), else free and inactive pages; -1 when unknown.
    std::int64_t freePhysicalMemory() const;
    // Total main memory in bytes; -1 when unknown.
    std::int64_t totalPhysicalMemory() const;

    // Fills the figures the adapter reports; false (figures left as they
    // were) when it reports none, for example without a current context.
    bool videoMemory(MemoryInfo& info) const;
    // The renderer's name; empty without a current context.
    std::string adapterName() const;
    EGraphicsMemory graphicsMemoryKind() const;
    // True when the current context's renderer draws in software (Mesa's
    // llvmpipe, softpipe, swrast, SWR); false without a current context.
    bool softwareRenderer() const;

private:
    // A value of the kernel's memory report in bytes; -1 when absent.
    std::int64_t memInfoField(const char* name) const;

    std::string m_rootFolder;
};

} // namespace oal
