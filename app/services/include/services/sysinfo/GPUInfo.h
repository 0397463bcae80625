#pragma once

#include <QString>

#include <cstdint>

namespace System {

// One graphics adapter.
struct GPUInfo {
    GPUInfo() = default;
    GPUInfo(QString adapterName, std::uint64_t vramBytes);

    std::uint64_t vram = 0; // video memory in bytes
    QString vramText; // the memory as the system words it ("1536 MB")
    QString name;
    // Not known on this platform; kept empty.
    QString vendor;
    QString vendorId;
    QString deviceId;
    QString driver;
    QString driverVersion;
    QString driverDate;
    QString model;
    std::int32_t bitsPerPixel = 0; // not known on this platform
    QString videoProcessor; // not known on this platform
    QString status; // not known on this platform
};

// Memory of the machine and of its main graphics adapter in bytes; -1 marks a
// figure the system does not give.
struct MemoryInfo {
    std::int64_t availableTextureMemory = -1;
    std::int64_t dedicateVideoMemory = -1;
    std::int64_t totalAvailableVideoMemory = -1; // not known on this platform
    std::int64_t physicalMemory = -1;
    std::int64_t availablePhysicalMemory = -1;
};

} // namespace System
