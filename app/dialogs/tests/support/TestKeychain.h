#pragma once

#include "keychain/InMemoryKeychain.h"

namespace dialogstest {

// The keyring every test of the module uses.
platform::keychain::InMemoryKeychain& testKeychain();

} // namespace dialogstest
