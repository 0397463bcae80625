#include "SettingsFuzzEntries.h"

#include "TypedFormat.h"

#include <QBuffer>
#include <QByteArray>

namespace qpfuzz {

namespace {

bool readFrom(const QByteArray& bytes, QSettings::SettingsMap& values)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    return device.open(QIODevice::ReadOnly) && platform::settings::detail::readTypedStore(device, values);
}

bool writeTo(QByteArray& bytes, const QSettings::SettingsMap& values)
{
    QBuffer device(&bytes);
    return device.open(QIODevice::WriteOnly) && platform::settings::detail::writeTypedStore(device, values);
}

} // namespace

// In memory, through the format's own read and write functions (that a
// damaged file is never written back is the store's part, tested there).
bool typedSettingsFile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QSettings::SettingsMap values;
    if (!readFrom(input, values))
        return true;
    // What is read writes out to bytes that read back to the same keys and
    // write out the same again.
    QByteArray once;
    if (!writeTo(once, values))
        return false;
    QSettings::SettingsMap again;
    if (!readFrom(once, again) || again.keys() != values.keys())
        return false;
    QByteArray twice;
    return writeTo(twice, again) && twice == once;
}

} // namespace qpfuzz
