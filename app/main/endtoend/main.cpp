#include "ProgramRun.h"
#include "ThrowAwayUser.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <cstdlib>

// The program runs in this process as a throw-away user; the application
// object is the test's own (the program's).
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    // The runs share one private system bus (SharedSystemBus), since Qt
    // keeps its system bus connection (and its network bearer's) for the
    // life of the process. A call that still meets an ended connection is
    // refused by libdbus, which by default aborts on such a refusal instead
    // of failing the call.
    setenv("DBUS_FATAL_WARNINGS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const endtoend::SharedSystemBus bus;
        const endtoend::ThrowAwayUser user;
        result = RUN_ALL_TESTS();
    }
    return result;
}
