#pragma once

#include "sysinfo/SystemFiles.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sysinfo {

enum EAdapterBus {
    EAdapterBus_Unknown,
    // On the root bus beside the processor: part of the chipset or processor.
    EAdapterBus_BuiltIn,
    // Behind a bridge: a card or a discrete chip of its own.
    EAdapterBus_Expansion,
};

// One graphics device of the kernel's display drivers (/sys/class/drm/cardN).
struct GraphicsAdapter {
    QString model; // "vendor:device (driver)" in hexadecimal PCI identifiers
    QString driver; // "i915", "amdgpu", ...
    EAdapterBus bus = EAdapterBus_Unknown;
    std::uint64_t vram = 0; // bytes; 0 where the driver does not tell
    std::optional<std::uint64_t> vramUsed; // bytes in use now, where the driver tells
    bool primary = false; // the adapter the firmware started the display on
};

// The adapters in card order, the primary one first.
std::vector<GraphicsAdapter> readGraphicsAdapters(const SystemFiles& files);

// GL_RENDERER of the OpenGL context current on the calling thread; empty
// without one. The caller decides whether a context is current.
QString currentGlRenderer();

} // namespace platform::sysinfo
