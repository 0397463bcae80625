#pragma once

#include "services/sysinfo/GPUInfo.h"
#include "services/sysinfo/SystemInfoCommons.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace System {

// Operating system, memory, user, machine identity and locale.
class SystemInfoOsComponent : public SystemInfoCommons {
public:
    // "Debian GNU/Linux 12 (bookworm)": the distribution's own name for itself.
    virtual QString caption() const = 0;
    // "Linux 6.1.0-13-amd64 (x86_64)": kernel name, release and machine type.
    virtual QString version() const = 0;
    virtual QString servicePack() const = 0;
    // Free and reclaimable (inactive) main memory in bytes; 0 when unknown.
    virtual std::uint64_t availableMemory() const = 0;
    // availableMemory() / physicalMemory(); 0 when the total is unknown.
    virtual float availableMemoryRatio() const = 0;
    // Main memory in bytes; 0 when unknown.
    virtual std::uint64_t physicalMemory() const = 0;
    virtual QString userName() const = 0;
    virtual QString hostName() const = 0;
    // An identifier of this machine that stays the same across runs.
    virtual QString machineUuid() const = 0;

    QString country() const;
    QString localTime() const;
    QString localTimeUtc() const;
    QString language() const;
    QString osLanguage() const;
    // The local offset from UTC in hours to the nearest half hour: "1",
    // "5.5", "-3.5", "0".
    QString timeZoneOffset() const;
};

// Online displays. By-index queries answer "N/A" outside 0 .. count - 1.
class SystemInfoMonitorComponent : public SystemInfoCommons {
public:
    // Reads the displays anew; the number of displays.
    virtual std::uint32_t queryDisplays() = 0;
    virtual QString displayName(int index) = 0;
    virtual QString displayDescription(int index) = 0;
    virtual QString displayManufacturer() const = 0;
    virtual QString displaySerialNumber() const = 0;
    virtual QString displayDeviceName(int index) = 0;
    // Pixels, in decimal.
    virtual QString displayHeight(int index) = 0;
    virtual QString displayWidth(int index) = 0;
    virtual QString displayRefreshRate() const = 0;
};

class SystemInfoMotherBoardComponent : public SystemInfoCommons {
public:
    virtual QString manufacturer() const = 0;
    virtual QString model() const = 0;
    virtual QString boardVersion() const = 0;
    virtual QString serialNumber() const = 0;
};

class SystemInfoPowerComponent : public SystemInfoCommons {
public:
    // "AC powered" or "Battery powered".
    virtual QString powerSource() const = 0;
    virtual QString batteryStatus() const = 0;
};

class SystemInfoProcessorComponent : public SystemInfoCommons {
public:
    // "EM64T" for a 64-bit capable x86 processor, "x86" for one without, "N/A"
    // when the processor does not describe its features.
    virtual QString architecture() const = 0;
    // "Family 6 Model 158 Stepping 10".
    virtual QString identifier() const = 0;
    virtual QString family() const = 0;
    virtual bool hasMmx() const = 0;
    virtual bool hasSse() const = 0;
    virtual bool hasSse2() const = 0;
    virtual bool hasSse3() const = 0;
    virtual bool is64BitCapable() const = 0;
    virtual QString name() const = 0;
    virtual QString vendor() const = 0;
    virtual std::uint32_t maxClockMhz() const = 0;
    virtual int physicalCores() const = 0;
    virtual int logicalCores() const = 0;
};

// Graphics adapters. Every query reads the adapters anew.
class SystemInfoVideoComponent : public SystemInfoCommons {
public:
    virtual QString adapterName(int index) = 0;
    // The adapter at index; the first one for an index out of range; an empty
    // record when there is none.
    virtual GPUInfo adapter(int index) = 0;
    // Every adapter, the one the desktop started on first.
    virtual std::vector<GPUInfo> adapters() = 0;
    virtual std::vector<GPUInfo> allAdapters() = 0;
    // 0 built in, 1 dedicated, 2 undetermined.
    virtual int adapterKind() = 0;
    // ok (when given) tells whether the figures were gathered.
    virtual MemoryInfo memoryInfo(bool* ok = nullptr) = 0;
};

class SystemInfoUsbComponent : public SystemInfoCommons {
public:
    virtual int controllerCount() const = 0;
    virtual QString controllerName() const = 0;
    virtual QString controllerVendor() const = 0;
};

class SystemInfoRuntimeComponent : public SystemInfoCommons {
public:
    // The process table as lines: a header "%CPU RUSER    COMMAND", one line
    // per process, and an empty last line. False (lines holding one empty
    // line) when the processes cannot be listed.
    virtual bool processTable(QStringList& lines) const = 0;
};

class SystemInfoNetworkComponent : public SystemInfoCommons {
public:
    bool isAvailable() const override;
    // The machine's public internet address as seen from outside; "N/A" when
    // it cannot be told within timeoutMs ms (no limit for 0 or less).
    QString publicIp(int timeoutMs) const;
};

} // namespace System
