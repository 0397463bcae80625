#pragma once

#include "config/ConfigBase.h"
#include "config/GenericSingleton.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class QIODevice;

namespace Utilities {

class ConfigCalibrationBase;
class ConfigCore;
class ConfigDriver;
class ConfigHWSetup;
class ConfigOptModVal;
class ConfigSynthesizer;
class ConfigVis;

// The engine's owner of configuration profiles: named collections of the
// eight configuration sets, one of them current. The profile of a scanner is
// the one named after its product's key text, loaded from the built-in
// resource ":/driver_profiles/<key text>.xml" and then selected.
//
// Profiles documents (root "VelmorConfiguration") hold one "Profile" element
// per profile with its set elements. Imports are all or nothing: a document
// that breaks off or holds a value that does not convert changes no store and
// no profile. The maps are guarded, so sets may be taken from any thread; the
// shared pointers handed out stay valid when a later load replaces a set.
class ConfigManager : public QObject, public GenericSingleton<ConfigManager> {
    Q_OBJECT
public:
    using SetMap = QMap<QString, std::shared_ptr<ConfigBase>>;

    // Set-mask bits; 1023 or kAllSets select every set.
    enum : int {
        kDriverSet = 0x1,
        kCoreSet = 0x2,
        kVisualizerSet = 0x4,
        kSynthesizerSet = 0x8,
        kOpticalModuleValidatorSet = 0x40,
        kCalibrationSet = 0x80,
        kHWSetupSet = 0x100,
        kValidationSet = 0x200,
        kAllSets = int(0x80000000u),
    };

    // Starts with the profile "default", bound to the base store.
    ConfigManager();
    ~ConfigManager() override;

    // Fills the map with new sets for the profile, those of the mask.
    static void createSets(SetMap& sets, const QString& profileName, int mask);

    QString getCurrentProfile() const;
    // Selects a profile by its exact name and reads its product, vendor and
    // manufacturer; false for an unknown name.
    bool setProfile(const QString& name);
    // Creates a profile holding, in its own store, what the default profile
    // holds; false for a known name or one that cannot name a profile.
    bool addProfile(const QString& name);
    // Copies profile `from` into profile `to` through a profiles document.
    void cloneProfile(const QString& from, const QString& to);
    QStringList profileNames() const;

    int getProduct() const;
    int getVendor() const;
    int getOdm() const;
    int getScannerType() const;
    // The distinct products named by the hardware set-up of all profiles.
    QList<int> productsOfProfiles() const;

    std::shared_ptr<ConfigBase> getSet(const QString& setName) const;
    SetMap getSets() const;
    std::shared_ptr<ConfigCore> getConfigCore() const;
    std::shared_ptr<ConfigDriver> getConfigDriver() const;
    std::shared_ptr<ConfigSynthesizer> getConfigSynthesizer() const;
    std::shared_ptr<ConfigVis> getConfigVis() const;
    std::shared_ptr<ConfigOptModVal> getConfigOptModVal() const;
    std::shared_ptr<ConfigCalibrationBase> getConfigCalibration() const;
    std::shared_ptr<ConfigCalibrationBase> getConfigValidation() const;
    std::shared_ptr<ConfigHWSetup> getConfigHWSetup() const;

    // Calibration, HWSetup and Validation.
    static int hardwareSetsMask() { return kCalibrationSet | kHWSetupSet | kValidationSet; }

    // Writes the profile of that name, or every profile for an empty name,
    // with the sets of the mask. False when the file cannot be written.
    bool saveToXmlFile(const QString& fileName, const QString& profile, int mask);
    bool saveToXml(QIODevice* device, const QString& profile, int mask);

    // Reads a profiles document; names receives the profiles read, in
    // document order. A profile whose name could end up outside the settings
    // folder (see isValidProfileName) is skipped and makes the result false.
    bool loadFromXmlFile(const QString& fileName);
    bool readFromFile(const QString& fileName, QStringList& names);
    bool readFromDevice(QIODevice* device);
    bool readFromXml(QIODevice* device, QStringList& names);

private:
    void readHardwareIdentityLocked();
    std::shared_ptr<ConfigBase> setLocked(const QString& setName) const;

    mutable std::mutex m_mutex;
    QMap<QString, SetMap> m_profiles;
    QString m_currentProfile;
    int m_product;
    int m_vendor;
    int m_odm;
};

// Writes and reads the sets of the manager's current profile as one document
// (root "VelmorSettings"), the sets of the mask in the order Driver, Core,
// Visualizer, Synthesizer, OpticalModuleValidator, HWSetup, Calibration,
// Validation. Reading writes into the base store; it is all or nothing.
class SettingsDump {
public:
    // A null manager means the process's manager.
    explicit SettingsDump(int mask = 1023, ConfigManager* manager = nullptr);

    bool writeToFile(const QString& fileName);
    bool write(QIODevice* device);
    bool readFromFile(const QString& fileName);
    bool read(QIODevice* device);

private:
    ConfigManager& manager() const;

    int m_mask;
    ConfigManager* m_manager;
};

} // namespace Utilities
