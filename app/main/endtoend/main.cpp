#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The program runs in this process with a throw-away home, XDG folders and
// temporary folder, and an in-memory keyring: nothing of the user's own is
// read or written, and what the program leaves in the temporary folder can
// be seen. The application object is the test's own (the program's).
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    testing::InitGoogleTest(&argc, argv);
    testsupport::TempDir temporary{"qp-endtoend"};
    const std::string previousTemp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : std::string();
    const bool hadTemp = std::getenv("TMPDIR") != nullptr;
    setenv("TMPDIR", temporary.path().c_str(), 1);
    int result = 0;
    {
        testsupport::TempHome home;
        platform::keychain::InMemoryKeychain keychain;
        platform::keychain::ScopedKeychain useKeychain(keychain);
        result = RUN_ALL_TESTS();
    }
    if (hadTemp)
        setenv("TMPDIR", previousTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    return result;
}
