#include "sysinfo/GraphicsAdapters.h"

#include <QRegularExpression>

#include <GL/gl.h>

#include <algorithm>

namespace platform::sysinfo {

namespace {

// "0000:00:02.0" -> bus 0; nothing when the device is not on PCI.
std::optional<int> pciBus(const QString& uevent)
{
    static const QRegularExpression slot(
        QStringLiteral("^PCI_SLOT_NAME=[0-9a-fA-F]+:([0-9a-fA-F]+):"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = slot.match(uevent);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int bus = match.captured(1).toInt(&ok, 16);
    return ok ? std::optional<int>(bus) : std::nullopt;
}

QString hexId(const std::optional<QString>& text)
{
    return text ? text->toLower().remove(QStringLiteral("0x")) : QString();
}

} // namespace

std::vector<GraphicsAdapter> readGraphicsAdapters(const SystemFiles& files)
{
    static const QRegularExpression card(QStringLiteral("^card[0-9]+$"));
    std::vector<GraphicsAdapter> adapters;
    const QString folder = QStringLiteral("sys/class/drm");
    for (const QString& entry : files.list(folder)) {
        if (!card.match(entry).hasMatch())
            continue;
        const QString device = folder + QLatin1Char('/') + entry + QStringLiteral("/device/");
        GraphicsAdapter adapter;
        adapter.driver = files.linkTargetName(device + QStringLiteral("driver"));
        const QString uevent
            = QString::fromUtf8(files.read(device + QStringLiteral("uevent")).value_or(QByteArray()));
        if (adapter.driver.isEmpty()) {
            static const QRegularExpression driverLine(
                QStringLiteral("^DRIVER=(\\S+)"), QRegularExpression::MultilineOption);
            adapter.driver = driverLine.match(uevent).captured(1);
        }
        const QString vendor = hexId(files.readLine(device + QStringLiteral("vendor")));
        const QString product = hexId(files.readLine(device + QStringLiteral("device")));
        adapter.model = vendor.isEmpty() ? adapter.driver : vendor + QLatin1Char(':') + product;
        if (!vendor.isEmpty() && !adapter.driver.isEmpty())
            adapter.model += QStringLiteral(" (") + adapter.driver + QLatin1Char(')');
        if (const std::optional<int> bus = pciBus(uevent))
            adapter.bus = *bus == 0 ? EAdapterBus_BuiltIn : EAdapterBus_Expansion;
        bool ok = false;
        const qulonglong vram = files.readLine(device + QStringLiteral("mem_info_vram_total"))
                                    .value_or(QString())
                                    .toULongLong(&ok);
        adapter.vram = ok ? vram : 0;
        const qulonglong used = files.readLine(device + QStringLiteral("mem_info_vram_used"))
                                    .value_or(QString())
                                    .toULongLong(&ok);
        if (ok)
            adapter.vramUsed = used;
        adapter.primary
            = files.readLine(device + QStringLiteral("boot_vga")).value_or(QString()) == QLatin1String("1");
        adapters.push_back(adapter);
    }
    std::stable_partition(
        adapters.begin(), adapters.end(), [](const GraphicsAdapter& a) { return a.primary; });
    return adapters;
}

QString currentGlRenderer()
{
    // Without a current context the dispatch library answers null.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? QString::fromUtf8(renderer) : QString();
}

} // namespace platform::sysinfo
