/*
 * Reads a skin's brand-defaults store and merges it into the user's settings store. Both public
 * readers go through openBrandStore, where null means that there is nothing to read, and
 * acceptsBrandValue filters what restoreBrandDefaults copies. The copied values and the OCR
 * languages reach the user's store through one commit at the end.
 */
#include "BrandDefaults.h"

#include "ConfigChecks.h"
#include "settings/TypedSettings.h"
#include "veneer/SystemLanguage.h"

#include <QDebug>
#include <QFileInfo>

namespace pb_utilities::detail {

namespace {

// The brand store, or null when there is none to read.
std::unique_ptr<QSettings> openBrandStore(const SettingsEdition& edition, const QString& skin)
{
    const QString fileName = brandDefaultsFile(edition, skin);
    if (fileName.isEmpty()) {
        qWarning() << "The skin name" << skin
                   << "cannot name a brand-defaults folder; no brand defaults are read.";
        return nullptr;
    }
    // A skin without a brand file is an ordinary case, so it gives null without a warning, unlike
    // a bad name or an unreadable file.
    if (!QFileInfo::exists(fileName))
        return nullptr;
    auto store = platform::settings::openFile(fileName);
    if (store->status() != QSettings::NoError) {
        qWarning() << "The brand-defaults file" << fileName
                   << "cannot be read; no brand defaults are taken from it.";
        return nullptr;
    }
    return store;
}

// Whether a brand value may go into the user's store.
bool acceptsBrandValue(const UserSettingsShape& user, const QString& fullKey, const QVariant& value)
{
    const QString prefix = user.group + QLatin1Char('/');
    // Keys outside the user's group have no entry in the shape to check against, so they are
    // accepted as they are.
    if (!fullKey.startsWith(prefix))
        return true;
    const QString name = fullKey.mid(prefix.size());
    if (user.secretKeys.contains(name)) {
        qWarning() << "The brand defaults hold the secret" << fullKey << "is not copied.";
        return false;
    }
    const auto key = user.keys.find(name);
    // A name that the map doesn't know passes unchecked; only a known key can be refused for its
    // type.
    if (key != user.keys.end() && !readsAsKeyType(key->second, value)) {
        qWarning() << "The brand default of" << fullKey
                   << "does not fit the setting and is skipped:" << value;
        return false;
    }
    return true;
}

} // namespace

QString brandDefaultsFile(const SettingsEdition& edition, const QString& skin)
{
    if (skin.contains(QLatin1Char('/')) || skin.contains(QLatin1Char('\\')) || skin == QLatin1String(".")
        || skin == QLatin1String(".."))
        return QString();
    return platform::settings::brandDefaultsFile(edition.product, skin);
}

void restoreBrandDefaults(const SettingsEdition& edition, const QString& skin, const UserSettingsShape& user)
{
    auto userStore = platform::settings::openStore(
        QSettings::UserScope, edition.organisation, edition.storeApplication());
    // Checked before the brand store is opened, so a store that can't be written throws before any
    // value is set.
    if (!platform::settings::canWrite(*userStore))
        throwAttribute(QStringLiteral("Cannot write the brand defaults into the settings store %1.")
                           .arg(userStore->fileName()));

    if (const auto brand = openBrandStore(edition, skin)) {
        for (const QString& fullKey : brand->allKeys()) {
            // The match is case-sensitive and covers the full key, group included:
            // "General/languageCode" is skipped, "General/Language" is not.
            if (fullKey.contains(QLatin1String("ocrLanguages"))
                || fullKey.contains(QLatin1String("language")))
                continue;
            const QVariant value = brand->value(fullKey);
            if (acceptsBrandValue(user, fullKey, value))
                userStore->setValue(fullKey, value);
        }
    }

    QStringList ocrLanguages{mac::getDefaultOcrLanguage(), QStringLiteral("English")};
    // On a system whose OCR language is "English" the list shrinks to that one entry, otherwise
    // the system's language stays first.
    ocrLanguages.removeDuplicates();
    userStore->setValue(user.group + QStringLiteral("/ocrLanguages"), ocrLanguages.join(QLatin1Char(',')));
    if (!platform::settings::commit(*userStore))
        throwAttribute(QStringLiteral("Cannot write the brand defaults into the settings store %1.")
                           .arg(userStore->fileName()));
}

int brandScanResolution(const SettingsEdition& edition, const QString& skin)
{
    const auto brand = openBrandStore(edition, skin);
    if (!brand)
        return 0;
    for (const QString& fullKey : brand->allKeys()) {
        // The first match decides: if its value doesn't read as a number, toInt gives 0, the same
        // answer as for no key.
        if (fullKey.contains(QLatin1String("scanResolution")))
            return brand->value(fullKey).toInt();
    }
    return 0;
}

} // namespace pb_utilities::detail
