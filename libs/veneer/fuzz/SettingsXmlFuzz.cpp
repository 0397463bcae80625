#include "FuzzApplication.h"
#include "VeneerFuzzEntries.h"

#include "keychain/InMemoryKeychain.h"
#include "keychain/Keychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/Exceptions.h"
#include "veneer/extension/ConfigVevoVu.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <exception>

namespace qpfuzz {

namespace {

template <typename Settings> QString exported(Settings& settings)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    settings.writeToXmlFile(writer);
    return xml;
}

// Imports the document's first element into fresh stores: a refused import
// changes nothing, and an accepted one exports what imports to itself.
template <typename Settings, typename Import>
bool importHolds(const QByteArray& xml, Settings& settings, Import import)
{
    const QString before = exported(settings);
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    bool accepted = false;
    try {
        accepted = import(reader);
    } catch (const pb_utilities::Exceptions::BaseException&) {
        accepted = false;
    }
    const QString after = exported(settings);
    if (!accepted)
        return after == before;
    QXmlStreamReader again(after);
    again.readNextStartElement();
    return import(again) && exported(settings) == after;
}

// Empty settings stores and keyring of their own for one input.
struct FreshStores {
    FreshStores() { ensureApplication(); }
    platform::settings::TemporarySettingsFolders folders;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain{keychain};
};

} // namespace

bool settingsXml(const std::uint8_t* data, std::size_t size)
{
    const FreshStores stores;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<int>(size));

    pb_utilities::ConfigUi ui;
    pb_utilities::ConfigGlobal global;
    return importHolds(xml, ui, [&](QXmlStreamReader& reader) { return ui.readFromXmlFile(reader); })
        && importHolds(xml, global, [&](QXmlStreamReader& reader) { return global.readFromXmlFile(reader); });
}

bool extensionSettingsXml(const std::uint8_t* data, std::size_t size)
{
    const FreshStores stores;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<int>(size));

    Utilities::ConfigVevoVu base(QStringLiteral("Default"));
    Utilities::ConfigVevoVu profile(QStringLiteral("fuzz"));
    return importHolds(xml, base, [&](QXmlStreamReader& reader) { return base.readFromXmlFile(reader); })
        && importHolds(
            xml, profile, [&](QXmlStreamReader& reader) { return profile.readFromXml(reader, true); });
}

} // namespace qpfuzz
