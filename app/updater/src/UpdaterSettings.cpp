/*
 * Defines the updater's settings and the TLS configuration built from them. ConfigUpdater holds
 * the time stamp of the last automatic check, ConfigUpdaterMachine the addresses, key and
 * certificates; both use the same group name. Each getter looks its key up and converts the value
 * to text or bytes. A read may throw, so a caller that must go on has to catch it.
 */
#include "updater/UpdaterSettings.h"

#include <QSslCertificate>

namespace updater {

namespace {

pb_utilities::ConfigKey stringKey(const char* name, const QString& defaultValue)
{
    return {
        QString::fromLatin1(name), pb_utilities::ConfigProperty(defaultValue, {QVariant(), QVariant()}, 1)};
}

// This and the keys below are static objects of this file: code that runs while another file's
// statics are initialised cannot count on them.
const QString kGroup = QStringLiteral("Updater");

} // namespace

const pb_utilities::ConfigKey ConfigUpdater::lastAutoUpdateKey = stringKey("lastAutoUpdate", QString());

ConfigUpdater::ConfigUpdater()
    : ConfigBase(false)
{
    setGroup(kGroup);
}

QString ConfigUpdater::lastAutoUpdate() const
{
    return get(lastAutoUpdateKey, true).toString();
}

pb_utilities::PropertyMap ConfigUpdater::propertyMap() const
{
    return {{lastAutoUpdateKey.first, lastAutoUpdateKey.second}};
}

const pb_utilities::ConfigKey ConfigUpdaterMachine::updateServerUrlKey
    = stringKey("updateServerUrl", QStringLiteral("https://update.quillpad.com/"));
const pb_utilities::ConfigKey ConfigUpdaterMachine::updatePublicKeyKey
    = stringKey("updatePublicKey", QString());
const pb_utilities::ConfigKey ConfigUpdaterMachine::trustedCertificatesKey
    = stringKey("trustedCertificates", QString());
const pb_utilities::ConfigKey ConfigUpdaterMachine::betaServerUrlKey
    = stringKey("betaServerUrl", QStringLiteral("https://beta.quillpad.com/"));

ConfigUpdaterMachine::ConfigUpdaterMachine()
    : ConfigBase(true)
{
    setGroup(kGroup);
}

QString ConfigUpdaterMachine::updateServerUrl() const
{
    return get(updateServerUrlKey, true).toString();
}

QByteArray ConfigUpdaterMachine::updatePublicKey() const
{
    return get(updatePublicKeyKey, true).toString().toLatin1();
}

QByteArray ConfigUpdaterMachine::trustedCertificates() const
{
    return get(trustedCertificatesKey, true).toString().toLatin1();
}

QString ConfigUpdaterMachine::betaServerUrl() const
{
    return get(betaServerUrlKey, true).toString();
}

// A new key has to be listed here as well as defined, or it is absent from the map.
pb_utilities::PropertyMap ConfigUpdaterMachine::propertyMap() const
{
    return {{updateServerUrlKey.first, updateServerUrlKey.second},
        {updatePublicKeyKey.first, updatePublicKeyKey.second},
        {trustedCertificatesKey.first, trustedCertificatesKey.second},
        {betaServerUrlKey.first, betaServerUrlKey.second}};
}

// Starts from a copy of the default configuration and demands a valid peer certificate whatever
// that default says. Configured certificates are added to the authorities already there and do not
// replace them.
QSslConfiguration updaterTlsConfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QByteArray extra;
    try {
        extra = ConfigUpdaterMachine().trustedCertificates();
    } catch (const std::exception&) {
        // An unreadable setting adds nothing: only the system's authorities count.
    }
    if (!extra.isEmpty()) {
        QList<QSslCertificate> authorities = tls.caCertificates();
        // The PEM text can hold several certificates; text without a readable one yields an empty
        // list, and the authorities stay as they were.
        authorities += QSslCertificate::fromData(extra, QSsl::Pem);
        tls.setCaCertificates(authorities);
    }
    return tls;
}

} // namespace updater
