#pragma once

#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"

#include <string>

namespace endtoend {

// While it lives, the program runs with a throw-away home, XDG folders and
// temporary folder, and an in-memory keyring: nothing of the user's own is
// read or written (the machine's settings neither), and what the program leaves in the temporary folder can
// be seen. Everything is put back, and the folders removed, at its end.
class ThrowAwayUser {
public:
    ThrowAwayUser();
    ~ThrowAwayUser();
    ThrowAwayUser(const ThrowAwayUser&) = delete;
    ThrowAwayUser& operator=(const ThrowAwayUser&) = delete;

private:
    // Points TMPDIR at the folder while it lives.
    class TemporaryFolderSetting {
    public:
        explicit TemporaryFolderSetting(const std::string& folder);
        ~TemporaryFolderSetting();
        TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
        TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

    private:
        bool m_hadValue;
        std::string m_previous;
    };

    // Members in the order of making; they go in reverse.
    testsupport::TempDir m_temporary{"qp-endtoend"};
    // The machine-wide settings too, beside the temporary folder; the update
    // server there is a loopback address nothing listens on, so the
    // program's update checks reach no host.
    testsupport::TempDir m_machineSettings{"qp-endtoend-machine"};
    TemporaryFolderSetting m_temporarySetting;
    testsupport::TempHome m_home;
    platform::keychain::InMemoryKeychain m_keychain;
    platform::keychain::ScopedKeychain m_useKeychain;
};

} // namespace endtoend
