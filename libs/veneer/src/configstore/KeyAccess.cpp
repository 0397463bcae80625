/*
 * Sends each key either to the settings store or, if its name is among the secrets, to the
 * keyring, with a check on the way in and out. An import takes two steps: stage collects checked
 * values without writing, and commit writes them, provided that the group is the same.
 */
#include "KeyAccess.h"

#include "ConfigChecks.h"
#include "ConfigXml.h"

namespace pb_utilities::detail {

QVariant KeyAccess::get(const ConfigKey& key, bool useDefault) const
{
    const QString path = fullKey(key.first);
    const QVariant fallback = useDefault ? key.second.defaultValue() : QVariant();
    QVariant value;
    if (isSecret(key.first)) {
        // The flag tells a stored empty secret from a missing one: the first comes back as an
        // empty text, the second as the fallback.
        bool found = false;
        const QString secret = m_store.secret(path, QString(), &found);
        value = found ? QVariant(secret) : fallback;
    } else {
        value = m_store.value(path, fallback);
    }
    checkRead(key, value);
    return value;
}

void KeyAccess::set(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    // The check comes first, so a refused value changes neither store nor keyring.
    checkWrite(key, value);
    if (isSecret(key.first))
        m_store.setSecret(fullKey(key.first), value.toString(), toProfile);
    else
        m_store.setValue(fullKey(key.first), value, toProfile);
}

void KeyAccess::resetProperty(const ConfigKey& key)
{
    m_store.remove(fullKey(key.first));
    if (isSecret(key.first))
        m_store.removeSecrets({fullKey(key.first)});
}

void KeyAccess::resetGroup()
{
    if (m_group.isEmpty())
        return;
    m_store.removeGroup(m_group);
    QStringList secrets;
    for (const QString& name : m_secrets)
        secrets << fullKey(name);
    m_store.removeSecrets(secrets);
}

QString KeyAccess::exportedValue(const ConfigKey& key) const
{
    // Secrets leave the keyring for no file.
    return isSecret(key.first) ? QString() : get(key, true).toString();
}

bool KeyAccess::stage(
    QXmlStreamReader& reader, const PropertyMap& keys, StagedSettings& staged, QString& error) const
{
    staged.group = m_group;
    return stageElement(reader, m_group, keys, staged.values, error);
}

void KeyAccess::commit(const StagedSettings& staged, bool toProfile)
{
    if (m_group.isEmpty() || staged.group != m_group)
        throwAttribute(QStringLiteral("Settings of the group '%1' cannot be imported into the group '%2'.")
                           .arg(staged.group, m_group));
    // Asked before the first secret is written, so that an unwritable store does not leave half an
    // import in the keyring.
    m_store.requireGroupWritable(toProfile);
    std::vector<std::pair<QString, QVariant>> values;
    for (const auto& [key, value] : staged.values) {
        if (isSecret(key.first))
            m_store.setSecret(fullKey(key.first), value.toString(), toProfile);
        else
            values.emplace_back(fullKey(key.first), value);
    }
    // Clears the group in the base store before writing, so settings the import does not name lose
    // their base value, while unnamed secrets keep their keyring entries.
    m_store.replaceGroup(m_group, values, toProfile);
}

} // namespace pb_utilities::detail
