#include "services/settings/ConfigManager.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

namespace pb_utilities {

namespace {

void defaultWarning(const QString& title, const QString& text)
{
    // A message box needs a widget application; without one (tools, tests)
    // the warning goes to the log rather than crashing the process.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QMessageBox::warning(nullptr, title, text, QMessageBox::Close);
    else
        qWarning() << title << text;
}

} // namespace

ConfigManager::ConfigManager()
    : m_warn(defaultWarning)
{
    createSets(ESet_All);
}

ConfigManager::~ConfigManager() = default;

void ConfigManager::createSets(unsigned int which)
{
    const auto selected = [which](ESet set) { return (which & ESet_All) != 0 || (which & set) != 0; };
    if (selected(ESet_Core))
        m_sets[QStringLiteral("Core")] = std::make_shared<ConfigCore>();
    if (selected(ESet_Ui))
        m_sets[QStringLiteral("Ui")] = std::make_shared<ConfigUi>();
    if (selected(ESet_Driver))
        m_sets[QStringLiteral("Driver")] = std::make_shared<ConfigDriver>();
    if (selected(ESet_Vis))
        m_sets[QStringLiteral("Vis")] = std::make_shared<ConfigVis>();
}

template <class T> std::shared_ptr<T> ConfigManager::getSet(const QString& name) const
{
    // A lookup never inserts, so concurrent lookups stay reads.
    const auto found = m_sets.find(name);
    return found == m_sets.end() ? std::shared_ptr<T>() : std::dynamic_pointer_cast<T>(found->second);
}

std::shared_ptr<ConfigCore> ConfigManager::getConfigCore() const
{
    return getSet<ConfigCore>(QStringLiteral("Core"));
}

std::shared_ptr<ConfigDriver> ConfigManager::getConfigDriver() const
{
    return getSet<ConfigDriver>(QStringLiteral("Driver"));
}

std::shared_ptr<ConfigUi> ConfigManager::getConfigUi() const
{
    return getSet<ConfigUi>(QStringLiteral("Ui"));
}

std::shared_ptr<ConfigVis> ConfigManager::getConfigVis() const
{
    return getSet<ConfigVis>(QStringLiteral("Vis"));
}

bool ConfigManager::saveToXmlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        m_warn(QStringLiteral("ConfigXmlWriter"),
            QStringLiteral("Cannot write file %1:\n%2.").arg(path, file.errorString()));
        return false;
    }
    const bool written = writeToXml(&file);
    const bool flushed = file.flush();
    file.close();
    return written && flushed;
}

bool ConfigManager::writeToXml(QIODevice* device)
{
    if (device == nullptr)
        return false;
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("VelmorQuillpadConfiguration"));
    for (const auto& entry : m_sets) {
        if (entry.second)
            entry.second->writeToXmlFile(writer);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}

bool ConfigManager::loadFromXmlFile(const QString& path)
{
    QStringList profiles;
    return loadFromXmlFile(path, profiles);
}

bool ConfigManager::loadFromXmlFile(const QString& path, QStringList& profiles)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool result = readFromXml(&file, profiles);
    file.close();
    return result;
}

bool ConfigManager::readFromXml(QIODevice* device)
{
    QStringList profiles;
    return readFromXml(device, profiles);
}

bool ConfigManager::readFromXml(QIODevice* device, QStringList& profiles)
{
    profiles.clear();
    if (device == nullptr)
        return false;
    QXmlStreamReader reader(device);
    if (!reader.readNextStartElement())
        return false;

    while (reader.readNextStartElement()) {
        const QString name = reader.attributes().value(QStringLiteral("name")).toString();
        if (reader.name() != QLatin1String("Profile") || name.isEmpty()) {
            warnAt(reader);
            reader.skipCurrentElement();
            continue;
        }
        createSets(ESet_All);
        bool setsRead = true;
        while (setsRead && reader.readNextStartElement()) {
            const auto found = m_sets.find(reader.name().toString());
            if (found == m_sets.end() || !found->second) {
                warnAt(reader);
                reader.skipCurrentElement();
                continue;
            }
            setsRead = found->second->readFromXml(reader);
        }
        profiles.append(name);
        if (!setsRead)
            return false;
    }
    // A document that breaks off or is malformed is no successful import.
    return !reader.hasError();
}

void ConfigManager::setWarningHandler(WarningHandler handler)
{
    m_warn = handler ? std::move(handler) : WarningHandler(defaultWarning);
}

void ConfigManager::warnAt(const QXmlStreamReader& reader)
{
    m_warn(QStringLiteral("readFromXml"),
        QStringLiteral("error in line %1, column %2").arg(reader.lineNumber()).arg(reader.columnNumber()));
}

} // namespace pb_utilities
