#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace pb_utilities::detail {

// The names under which one edition of the settings keeps its stores: the
// program's ("Quillpad") or the extensions' ("Pebble Cord").
struct SettingsEdition {
    QString organisation;
    // The product name, spaces kept: the folder of the brand defaults and
    // the start of profile store names.
    QString product;

    // The store of the edition's settings: the product without spaces,
    // then ".Settings".
    QString storeApplication() const;
    QString profileApplication(const QString& profile) const;
};

const SettingsEdition& programEdition();
const SettingsEdition& extensionEdition();

// The empty name and "default" in any case: no store of its own.
bool isDefaultProfile(const QString& profile);
// Letters, digits, "_", "-" and "." (not first), at most 64 characters: a
// name that cannot lead a store file elsewhere.
bool isValidProfileName(const QString& profile);

// The stores behind one settings object: the base store (the user's or the
// machine's) and, for a named profile, the profile's own user store. Reads
// look in the base store first, then in the profile store. Values are
// written to the file at once; a store that cannot be written throws.
//
// Secret keys live in the process keychain, under a service named after
// their store; a clear-text copy found in a store (left by an earlier
// version) moves into the keychain when it is read.
class SettingsStore {
public:
    // Throws when the profile name cannot name a store.
    SettingsStore(const SettingsEdition& edition, bool global, const QString& profile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString fileName() const { return m_base->fileName(); }
    bool hasOwnProfileStore() const { return m_ownProfile != nullptr; }

    // Base store, else profile store, else the fallback.
    QVariant value(const QString& fullKey, const QVariant& fallback) const;
    void setValue(const QString& fullKey, const QVariant& value, bool toProfile);
    // Removes from the base store only.
    void remove(const QString& fullKey);
    void removeGroup(const QString& group);

    // Throws unless the base store and the target store can be written.
    void requireGroupWritable(bool toProfile) const;
    // Replaces the group of the base store with the values (written to the
    // profile store or the base store) in one write per store.
    void replaceGroup(
        const QString& group, const std::vector<std::pair<QString, QVariant>>& values, bool toProfile);

    // The secret, else the fallback. A keyring that cannot be read is
    // logged and reads as the fallback.
    QString secret(const QString& fullKey, const QString& fallback, bool* found = nullptr) const;
    // An empty secret removes the item. Throws when the keyring refuses.
    void setSecret(const QString& fullKey, const QString& secret, bool toProfile);
    // From the base store's service only; throws when the keyring refuses.
    void removeSecrets(const QStringList& fullKeys);

private:
    QSettings& target(bool toProfile) const { return toProfile && m_ownProfile ? *m_ownProfile : *m_base; }
    QString serviceOf(const QSettings& store) const;
    void moveClearTextSecret(QSettings& store, const QString& fullKey, const QString& secret) const;
    // Opens the stores again after a failed write, so that reads follow the
    // files rather than the values that never reached them.
    void reopen() const;

    SettingsEdition m_edition;
    bool m_global;
    QString m_profile;
    mutable std::unique_ptr<QSettings> m_base;
    mutable std::unique_ptr<QSettings> m_ownProfile;
};

} // namespace pb_utilities::detail
