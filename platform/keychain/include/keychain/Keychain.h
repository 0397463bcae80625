#pragma once

#include "keychain/KeychainExport.h"

#include <QString>

namespace platform::keychain {

// What became of one keychain request.
struct Result {
    enum EStatus {
        EStatus_Ok,
        // No item of that service and key (reads and removals only).
        EStatus_NotFound,
        // The keyring refused or could not be reached; error says why.
        EStatus_Failed,
    };

    EStatus status = EStatus_Ok;
    // The secret, for a read that found it.
    QString secret;
    QString error;

    bool ok() const { return status == EStatus_Ok; }
    bool failed() const { return status == EStatus_Failed; }
};

// A store of secrets, each item named by a service (whose secrets they are,
// e.g. a settings store) and a key within it. Requests block until the
// keyring has answered. Implementations are safe to call from several threads.
class KEYCHAIN_EXPORT Keychain {
public:
    virtual ~Keychain();

    virtual Result read(const QString& service, const QString& key) = 0;
    virtual Result write(const QString& service, const QString& key, const QString& secret) = 0;
    // Ok, or NotFound when there was no such item.
    virtual Result remove(const QString& service, const QString& key) = 0;
};

// The keychain the process uses: the desktop keyring, unless a
// ScopedKeychain has put another one in place.
KEYCHAIN_EXPORT Keychain& processKeychain();

// Makes a keychain the process keychain for its lifetime and puts the
// previous one back afterwards; for tests, which must never reach the
// user's real keyring. The keychain must outlive this object.
class KEYCHAIN_EXPORT ScopedKeychain {
public:
    explicit ScopedKeychain(Keychain& keychain);
    ~ScopedKeychain();
    ScopedKeychain(const ScopedKeychain&) = delete;
    ScopedKeychain& operator=(const ScopedKeychain&) = delete;

private:
    Keychain* m_previous;
};

} // namespace platform::keychain
