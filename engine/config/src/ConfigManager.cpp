/*
 * Keeps the settings sets of all profiles by name, tracks the current profile and moves settings
 * to and from XML. ConfigManager creates the sets from a table, hands them out as shared pointers
 * and imports documents with one element per profile; an import is read and checked in full before
 * the first write. SettingsDump handles the current profile alone, in a flat document, and reads
 * it back into the base store. m_mutex guards the profile map, the current name and the cached
 * hardware numbers, and is not held during XML work and store commits.
 */
#include "config/ConfigManager.h"

#include "ConfigLog.h"
#include "SetTable.h"
#include "config/ConfigCalibrationBase.h"
#include "config/ConfigCore.h"
#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigOptModVal.h"
#include "config/ConfigSynthesizer.h"
#include "config/ConfigVis.h"
#include "config/Enums.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

// The product profiles are compiled into this static library; Qt registers
// such resources only when asked to, outside any namespace.
static void initDriverProfileResources()
{
    Q_INIT_RESOURCE(driver_profiles);
}

namespace Utilities {

namespace {

constexpr int kUndefined = 65535;
const QString kDefaultProfile = QStringLiteral("default");
const QString kProfileElement = QStringLiteral("Profile");

// A mask that shares a bit with kAllSets selects every set, whatever the set's own bit is.
bool selects(int mask, int bit)
{
    return (mask & bit) != 0 || (mask & ConfigManager::kAllSets) != 0;
}

// A profile of an imported document, read and checked but not yet in the
// manager: its new sets and the set elements to write into them.
struct StagedProfile {
    QString name;
    ConfigManager::SetMap sets;
    std::vector<StagedSetValues> elements;
};

} // namespace

ConfigManager::ConfigManager()
    : m_currentProfile(kDefaultProfile)
    , m_product(kUndefined)
    , m_vendor(kUndefined)
    , m_odm(kUndefined)
{
    static std::once_flag resources;
    std::call_once(resources, &initDriverProfileResources);
    // The empty name makes each set use the base store only, while the map files it under
    // "default".
    createSets(m_profiles[kDefaultProfile], QString(), kAllSets);
    std::lock_guard<std::mutex> lock(m_mutex);
    readHardwareIdentityLocked();
}

ConfigManager::~ConfigManager() = default;

void ConfigManager::createSets(SetMap& sets, const QString& profileName, int mask)
{
    for (const SetInfo* info = creationOrderBegin(); info != creationOrderEnd(); ++info) {
        if (selects(mask, info->bit))
            sets[QString::fromLatin1(info->name)] = info->create(profileName);
    }
}

QString ConfigManager::getCurrentProfile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentProfile;
}

// An unknown name changes nothing. The hardware numbers are read again under the same lock, so no
// getter can run between the switch and the new numbers.
bool ConfigManager::setProfile(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_profiles.contains(name))
        return false;
    m_currentProfile = name;
    readHardwareIdentityLocked();
    return true;
}

// Needs m_mutex held by the caller. The numbers are copies taken at construction and in
// setProfile, so a later change of the HWSetup texts shows only after the next setProfile. A text
// that is no key gives 65535; without the set the old numbers stay.
void ConfigManager::readHardwareIdentityLocked()
{
    const auto hardware = std::dynamic_pointer_cast<ConfigHWSetup>(setLocked(QStringLiteral("HWSetup")));
    if (!hardware)
        return;
    m_product = Enums::productFromString(hardware->productString());
    m_vendor = Enums::vendorFromString(hardware->vendorString());
    m_odm = Enums::odmFromString(hardware->odmString());
}

bool ConfigManager::addProfile(const QString& name)
{
    if (!isValidProfileName(name))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_profiles.contains(name))
            return false;
    }
    // The sets are made without the lock because that opens settings stores; another thread may
    // add the name meanwhile, hence the second check.
    SetMap sets;
    createSets(sets, name, kAllSets);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_profiles.contains(name))
            return false;
        m_profiles.insert(name, sets);
    }
    // Runs after the lock is released, since cloneProfile locks the non-recursive m_mutex itself.
    // Its import replaces the sets inserted above with new ones.
    cloneProfile(kDefaultProfile, name);
    return true;
}

// Works as an export followed by an import in memory: the sets of from are written under the name
// to, and readFromXml files them as that profile. An unknown from does nothing, and readFromXml
// skips a to that is no valid name.
void ConfigManager::cloneProfile(const QString& from, const QString& to)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_profiles.contains(from))
            return;
    }
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::ReadWrite | QIODevice::Truncate);
    {
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("VelmorConfiguration"));
        writer.writeStartElement(kProfileElement);
        writer.writeAttribute(QStringLiteral("name"), to);
        SetMap sets;
        createSets(sets, from, kAllSets);
        for (const auto& set : sets)
            set->writeToXmlFile(writer);
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    // Writing left the position at the end; without the seek the reader would find no element.
    buffer.seek(0);
    QStringList names;
    readFromXml(&buffer, names);
}

QStringList ConfigManager::profileNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_profiles.keys();
}

int ConfigManager::getProduct() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_product;
}

int ConfigManager::getVendor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vendor;
}

int ConfigManager::getOdm() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_odm;
}

int ConfigManager::getScannerType() const
{
    return Enums::scannerTypeOfProduct(getProduct());
}

QList<int> ConfigManager::productsOfProfiles() const
{
    // The sets are collected under the lock and read after it, so store access does not hold up
    // other callers; the shared pointers keep them alive. Products 3, 65535 and 3 give a list with
    // a single 3.
    QList<std::shared_ptr<ConfigHWSetup>> hardwareSets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const SetMap& sets : m_profiles)
            hardwareSets.append(
                std::dynamic_pointer_cast<ConfigHWSetup>(sets.value(QStringLiteral("HWSetup"))));
    }
    QList<int> products;
    for (const auto& hardware : hardwareSets) {
        if (!hardware)
            continue;
        const int product = Enums::productFromString(hardware->productString());
        if (product != kUndefined && !products.contains(product))
            products.append(product);
    }
    return products;
}

// For callers that hold m_mutex; a missing profile or set gives a null pointer.
std::shared_ptr<ConfigBase> ConfigManager::setLocked(const QString& setName) const
{
    const auto profile = m_profiles.constFind(m_currentProfile);
    return profile == m_profiles.cend() ? nullptr : profile->value(setName);
}

std::shared_ptr<ConfigBase> ConfigManager::getSet(const QString& setName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return setLocked(setName);
}

ConfigManager::SetMap ConfigManager::getSets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_profiles.value(m_currentProfile);
}

// Like the typed getters below, gives null when the current profile lacks the set or the set has
// another type. The pointer stays with its profile when setProfile is called later, so it has to
// be fetched again after a switch.
std::shared_ptr<ConfigCore> ConfigManager::getConfigCore() const
{
    return std::dynamic_pointer_cast<ConfigCore>(getSet(QStringLiteral("Core")));
}

std::shared_ptr<ConfigDriver> ConfigManager::getConfigDriver() const
{
    return std::dynamic_pointer_cast<ConfigDriver>(getSet(QStringLiteral("Driver")));
}

std::shared_ptr<ConfigSynthesizer> ConfigManager::getConfigSynthesizer() const
{
    return std::dynamic_pointer_cast<ConfigSynthesizer>(getSet(QStringLiteral("Synthesizer")));
}

std::shared_ptr<ConfigVis> ConfigManager::getConfigVis() const
{
    return std::dynamic_pointer_cast<ConfigVis>(getSet(QStringLiteral("Visualizer")));
}

std::shared_ptr<ConfigOptModVal> ConfigManager::getConfigOptModVal() const
{
    return std::dynamic_pointer_cast<ConfigOptModVal>(getSet(QStringLiteral("OpticalModuleValidator")));
}

// Calibration and validation are returned as one class, so only the set name tells them apart.
std::shared_ptr<ConfigCalibrationBase> ConfigManager::getConfigCalibration() const
{
    return std::dynamic_pointer_cast<ConfigCalibrationBase>(getSet(QStringLiteral("Calibration")));
}

std::shared_ptr<ConfigCalibrationBase> ConfigManager::getConfigValidation() const
{
    return std::dynamic_pointer_cast<ConfigCalibrationBase>(getSet(QStringLiteral("Validation")));
}

std::shared_ptr<ConfigHWSetup> ConfigManager::getConfigHWSetup() const
{
    return std::dynamic_pointer_cast<ConfigHWSetup>(getSet(QStringLiteral("HWSetup")));
}

// QSaveFile writes to a temporary file and replaces the old one in commit, which fails after a
// write error. A failed export, or one ended by an exception, leaves the old file as it was.
bool ConfigManager::saveToXmlFile(const QString& fileName, const QString& profile, int mask)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    saveToXml(&file, profile, mask);
    return file.commit();
}

// An empty profile name exports all profiles; an unknown one gives a document with an empty root
// element. Fresh sets are opened for each exported name, so the values come from the stores.
bool ConfigManager::saveToXml(QIODevice* device, const QString& profile, int mask)
{
    const QStringList names = profileNames();
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("VelmorConfiguration"));
    for (const QString& name : names) {
        if (!profile.isEmpty() && name != profile)
            continue;
        writer.writeStartElement(kProfileElement);
        writer.writeAttribute(QStringLiteral("name"), name);
        SetMap sets;
        createSets(sets, name, mask);
        for (const auto& set : sets)
            set->writeToXmlFile(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}

bool ConfigManager::loadFromXmlFile(const QString& fileName)
{
    QStringList names;
    return readFromFile(fileName, names);
}

bool ConfigManager::readFromFile(const QString& fileName, QStringList& names)
{
    names.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return readFromXml(&file, names);
}

bool ConfigManager::readFromDevice(QIODevice* device)
{
    QStringList names;
    return readFromXml(device, names);
}

// A broken document or a value that does not fit returns false with nothing written. False can
// also mean that profiles with invalid names were skipped while the others, listed in names, were
// imported. The name of the root element is not checked.
bool ConfigManager::readFromXml(QIODevice* device, QStringList& names)
{
    names.clear();
    QXmlStreamReader reader(device);
    if (!reader.readNextStartElement())
        return false;

    // Read and check the whole document before anything is written.
    std::vector<StagedProfile> staged;
    bool namesAccepted = true;
    while (reader.readNextStartElement()) {
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (reader.name() != kProfileElement || name.isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
        if (!isValidProfileName(name)) {
            configLogWarning(
                "Profile '%s' skipped: a profile name may hold letters, digits, '_', '-' and '.'.",
                qPrintable(name));
            namesAccepted = false;
            reader.skipCurrentElement();
            continue;
        }
        StagedProfile profile{name, {}, {}};
        createSets(profile.sets, name, kAllSets);
        while (reader.readNextStartElement()) {
            const auto set = profile.sets.constFind(reader.name().toString());
            if (set == profile.sets.cend()) {
                reader.skipCurrentElement();
                continue;
            }
            StagedSetValues values;
            // Passing true directs the values to the profile's own store. One refused set ends the
            // whole import, at a point where nothing is committed yet.
            if (!(*set)->stageFromXml(reader, true, values))
                return false;
            profile.elements.push_back(std::move(values));
        }
        staged.push_back(std::move(profile));
    }
    // readNextStartElement returns false both at the end of an element and on a parse error, so
    // only this test tells a complete document from a cut one.
    if (reader.hasError()) {
        configLogWarning("Profiles document not read: %s (line %lld).", qPrintable(reader.errorString()),
            static_cast<long long>(reader.lineNumber()));
        return false;
    }

    for (StagedProfile& profile : staged) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // New set objects replace those of an existing profile; pointers handed out earlier
            // keep the old objects.
            m_profiles[profile.name] = profile.sets;
        }
        // The group doubles as the key into sets, so a set's name in the table must equal the text
        // given to setGroup; stageFromXml refuses a mismatch.
        for (const StagedSetValues& values : profile.elements)
            profile.sets.value(values.group)->commitStaged(values);
        names.append(profile.name);
    }
    return namesAccepted;
}

SettingsDump::SettingsDump(int mask, ConfigManager* manager)
    : m_mask(mask)
    , m_manager(manager)
{
}

// The shared instance is looked up at each use, so making a SettingsDump does not yet create the
// manager.
ConfigManager& SettingsDump::manager() const
{
    return m_manager ? *m_manager : *ConfigManager::instance();
}

bool SettingsDump::writeToFile(const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    write(&file);
    return file.commit();
}

bool SettingsDump::write(QIODevice* device)
{
    const QString profile = manager().getCurrentProfile();
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("VelmorSettings"));
    for (const SetInfo* info = dumpOrderBegin(); info != dumpOrderEnd(); ++info) {
        if ((m_mask & info->bit) != 0)
            info->create(profile)->writeToXmlFile(writer);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}

bool SettingsDump::readFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return read(&file);
}

bool SettingsDump::read(QIODevice* device)
{
    QXmlStreamReader reader(device);
    if (!reader.readNextStartElement())
        return false;
    const QString profile = manager().getCurrentProfile();
    ConfigManager::SetMap sets;
    for (const SetInfo* info = dumpOrderBegin(); info != dumpOrderEnd(); ++info) {
        if ((m_mask & info->bit) != 0)
            sets.insert(QString::fromLatin1(info->name), info->create(profile));
    }
    std::vector<StagedSetValues> staged;
    while (reader.readNextStartElement()) {
        const auto set = sets.constFind(reader.name().toString());
        if (set == sets.cend()) {
            reader.skipCurrentElement();
            continue;
        }
        StagedSetValues values;
        // Passing false directs the values to the base store, where get prefers them to the
        // current profile's own values.
        if (!(*set)->stageFromXml(reader, false, values))
            return false;
        staged.push_back(std::move(values));
    }
    if (reader.hasError()) {
        configLogWarning("Settings dump not read: %s (line %lld).", qPrintable(reader.errorString()),
            static_cast<long long>(reader.lineNumber()));
        return false;
    }
    // Reached only when the whole document was read and every selected set in it fitted, so a
    // refused dump leaves the stores unchanged.
    for (const StagedSetValues& values : staged)
        sets.value(values.group)->commitStaged(values);
    return true;
}

} // namespace Utilities
