#pragma once

#include "services/sysinfo/SystemInfoComponents.h"

#include <boost/noncopyable.hpp>

#include <QString>

#include <memory>

namespace System {

// What the program knows of the machine it runs on. Build one, ask the
// components what is needed and drop it; nothing carries over between
// objects. Queries never throw: what the system cannot tell is "N/A", 0 or
// false. Use an object in one thread only.
//
//     System::SystemInfo info;
//     const QString cpu = info.processor()->name();
//     const std::uint64_t ram = info.os()->physicalMemory();
class SystemInfo : private boost::noncopyable {
public:
    SystemInfo();
    // Reads the system's description files below rootFolder instead of "/".
    explicit SystemInfo(const QString& rootFolder);
    virtual ~SystemInfo();

    SystemInfoMonitorComponent* monitor() const { return m_monitor.get(); }
    SystemInfoMotherBoardComponent* motherBoard() const { return m_motherBoard.get(); }
    SystemInfoOsComponent* os() const { return m_os.get(); }
    SystemInfoPowerComponent* power() const { return m_power.get(); }
    SystemInfoProcessorComponent* processor() const { return m_processor.get(); }
    SystemInfoVideoComponent* video() const { return m_video.get(); }
    SystemInfoUsbComponent* usb() const { return m_usb.get(); }
    SystemInfoRuntimeComponent* runtime() const { return m_runtime.get(); }
    SystemInfoNetworkComponent* network() const { return m_network.get(); }

private:
    std::unique_ptr<SystemInfoMonitorComponent> m_monitor;
    std::unique_ptr<SystemInfoMotherBoardComponent> m_motherBoard;
    std::unique_ptr<SystemInfoOsComponent> m_os;
    std::unique_ptr<SystemInfoPowerComponent> m_power;
    std::unique_ptr<SystemInfoProcessorComponent> m_processor;
    std::unique_ptr<SystemInfoVideoComponent> m_video;
    std::unique_ptr<SystemInfoUsbComponent> m_usb;
    std::unique_ptr<SystemInfoRuntimeComponent> m_runtime;
    std::unique_ptr<SystemInfoNetworkComponent> m_network;
};

} // namespace System
