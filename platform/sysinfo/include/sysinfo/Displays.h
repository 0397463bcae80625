#pragma once

#include "sysinfo/SystemFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform::sysinfo {

// One display that shows the desktop now.
struct DisplayInfo {
    QString name; // the monitor's product name, else the connector's name
    int width = 0; // pixels
    int height = 0; // pixels
};

// The displays of the running machine: Qt's screens when the process has a
// GUI application object and the files are the live system's, else the
// connected outputs of the kernel's display drivers.
std::vector<DisplayInfo> readDisplays(const SystemFiles& files);

// Connected outputs under /sys/class/drm, in connector order; the size is the
// output's preferred (first) mode.
std::vector<DisplayInfo> readDrmDisplays(const SystemFiles& files);

// The product name of an EDID block; empty when the block has none or is not
// an EDID block.
QString edidProductName(const QByteArray& edid);

} // namespace platform::sysinfo
