#pragma once

#include "services/settings/ConfigSets.h"

#include "logbook/GenericLazySingleton.h"
#include "veneer/ConfigBase.h"
#include "veneer/ConfigUi.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QIODevice;
class QXmlStreamReader;

namespace pb_utilities {

// The process-wide holder of the named settings sets "Core", "Driver", "Ui"
// and "Vis", with their export to one XML file and the import of a file of
// named profiles. The sets hold no values: every read goes to the settings
// store, so a set handed out earlier reads current values even after an
// import replaced it here.
//
//     const int cap = ConfigManager::instance()->getConfigVis()->maxScanSizeInMB();
//
// Lookups may come from any thread while no import runs.
class ConfigManager : public QObject, public GenericLazySingleton<ConfigManager> {
public:
    // Set selection for createSets.
    enum ESet : unsigned int {
        ESet_Driver = 1,
        ESet_Core = 2,
        ESet_Vis = 4,
        ESet_Ui = 16,
        ESet_All = 0x80000000u,
    };

    // Shows a warning to the user: title, then text.
    using WarningHandler = std::function<void(const QString&, const QString&)>;

    ~ConfigManager() override;

    // Creates the selected sets anew, replacing those held before.
    void createSets(unsigned int which);

    // Empty when the set is absent.
    std::shared_ptr<ConfigCore> getConfigCore() const;
    std::shared_ptr<ConfigDriver> getConfigDriver() const;
    std::shared_ptr<ConfigUi> getConfigUi() const;
    std::shared_ptr<ConfigVis> getConfigVis() const;

    // Writes every set, in name order, under the root element. False, after
    // a warning, when the file cannot be opened; false when writing fails.
    bool saveToXmlFile(const QString& path);
    bool writeToXml(QIODevice* device);

    // Reads each "Profile" element of the root into fresh sets, in document
    // order, and lists the profiles' names. Elements that are no named
    // profile, and set elements that name no set, are skipped with a warning.
    // False when the file cannot be read, is no well-formed XML, or a set
    // refuses its element.
    bool loadFromXmlFile(const QString& path);
    bool loadFromXmlFile(const QString& path, QStringList& profiles);
    bool readFromXml(QIODevice* device);
    bool readFromXml(QIODevice* device, QStringList& profiles);

    // The default shows a warning message box when the program has a
    // widget application, else logs the warning.
    void setWarningHandler(WarningHandler handler);

private:
    friend class GenericLazySingleton<ConfigManager>;
    ConfigManager();

    template <class T> std::shared_ptr<T> getSet(const QString& name) const;
    void warnAt(const QXmlStreamReader& reader);

    std::map<QString, std::shared_ptr<ConfigBase>> m_sets;
    WarningHandler m_warn;
};

} // namespace pb_utilities
