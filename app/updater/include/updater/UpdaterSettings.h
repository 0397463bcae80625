#pragma once

#include "veneer/ConfigBase.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

namespace updater {

// The user's updater settings (group "Updater"): when the last automatic
// check was made, as "yyyy.MM.dd:hh.mm.ss" in UTC.
class ConfigUpdater : public pb_utilities::ConfigBase {
public:
    static const pb_utilities::ConfigKey lastAutoUpdateKey;

    ConfigUpdater();
    ~ConfigUpdater() = default;

    QString lastAutoUpdate() const;
    pb_utilities::PropertyMap propertyMap() const override;
};

// The machine's updater settings (group "Updater" of the machine-wide
// store, which only an administrator writes): the update server, the
// public key that every component's signature must verify against (none
// ships: without one, updates are checked and downloaded but never
// installed) and extra certificates to trust for the update hosts (for a
// private update server; the tests' loopback server uses it).
class ConfigUpdaterMachine : public pb_utilities::ConfigBase {
public:
    static const pb_utilities::ConfigKey updateServerUrlKey;
    static const pb_utilities::ConfigKey updatePublicKeyKey;
    static const pb_utilities::ConfigKey trustedCertificatesKey;
    // The beta programme's server (questionnaire check, usage-log upload).
    static const pb_utilities::ConfigKey betaServerUrlKey;

    ConfigUpdaterMachine();
    ~ConfigUpdaterMachine() = default;

    QString updateServerUrl() const;
    // PEM text; empty when none is configured.
    QByteArray updatePublicKey() const;
    // PEM text of certificates trusted beside the system's own.
    QByteArray trustedCertificates() const;
    QString betaServerUrl() const;
    pb_utilities::PropertyMap propertyMap() const override;
};

// TLS for every updater request: the system's certificate authorities plus
// the machine's trusted certificates, the peer and its host name checked.
QSslConfiguration updaterTlsConfiguration();

} // namespace updater
