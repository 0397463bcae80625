#pragma once

#include "sysinfo/SystemFiles.h"

#include <cstdint>
#include <optional>

namespace platform::sysinfo {

// Main memory in bytes from /proc/meminfo; nothing for a figure the kernel
// does not report (or reports in a form that does not read as a number).
struct MemInfo {
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> free;
    std::optional<std::uint64_t> inactive;
    std::optional<std::uint64_t> available;
};

MemInfo readMemInfo(const SystemFiles& files);

} // namespace platform::sysinfo
