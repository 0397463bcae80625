/*
 * Creates the Linux components and owns them for its lifetime. Those that read files are all given
 * the same SystemFiles, so they agree on the root folder; the USB and network components take
 * none.
 */
#include "services/sysinfo/SystemInfo.h"

#include "LinuxComponents.h"

namespace System {

// Describes the running system; the other constructor lets the file-based components read a tree
// elsewhere.
SystemInfo::SystemInfo()
    : SystemInfo(QStringLiteral("/"))
{
}

SystemInfo::SystemInfo(const QString& rootFolder)
{
    const SystemFiles files(rootFolder);
    m_monitor = std::make_unique<SystemInfoMonitorComponentLinux>(files);
    m_motherBoard = std::make_unique<SystemInfoMotherBoardComponentLinux>(files);
    m_os = std::make_unique<SystemInfoOsComponentLinux>(files);
    m_power = std::make_unique<SystemInfoPowerComponentLinux>(files);
    m_processor = std::make_unique<SystemInfoProcessorComponentLinux>(files);
    m_video = std::make_unique<SystemInfoVideoComponentLinux>(files);
    m_usb = std::make_unique<SystemInfoUsbComponentLinux>();
    m_runtime = std::make_unique<SystemInfoRuntimeComponentLinux>(files);
    m_network = std::make_unique<SystemInfoNetworkComponent>();
}

// Left alone, the members would go in the reverse of their declaration order. A new component
// needs its own reset here to keep the sequence.
SystemInfo::~SystemInfo()
{
    // Components go in the order they were made.
    m_monitor.reset();
    m_motherBoard.reset();
    m_os.reset();
    m_power.reset();
    m_processor.reset();
    m_video.reset();
    m_usb.reset();
    m_runtime.reset();
    m_network.reset();
}

} // namespace System
