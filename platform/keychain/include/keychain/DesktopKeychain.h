#pragma once

#include "keychain/Keychain.h"

#include <chrono>

namespace platform::keychain {

// The desktop keyring (the Secret Service of GNOME Keyring or KWallet)
// through qtkeychain. Never falls back to a clear-text file: without a
// reachable keyring every request fails. A request runs a local event loop
// until the keyring answers (which may include the user unlocking it), at
// most `timeout`; it needs a QCoreApplication.
class KEYCHAIN_EXPORT DesktopKeychain : public Keychain {
public:
    explicit DesktopKeychain(std::chrono::milliseconds timeout = std::chrono::minutes(2));

    Result read(const QString& service, const QString& key) override;
    Result write(const QString& service, const QString& key, const QString& secret) override;
    Result remove(const QString& service, const QString& key) override;

private:
    std::chrono::milliseconds m_timeout;
};

} // namespace platform::keychain
