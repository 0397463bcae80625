#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::keychain {
class Keychain;
}

// The login values of a share service (access tokens, account names). The
// secrets live in the desktop keyring, one item per value; the service's
// settings store keeps only a marker under the value's key, so that the
// settings dialog sees that a login is stored. A value that an older version
// kept in the store itself (compressed and scrambled) is read once, moved
// into the keyring and erased from the store. Nothing here logs a value.
class StoredLogins {
public:
    // `keychain` null: the process keychain.
    explicit StoredLogins(const QString& serviceId, platform::keychain::Keychain* keychain = nullptr);

    QString getCryptedValue(const QString& key) const;
    // An empty value removes the login value.
    void setCryptedValue(const QString& key, const QString& value);
    void removeValue(const QString& key);

    bool keepLoginInfos() const;
    void setKeepLoginInfos(bool keep);

    // The service's own keys of its settings location (every key but the
    // host's attribute keys), the keep-login flag included.
    QStringList serviceKeys() const;
    // Removes every key of the service and the keyring items behind them;
    // the host's attribute keys stay.
    void signOut();

    // The keyring service the values are filed under.
    QString keychainService() const;

    // The old stored form: the UTF-8 bytes compressed (Qt's form), then
    // combined byte by byte with the scrambling key, restarting for every
    // value; and its inverse, read as UTF-8 up to the first zero byte. Data
    // that does not decompress, or declares more than 1 MiB, reads as an
    // empty text.
    static QByteArray encrypt(const QString& value);
    static QString decrypt(const QByteArray& stored);

private:
    platform::keychain::Keychain& keychain() const;

    QString m_serviceId;
    platform::keychain::Keychain* m_keychain;
};
