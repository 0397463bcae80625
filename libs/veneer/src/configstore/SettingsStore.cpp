/*
 * Keeps the settings of an edition in a base store and, when a profile is named, in a second store
 * of that profile, with secrets in the keyring under a service name derived from each store. Reads
 * ask the base store first and the profile second; writes go to the store that target picks, while
 * remove, removeGroup and removeSecrets act on the base store alone. A write checks that the store
 * is writable, changes it and commits; a failed commit reopens the stores and throws. Reading a
 * secret can write too, since a clear-text copy is moved into the keyring.
 */
#include "SettingsStore.h"

#include "ConfigChecks.h"
#include "keychain/Keychain.h"
#include "logbook/Definitions.h"
#include "settings/StoreNames.h"
#include "settings/TypedSettings.h"

#include <QDebug>

namespace pb_utilities::detail {

namespace {

std::unique_ptr<QSettings> openUserStore(const QString& organisation, const QString& application)
{
    return platform::settings::openStore(QSettings::UserScope, organisation, application);
}

[[noreturn]] void throwUnwritable(const QString& fileName, const QString& what)
{
    throwAttribute(QStringLiteral("Cannot write %1 into the settings store %2.").arg(what, fileName));
}

void requireWritable(const QSettings& store, const QString& what)
{
    if (!platform::settings::canWrite(store))
        throwUnwritable(store.fileName(), what);
}

} // namespace

QString SettingsEdition::storeApplication() const
{
    // Blanks go from this name but not from a profile's: the product "Pebble Cord" gives
    // "PebbleCord.Settings", yet "Pebble Cord.Profiles.work" for the profile "work".
    return QString(product).remove(QLatin1Char(' ')) + QStringLiteral(".Settings");
}

QString SettingsEdition::profileApplication(const QString& profile) const
{
    return product + QStringLiteral(".Profiles.") + profile;
}

const SettingsEdition& programEdition()
{
    static const SettingsEdition edition{QString::fromLatin1(Definitions::organizationName),
        QString::fromLatin1(Definitions::applicationName_VevoVu)};
    return edition;
}

const SettingsEdition& extensionEdition()
{
    // The extensions' product name: their settings live apart from the
    // program's.
    static const SettingsEdition edition{
        QString::fromLatin1(Definitions::organizationName), QStringLiteral("Pebble Cord")};
    return edition;
}

bool isDefaultProfile(const QString& profile)
{
    // An empty name and "default" in whatever case, such as "DEFAULT", mean the base store alone.
    return profile.isEmpty() || profile.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
}

bool isValidProfileName(const QString& profile)
{
    return settings::isValidProfileName(profile);
}

SettingsStore::SettingsStore(const SettingsEdition& edition, bool global, const QString& profile)
    : m_edition(edition)
    , m_global(global)
    , m_profile(isDefaultProfile(profile) ? QString() : profile)
{
    if (!m_profile.isEmpty() && !isValidProfileName(m_profile))
        throwAttribute(QStringLiteral("'%1' cannot name a settings profile.").arg(profile));
    reopen();
}

SettingsStore::~SettingsStore() = default;

// Replaces the QSettings objects, so references and pointers to the old ones are dead after this
// call.
void SettingsStore::reopen() const
{
    m_base = platform::settings::openStore(m_global ? QSettings::SystemScope : QSettings::UserScope,
        m_edition.organisation, m_edition.storeApplication());
    if (!m_profile.isEmpty())
        m_ownProfile = openUserStore(m_edition.organisation, m_edition.profileApplication(m_profile));
}

QVariant SettingsStore::value(const QString& fullKey, const QVariant& fallback) const
{
    if (!m_ownProfile)
        return m_base->value(fullKey, fallback);
    // A value in the base store hides the profile's: with 5 in the base and 7 in the profile, this
    // returns 5.
    const QVariant value = m_base->value(fullKey);
    return value.isValid() ? value : m_ownProfile->value(fullKey, fallback);
}

void SettingsStore::setValue(const QString& fullKey, const QVariant& value, bool toProfile)
{
    QSettings& store = target(toProfile);
    requireWritable(store, fullKey);
    store.setValue(fullKey, value);
    if (!platform::settings::commit(store)) {
        // Copied before reopen(), which destroys the object that store refers to.
        const QString fileName = store.fileName();
        reopen();
        throwUnwritable(fileName, fullKey);
    }
}

void SettingsStore::remove(const QString& fullKey)
{
    // A missing key returns before the write check, so resetting an unset key succeeds on a
    // read-only store too.
    if (!m_base->contains(fullKey))
        return;
    requireWritable(*m_base, fullKey);
    m_base->remove(fullKey);
    if (!platform::settings::commit(*m_base)) {
        const QString fileName = m_base->fileName();
        reopen();
        throwUnwritable(fileName, fullKey);
    }
}

void SettingsStore::removeGroup(const QString& group)
{
    // An empty group would be the whole store.
    if (group.isEmpty())
        return;
    m_base->beginGroup(group);
    const bool empty = m_base->allKeys().isEmpty();
    // The group must be closed again before remove(group), as QSettings puts the open group in
    // front of the keys it is given.
    m_base->endGroup();
    if (empty)
        return;
    requireWritable(*m_base, group);
    m_base->remove(group);
    if (!platform::settings::commit(*m_base)) {
        const QString fileName = m_base->fileName();
        reopen();
        throwUnwritable(fileName, group);
    }
}

void SettingsStore::requireGroupWritable(bool toProfile) const
{
    requireWritable(*m_base, QStringLiteral("the imported settings"));
    requireWritable(target(toProfile), QStringLiteral("the imported settings"));
}

void SettingsStore::replaceGroup(
    const QString& group, const std::vector<std::pair<QString, QVariant>>& values, bool toProfile)
{
    if (group.isEmpty())
        return;
    requireGroupWritable(toProfile);
    QSettings& store = target(toProfile);
    // The base store is cleared even when the values go to the profile, since its old values would
    // hide them on reading. The profile's own entries are not cleared beforehand.
    m_base->remove(group);
    for (const auto& [fullKey, value] : values)
        store.setValue(fullKey, value);
    const bool written = platform::settings::commit(*m_base)
        && (&store == m_base.get() || platform::settings::commit(store));
    if (!written) {
        const QString fileName = store.fileName();
        reopen();
        throwUnwritable(fileName, QStringLiteral("the imported settings"));
    }
}

QString SettingsStore::serviceOf(const QSettings& store) const
{
    QString service = store.organizationName() + QLatin1Char('/') + store.applicationName();
    // The suffix keeps the secrets of the store for all users apart from those of a user's store
    // with the same names.
    if (store.scope() == QSettings::SystemScope)
        service += QStringLiteral(" (all users)");
    return service;
}

QString SettingsStore::secret(const QString& fullKey, const QString& fallback, bool* found) const
{
    if (found)
        *found = false;
    // Each store is asked for clear text first and for its keyring entry second, before the next
    // store gets its turn, so the base store wins here as in value().
    for (QSettings* store : {m_base.get(), m_ownProfile.get()}) {
        if (store == nullptr)
            continue;
        const QVariant clearText = store->value(fullKey);
        if (clearText.isValid()) {
            if (found)
                *found = true;
            QString secret = clearText.toString();
            // The text is copied beforehand and the loop left right after, because this call may
            // reopen the stores and so invalidate the pointers being looped over.
            moveClearTextSecret(*store, fullKey, secret);
            return secret;
        }
        const platform::keychain::Result read
            = platform::keychain::processKeychain().read(serviceOf(*store), fullKey);
        if (read.ok()) {
            if (found)
                *found = true;
            return read.secret;
        }
        // A failing keyring is logged and the search goes on, so the caller may get the fallback
        // with found false.
        if (read.failed())
            qWarning() << "The secret" << fullKey << "cannot be read from the keyring:" << read.error;
    }
    return fallback;
}

void SettingsStore::moveClearTextSecret(QSettings& store, const QString& fullKey, const QString& secret) const
{
    // An empty text is only removed from the store. Otherwise the keyring must take the secret
    // before the clear text goes, or the secret could be lost.
    if (!secret.isEmpty()) {
        const platform::keychain::Result written
            = platform::keychain::processKeychain().write(serviceOf(store), fullKey, secret);
        if (!written.ok()) {
            qWarning() << "The secret" << fullKey << "stays in" << store.fileName()
                       << "until the keyring can take it:" << written.error;
            return;
        }
    }
    if (!platform::settings::canWrite(store)) {
        qWarning() << "The secret" << fullKey << "is in the keyring now, but its clear-text copy in"
                   << store.fileName() << "cannot be removed.";
        return;
    }
    store.remove(fullKey);
    if (!platform::settings::commit(store)) {
        qWarning() << "The clear-text copy of the secret" << fullKey << "cannot be removed from"
                   << store.fileName();
        reopen();
    }
}

void SettingsStore::setSecret(const QString& fullKey, const QString& secret, bool toProfile)
{
    QSettings& store = target(toProfile);
    platform::keychain::Keychain& keychain = platform::keychain::processKeychain();
    const platform::keychain::Result result = secret.isEmpty()
        ? keychain.remove(serviceOf(store), fullKey)
        : keychain.write(serviceOf(store), fullKey, secret);
    if (result.failed())
        throwAttribute(
            QStringLiteral("The secret '%1' cannot be stored in the keyring: %2").arg(fullKey, result.error));
    // A clear-text copy must not outlive the secret that replaced it.
    if (store.contains(fullKey)) {
        requireWritable(store, fullKey);
        store.remove(fullKey);
        if (!platform::settings::commit(store)) {
            const QString fileName = store.fileName();
            reopen();
            throwUnwritable(fileName, fullKey);
        }
    }
}

void SettingsStore::removeSecrets(const QStringList& fullKeys)
{
    // Failures are gathered so that one stubborn entry does not stop the removal of the others.
    // Clear-text copies are not touched here: KeyAccess removes them from the store beforehand.
    QStringList failures;
    for (const QString& fullKey : fullKeys) {
        const platform::keychain::Result removed
            = platform::keychain::processKeychain().remove(serviceOf(*m_base), fullKey);
        if (removed.failed())
            failures << QStringLiteral("'%1' (%2)").arg(fullKey, removed.error);
    }
    if (!failures.isEmpty())
        throwAttribute(
            QStringLiteral("The secrets %1 cannot be removed from the keyring.").arg(failures.join(", ")));
}

} // namespace pb_utilities::detail
