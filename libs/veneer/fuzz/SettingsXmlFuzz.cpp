#include "FuzzApplication.h"
#include "KeptState.h"
#include "QuietMessages.h"
#include "VeneerFuzzEntries.h"

#include "keychain/InMemoryKeychain.h"
#include "keychain/Keychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/extension/ConfigVevoVu.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>
#include <optional>

namespace qpfuzz {

namespace {

using Values = std::map<QString, QString>;

Values textsOf(const pb_utilities::StagedSettings& staged)
{
    Values texts;
    for (const auto& [key, value] : staged.values)
        texts[key.first] = value.toString();
    return texts;
}

// The document an export of the staged values gives once they are stored:
// every key of the class, a staged one with its value, the others with
// their default, each under its key's own type.
template <typename Settings>
QString exportOf(const Settings& settings, const pb_utilities::StagedSettings& staged)
{
    const Values texts = textsOf(staged);
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(settings.group());
    for (const auto& [name, property] : settings.propertyMap()) {
        const auto found = texts.find(name);
        writer.writeEmptyElement(name);
        writer.writeAttribute(QStringLiteral("user"),
            found != texts.end() ? found->second : property.defaultValue().toString());
        writer.writeAttribute(
            QStringLiteral("type"), QString::fromLatin1(property.defaultValue().typeName()));
    }
    writer.writeEndElement();
    return xml;
}

template <typename Xml, typename Settings>
bool stage(const Xml& xml, const Settings& settings, pb_utilities::StagedSettings& staged)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    return settings.stageFromXml(reader, staged);
}

// Stages the document's first element, in memory through the import's own
// checking half: what it accepts exports to a document that stages to the
// same values and exports the same again.
template <typename Settings> bool stagingHolds(const QByteArray& xml, const Settings& settings)
{
    pb_utilities::StagedSettings staged;
    if (!stage(xml, settings, staged))
        return staged.values.empty();
    const QString exported = exportOf(settings, staged);
    pb_utilities::StagedSettings again;
    return stage(exported, settings, again) && exportOf(settings, again) == exported;
}

// Empty settings stores and keyring of their own (staging reads neither).
struct FreshStores {
    FreshStores() { ensureApplication(); }
    platform::settings::TemporarySettingsFolders folders;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain{keychain};
};

struct ProgramSettings {
    FreshStores stores;
    const pb_utilities::ConfigUi ui;
    const pb_utilities::ConfigGlobal global;
};

struct ExtensionSettings {
    FreshStores stores;
    const Utilities::ConfigVevoVu base{QStringLiteral("Default")};
    const Utilities::ConfigVevoVu profile{QStringLiteral("fuzz")};
};

} // namespace

bool settingsXml(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages silence;
    std::optional<ProgramSettings> local;
    const ProgramSettings& settings = keptState(local);
    const QByteArray xml
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    return stagingHolds(xml, settings.ui) && stagingHolds(xml, settings.global);
}

bool extensionSettingsXml(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages silence;
    std::optional<ExtensionSettings> local;
    const ExtensionSettings& settings = keptState(local);
    const QByteArray xml
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    return stagingHolds(xml, settings.base) && stagingHolds(xml, settings.profile);
}

} // namespace qpfuzz
