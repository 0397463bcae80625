/*
 * Reports the graphics adapters, their memory and their kind. refresh() reads the adapters into
 * index-aligned lists, and the public queries go through it first, so they describe the system at
 * the time of the call. On a live system the name of the current OpenGL renderer replaces the
 * model of the first adapter, so the answer also depends on the context that is current.
 */
#include "LinuxComponents.h"

#include "sysinfo/GraphicsAdapters.h"

#include <QDebug>

namespace System {

namespace {

constexpr std::uint64_t kMebibyte = 1048576;

// An unknown bus gives a null string. Without a default label the compiler can warn when a new bus
// kind is not handled.
QString busText(platform::sysinfo::EAdapterBus bus)
{
    switch (bus) {
    case platform::sysinfo::EAdapterBus_BuiltIn:
        return QStringLiteral("builtin");
    case platform::sysinfo::EAdapterBus_Expansion:
        return QStringLiteral("pcie");
    case platform::sysinfo::EAdapterBus_Unknown:
        break;
    }
    return QString();
}

} // namespace

void SystemInfoVideoComponentLinux::refresh()
{
    // Everything is reset before the read, so that the early return below leaves empty lists and
    // kind 2 and nothing of an earlier refresh.
    m_models.clear();
    m_buses.clear();
    m_vramTexts.clear();
    m_vramSizes.clear();
    m_vramFree.clear();
    m_adapterKind = 2;

    std::vector<platform::sysinfo::GraphicsAdapter> adapters
        = platform::sysinfo::readGraphicsAdapters(m_files);
    // The renderer of a context the caller has made current names the adapter
    // that draws far better than its bus identifiers do.
    const QString renderer = m_files.isLiveSystem() ? platform::sysinfo::currentGlRenderer() : QString();
    if (!renderer.isEmpty()) {
        // A renderer shows that an adapter exists even when none was read; the entry made here
        // holds its name and gives front() something to refer to.
        if (adapters.empty())
            adapters.emplace_back();
        adapters.front().model = renderer;
    }
    if (adapters.empty()) {
        qDebug() << "Unable to read the system profile -- display information not available";
        return;
    }
    for (const platform::sysinfo::GraphicsAdapter& adapter : adapters) {
        m_models.append(adapter.model);
        m_buses.append(busText(adapter.bus));
        // Whole mebibytes, rounded down: 536870912 bytes give "512 MB".
        m_vramTexts.append(
            adapter.vram > 0 ? QStringLiteral("%1 MB").arg(adapter.vram / kMebibyte) : QString());
        m_vramSizes.push_back(adapter.vram);
        // The comparison guards the unsigned subtraction, which would wrap to a huge value if more
        // were used than there is. With 8 GiB in all and 3 GiB used, 5 GiB are free.
        m_vramFree.push_back(adapter.vramUsed && *adapter.vramUsed <= adapter.vram
                ? std::int64_t(adapter.vram - *adapter.vramUsed)
                : -1);
    }
    // Several adapters give 1 whatever their buses, for instance a built-in one beside a card. The
    // early return above ensures that front() exists here.
    if (adapters.size() > 1)
        m_adapterKind = 1;
    else if (adapters.front().bus == platform::sysinfo::EAdapterBus_BuiltIn)
        m_adapterKind = 0;
    else if (adapters.front().bus == platform::sysinfo::EAdapterBus_Expansion)
        m_adapterKind = 1;
}

std::vector<GPUInfo> SystemInfoVideoComponentLinux::adapters()
{
    refresh();
    std::vector<GPUInfo> records;
    records.reserve(m_vramSizes.size());
    for (std::size_t i = 0; i < m_vramSizes.size(); ++i) {
        // The model text serves as both name and model; the bus and the free memory do not go into
        // the record.
        GPUInfo record(m_models.at(int(i)), m_vramSizes[i]);
        record.vramText = m_vramTexts.at(int(i));
        record.model = m_models.at(int(i));
        records.push_back(record);
    }
    return records;
}

GPUInfo SystemInfoVideoComponentLinux::adapter(int index)
{
    const std::vector<GPUInfo> records = adapters();
    if (records.empty())
        return GPUInfo();
    // An index out of range falls back to the first adapter: with two adapters, index 5 gives the
    // one at 0. A default record comes back only when there is none.
    if (index < 0 || std::size_t(index) >= records.size())
        return records.front();
    return records[std::size_t(index)];
}

int SystemInfoVideoComponentLinux::adapterKind()
{
    refresh();
    return m_adapterKind;
}

// ok may be null. It ends up true whichever figures were found, so a caller tells a missing one by
// the field itself.
MemoryInfo SystemInfoVideoComponentLinux::memoryInfo(bool* ok)
{
    if (ok)
        *ok = false;
    MemoryInfo info;
    refresh();
    // The first adapter is the one the desktop runs on; a figure the driver
    // does not give stays -1.
    if (!m_vramSizes.empty() && m_vramSizes.front() > 0) {
        info.dedicateVideoMemory = std::int64_t(m_vramSizes.front());
        info.availableTextureMemory = m_vramFree.front();
    }
    // The shared memory functions return 0 for unknown; the field then keeps the value MemoryInfo
    // gave it.
    if (const std::uint64_t total = physicalMemoryBytes(m_files))
        info.physicalMemory = std::int64_t(total);
    if (const std::uint64_t available = availableMemoryBytes(m_files))
        info.availablePhysicalMemory = std::int64_t(available);
    if (ok)
        *ok = true;
    return info;
}

} // namespace System
