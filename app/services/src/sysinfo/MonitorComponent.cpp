/*
 * Answers by index from three parallel lists that queryDisplays fills. The getters share entry(),
 * which runs the query itself while the list is empty. Once displays are known they are served as
 * they were, so a display added later shows up only after queryDisplays is called again.
 */
#include "LinuxComponents.h"

#include "sysinfo/Displays.h"

namespace System {

std::uint32_t SystemInfoMonitorComponentLinux::queryDisplays()
{
    m_names.clear();
    m_heights.clear();
    m_widths.clear();
    for (const platform::sysinfo::DisplayInfo& display : platform::sysinfo::readDisplays(m_files)) {
        m_names.append(display.name);
        m_heights.append(QString::number(display.height));
        m_widths.append(QString::number(display.width));
    }
    return std::uint32_t(m_names.size());
}

// list has to be one of the member lists, passed by reference: queryDisplays refills it in place,
// and the range test then sees the new size.
QString SystemInfoMonitorComponentLinux::entry(const QStringList& list, int index)
{
    // With no display known the next query looks again: one may have been
    // connected since.
    if (list.isEmpty())
        queryDisplays();
    if (index < 0 || index >= list.size())
        return notAvailableText();
    return list.at(index);
}

QString SystemInfoMonitorComponentLinux::displayName(int index)
{
    return entry(m_names, index);
}

QString SystemInfoMonitorComponentLinux::displayHeight(int index)
{
    return entry(m_heights, index);
}

QString SystemInfoMonitorComponentLinux::displayWidth(int index)
{
    return entry(m_widths, index);
}

} // namespace System
