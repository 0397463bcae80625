/*
 * Declares the Linux side of the system information, one component per subject. Those that read
 * the system hold their own SystemFiles, so a single root folder decides what they see. Most
 * getters are const and read anew at the call; the monitor and video components instead fill
 * index-aligned lists that have to be rebuilt together. The two free functions give the
 * operating-system and video components the same memory figures.
 */
#pragma once

#include "services/sysinfo/SystemInfoComponents.h"

#include "sysinfo/SystemFiles.h"

#include <QStringList>

namespace System {

using platform::sysinfo::SystemFiles;

// Memory figures shared by the operating-system and graphics components.
std::uint64_t availableMemoryBytes(const SystemFiles& files);
std::uint64_t physicalMemoryBytes(const SystemFiles& files);

// Keeps no results between calls: caption, version and memory are read again each time, so two
// calls may differ as the system changes.
class SystemInfoOsComponentLinux : public SystemInfoOsComponent, public SystemInfoCommonsLinux {
public:
    // Taken by value and moved into the member, so the component does not depend on the lifetime
    // of the caller's object. The other constructors do the same.
    explicit SystemInfoOsComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    QString caption() const override;
    QString version() const override;
    QString servicePack() const override { return notAvailableText(); }
    std::uint64_t availableMemory() const override;
    float availableMemoryRatio() const override;
    std::uint64_t physicalMemory() const override;
    QString userName() const override;
    QString hostName() const override;
    QString machineUuid() const override;

private:
    SystemFiles m_files;
};

// The getters that take an index are not const, because the first of them may have to query the
// displays and fill the lists.
class SystemInfoMonitorComponentLinux : public SystemInfoMonitorComponent, public SystemInfoCommonsLinux {
public:
    explicit SystemInfoMonitorComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    std::uint32_t queryDisplays() override;
    QString displayName(int index) override;
    // The name also serves as description and device name, so these three getters give the same
    // text and share the query on demand.
    QString displayDescription(int index) override { return displayName(index); }
    QString displayManufacturer() const override { return notAvailableText(); }
    QString displaySerialNumber() const override { return notAvailableText(); }
    QString displayDeviceName(int index) override { return displayName(index); }
    QString displayHeight(int index) override;
    QString displayWidth(int index) override;
    QString displayRefreshRate() const override { return notAvailableText(); }

private:
    // The entry at index of a list, reading the displays first while none
    // are known.
    QString entry(const QStringList& list, int index);

    SystemFiles m_files;
    // Index-aligned, one entry per display.
    QStringList m_names;
    // Kept as decimal text, ready to be handed out by index.
    QStringList m_heights;
    QStringList m_widths;
};

// Three texts come from DMI fields read at the call; an empty field gives the not-available text.
class SystemInfoMotherBoardComponentLinux : public SystemInfoMotherBoardComponent,
                                            public SystemInfoCommonsLinux {
public:
    explicit SystemInfoMotherBoardComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    QString manufacturer() const override;
    QString model() const override;
    QString boardVersion() const override { return notAvailableText(); }
    QString serialNumber() const override;

private:
    SystemFiles m_files;
};

// Works out the source from the power supplies at each call, so a change of source shows at the
// next one.
class SystemInfoPowerComponentLinux : public SystemInfoPowerComponent, public SystemInfoCommonsLinux {
public:
    explicit SystemInfoPowerComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    QString powerSource() const override;
    QString batteryStatus() const override { return notAvailableText(); }

private:
    SystemFiles m_files;
};

// Each answer that depends on the processor costs a read of its own; a caller that needs one
// repeatedly may want to keep it.
class SystemInfoProcessorComponentLinux : public SystemInfoProcessorComponent, public SystemInfoCommonsLinux {
public:
    explicit SystemInfoProcessorComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    QString architecture() const override;
    QString identifier() const override;
    QString family() const override;
    bool hasMmx() const override { return hasFlag("mmx"); }
    bool hasSse() const override { return hasFlag("sse"); }
    bool hasSse2() const override { return hasFlag("sse2"); }
    // The kernel names SSE3 after its first name, Prescott New Instructions.
    bool hasSse3() const override { return hasFlag("pni"); }
    // Tests the flag that also makes architecture() answer "EM64T"; change the two together.
    bool is64BitCapable() const override { return hasFlag("lm"); }
    QString name() const override;
    QString vendor() const override;
    std::uint32_t maxClockMhz() const override;
    int physicalCores() const override;
    int logicalCores() const override;

private:
    bool hasFlag(const char* flag) const;

    SystemFiles m_files;
};

// Queries refresh the lists first, hence are not const. An index is therefore good for the
// adapters found by that same call, and may mean another one later if the hardware changes.
class SystemInfoVideoComponentLinux : public SystemInfoVideoComponent, public SystemInfoCommonsLinux {
public:
    explicit SystemInfoVideoComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    QString adapterName(int index) override { return adapter(index).name; }
    GPUInfo adapter(int index) override;
    std::vector<GPUInfo> adapters() override;
    // Nothing is filtered out of adapters(), so the full list is the same one.
    std::vector<GPUInfo> allAdapters() override { return adapters(); }
    int adapterKind() override;
    MemoryInfo memoryInfo(bool* ok = nullptr) override;

private:
    // The one place that fills the lists below, which keeps their indexes aligned.
    void refresh();

    SystemFiles m_files;
    // Index-aligned, one entry per adapter, as of the last refresh.
    QStringList m_models;
    QStringList m_buses;
    QStringList m_vramTexts;
    // In bytes. A size of 0 counts as unknown: the text is then empty and memoryInfo sets neither
    // video figure.
    std::vector<std::uint64_t> m_vramSizes;
    std::vector<std::int64_t> m_vramFree; // -1 where unknown
    // 0 for a single built-in adapter, 1 for a single expansion adapter or for several of any
    // sort, 2 for none or for a single one on an unknown bus.
    int m_adapterKind = 2;
};

// Reads nothing and so takes no SystemFiles. It reports itself unavailable, which tells a caller
// that the count of 0 is no finding.
class SystemInfoUsbComponentLinux : public SystemInfoUsbComponent, public SystemInfoCommonsLinux {
public:
    bool isAvailable() const override { return false; }
    int controllerCount() const override { return 0; }
    QString controllerName() const override { return notAvailableText(); }
    QString controllerVendor() const override { return notAvailableText(); }
};

// processTable replaces lines on failure too: with no process read it leaves one empty line and
// returns false.
class SystemInfoRuntimeComponentLinux : public SystemInfoRuntimeComponent, public SystemInfoCommonsLinux {
public:
    explicit SystemInfoRuntimeComponentLinux(SystemFiles files)
        : m_files(std::move(files))
    {
    }
    bool isAvailable() const override { return true; }
    bool processTable(QStringList& lines) const override;

private:
    SystemFiles m_files;
};

} // namespace System
