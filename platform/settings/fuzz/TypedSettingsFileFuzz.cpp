#include "ScratchFolder.h"
#include "SettingsFuzzEntries.h"

#include "settings/TypedSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <map>

namespace qpfuzz {

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the values to a fresh store file and returns what the file holds.
QByteArray written(const QString& path, const std::map<QString, QVariant>& values)
{
    QFile::remove(path);
    {
        const auto store = platform::settings::openFile(path);
        for (const auto& [key, value] : values)
            store->setValue(key, value);
        platform::settings::commit(*store);
    }
    return contents(path);
}

std::map<QString, QVariant> valuesOf(QSettings& store)
{
    std::map<QString, QVariant> values;
    for (const QString& key : store.allKeys())
        values[key] = store.value(key);
    return values;
}

} // namespace

bool typedSettingsFile(const std::uint8_t* data, std::size_t size)
{
    const QString path = QString::fromStdString(writeScratchFile("store.tconf", data, size));
    std::map<QString, QVariant> values;
    bool readable = false;
    {
        const auto store = platform::settings::openFile(path);
        if (store->status() != QSettings::NoError) {
            // A store that does not parse is never written over, not even
            // when it is closed.
            store->setValue(QStringLiteral("added"), 1);
            store->sync();
        } else {
            readable = true;
            values = valuesOf(*store);
        }
    }
    if (!readable)
        return contents(path)
            == QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));

    // What is read writes out to a file that reads back to the same file.
    const QString first = QString::fromStdString(scratchFolder() + "/first.tconf");
    const QString second = QString::fromStdString(scratchFolder() + "/second.tconf");
    const QByteArray once = written(first, values);
    const auto reread = platform::settings::openFile(first);
    if (reread->status() != QSettings::NoError)
        return false;
    const std::map<QString, QVariant> again = valuesOf(*reread);
    if (again.size() != values.size())
        return false;
    return written(second, again) == once;
}

} // namespace qpfuzz
