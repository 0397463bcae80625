/*
 * Picks the keychain that the process uses: one shared desktop keychain, unless a ScopedKeychain
 * has put another in its place. Scopes form a chain through the pointer each one saved, so they
 * must end in reverse order of creation.
 */
#include "keychain/Keychain.h"

#include "keychain/DesktopKeychain.h"

#include <mutex>

namespace platform::keychain {

namespace {

std::mutex& currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Null while the desktop keyring is in use.
Keychain*& current()
{
    static Keychain* keychain = nullptr;
    return keychain;
}

} // namespace

Keychain::~Keychain() = default;

Keychain& processKeychain()
{
    static DesktopKeychain desktop;
    std::lock_guard<std::mutex> lock(currentMutex());
    return current() ? *current() : desktop;
}

ScopedKeychain::ScopedKeychain(Keychain& keychain)
{
    std::lock_guard<std::mutex> lock(currentMutex());
    m_previous = current();
    // Only the address is kept, so the keychain must outlive the scope.
    current() = &keychain;
}

ScopedKeychain::~ScopedKeychain()
{
    std::lock_guard<std::mutex> lock(currentMutex());
    current() = m_previous;
}

} // namespace platform::keychain
