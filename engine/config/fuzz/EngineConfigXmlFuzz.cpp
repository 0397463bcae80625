#include "ConfigFuzzEntries.h"
#include "FuzzApplication.h"

#include "config/ConfigManager.h"
#include "settings/TemporarySettingsFolders.h"

#include <QBuffer>
#include <QByteArray>

namespace qpfuzz {

namespace {

// Profiles and the built-in resources need an application object; the

QByteArray saved(Utilities::ConfigManager& manager)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    manager.saveToXml(&buffer, QString(), Utilities::ConfigManager::kAllSets);
    return xml;
}

QByteArray dumped(Utilities::ConfigManager& manager)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    Utilities::SettingsDump(1023, &manager).write(&buffer);
    return xml;
}

} // namespace

bool engineConfigXml(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    const platform::settings::TemporarySettingsFolders folders;
    QByteArray xml(reinterpret_cast<const char*>(data), static_cast<int>(size));

    // As a profiles document: all or nothing, and what it holds afterwards
    // saves to a document that reads back to itself.
    {
        Utilities::ConfigManager manager;
        const QByteArray before = saved(manager);
        QBuffer in(&xml);
        in.open(QIODevice::ReadOnly);
        QStringList names;
        const bool read = manager.readFromXml(&in, names);
        const QByteArray after = saved(manager);
        if (!read && names.isEmpty() && after != before)
            return false;
        Utilities::ConfigManager other;
        QByteArray copy = after;
        QBuffer again(&copy);
        again.open(QIODevice::ReadOnly);
        QStringList copiedNames;
        if (!other.readFromXml(&again, copiedNames) || saved(other) != after)
            return false;
    }

    // As a settings dump of the current profile: refused ones change nothing.
    Utilities::ConfigManager manager;
    const QByteArray before = dumped(manager);
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    if (!Utilities::SettingsDump(1023, &manager).read(&in) && dumped(manager) != before)
        return false;
    return true;
}

} // namespace qpfuzz
