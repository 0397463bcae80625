#pragma once

#include "SettingsStore.h"
#include "veneer/ConfigBase.h"

#include <QSet>
#include <QString>

// What the settings classes of both editions do with a key, over their
// stores, group and secret keys: checked reads and writes, resets, the value
// an export shows, and the writing of staged imports.
namespace pb_utilities::detail {

class KeyAccess {
public:
    KeyAccess(SettingsStore& store, const QString& group, const QSet<QString>& secrets)
        : m_store(store)
        , m_group(group)
        , m_secrets(secrets)
    {
    }

    QString fullKey(const QString& name) const { return QStringLiteral("%1/%2").arg(m_group, name); }

    QVariant get(const ConfigKey& key, bool useDefault) const;
    void set(const ConfigKey& key, const QVariant& value, bool toProfile);
    void resetProperty(const ConfigKey& key);
    void resetGroup();
    // The "user" attribute of the key's element: empty for a secret.
    QString exportedValue(const ConfigKey& key) const;
    // Stages the element at which the reader stands; false, with the reason
    // in `error`, as stageElement says.
    bool stage(
        QXmlStreamReader& reader, const PropertyMap& keys, StagedSettings& staged, QString& error) const;
    // Throws when the staged values belong to another group, or a store or
    // the keyring cannot be written; secrets are written first, so that a
    // refusing keyring leaves the stores as they were.
    void commit(const StagedSettings& staged, bool toProfile);

private:
    bool isSecret(const QString& name) const { return m_secrets.contains(name); }

    SettingsStore& m_store;
    const QString& m_group;
    const QSet<QString>& m_secrets;
};

} // namespace pb_utilities::detail
