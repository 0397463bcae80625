#include "sysinfo/Displays.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace platform::sysinfo {

namespace {

std::vector<DisplayInfo> qtScreens()
{
    std::vector<DisplayInfo> displays;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        DisplayInfo display;
        display.name = screen->model().isEmpty() ? screen->name() : screen->model();
        display.width = pixels.width();
        display.height = pixels.height();
        displays.push_back(display);
    }
    return displays;
}

} // namespace

QString edidProductName(const QByteArray& edid)
{
    static const char header[]
        = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    if (edid.size() < 128 || !edid.startsWith(QByteArray(header, sizeof header)))
        return QString();
    // Four 18-byte descriptors; a display descriptor of tag 0xFC holds up to
    // 13 characters of the product name, ended by a line feed.
    for (int offset = 54; offset <= 108; offset += 18) {
        const QByteArray descriptor = edid.mid(offset, 18);
        if (descriptor[0] == 0 && descriptor[1] == 0 && descriptor[2] == 0 && quint8(descriptor[3]) == 0xFC) {
            QByteArray text = descriptor.mid(5, 13);
            const int end = text.indexOf('\n');
            if (end >= 0)
                text.truncate(end);
            return QString::fromLatin1(text).trimmed();
        }
    }
    return QString();
}

std::vector<DisplayInfo> readDrmDisplays(const SystemFiles& files)
{
    static const QRegularExpression connector(QStringLiteral("^card[0-9]+-(.+)$"));
    static const QRegularExpression mode(QStringLiteral("^([0-9]{1,6})x([0-9]{1,6})"));
    std::vector<DisplayInfo> displays;
    const QString folder = QStringLiteral("sys/class/drm");
    for (const QString& entry : files.list(folder)) {
        const QRegularExpressionMatch name = connector.match(entry);
        if (!name.hasMatch())
            continue;
        const QString base = folder + QLatin1Char('/') + entry + QLatin1Char('/');
        if (files.readLine(base + QStringLiteral("status")).value_or(QString()) != QLatin1String("connected"))
            continue;
        DisplayInfo display;
        display.name = edidProductName(files.read(base + QStringLiteral("edid")).value_or(QByteArray()));
        if (display.name.isEmpty())
            display.name = name.captured(1);
        const QRegularExpressionMatch size
            = mode.match(files.readLine(base + QStringLiteral("modes")).value_or(QString()));
        if (size.hasMatch()) {
            display.width = size.captured(1).toInt();
            display.height = size.captured(2).toInt();
        }
        displays.push_back(display);
    }
    return displays;
}

std::vector<DisplayInfo> readDisplays(const SystemFiles& files)
{
    if (files.isLiveSystem() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return qtScreens();
    return readDrmDisplays(files);
}

} // namespace platform::sysinfo
