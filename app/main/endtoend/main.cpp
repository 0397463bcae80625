#include "ThrowAwayUser.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

// The program runs in this process as a throw-away user; the application
// object is the test's own (the program's).
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        endtoend::ThrowAwayUser user;
        result = RUN_ALL_TESTS();
    }
    return result;
}
