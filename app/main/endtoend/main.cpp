#include "ProgramRun.h"
#include "ThrowAwayUser.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <cstdlib>
#include <memory>

namespace {

// Each test runs the program as a throw-away user of its own, so that every
// start is a first start, whatever the tests before it in this process left
// in their settings and folders.
class ThrowAwayUserPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        m_user = std::make_unique<endtoend::ThrowAwayUser>();
    }
    void OnTestEnd(const testing::TestInfo&) override { m_user.reset(); }

    std::unique_ptr<endtoend::ThrowAwayUser> m_user;
};

} // namespace

// The application object is the test's own (the program's).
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
    const endtoend::SharedSystemBus bus;
    testing::UnitTest::GetInstance()->listeners().Append(new ThrowAwayUserPerTest);
    return RUN_ALL_TESTS();
}
