#include "ThrowAwayUser.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <cstdlib>

// The program runs in this process as a throw-away user; the application
// object is the test's own (the program's).
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    // A test that starts the program twice gives each run a private system
    // bus of its own, while Qt keeps its system bus connection (and its
    // network bearer's) for the life of the process: the second run's calls
    // on the first run's closed bus are refused by libdbus, which by default
    // aborts on such a refusal instead of failing the call.
    setenv("DBUS_FATAL_WARNINGS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        endtoend::ThrowAwayUser user;
        result = RUN_ALL_TESTS();
    }
    return result;
}
