#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Runs a callable in a process of its own: the test program is started again
// to run only this test, and the callable runs there. For tests of state that
// a process sets once and keeps (the logging configuration, a table loaded on
// first use), which must pass whether or not earlier tests of the same run
// already set it. The test fails when the callable's checks failed in the
// other process; their messages appear in the output.
//
//     TEST(Logger, ConfiguresOnce)
//     {
//         QP_IN_FRESH_PROCESS([] {
//             ASSERT_FALSE(Logging::isStandardConfigured());
//             ...
//         });
//     }
#define QP_IN_FRESH_PROCESS(...)                                                                             \
    do {                                                                                                     \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT(                                                                                         \
            {                                                                                                \
                (__VA_ARGS__)();                                                                             \
                std::fflush(nullptr);                                                                        \
                std::_Exit(::testing::Test::HasFailure() ? 1 : 0);                                           \
            },                                                                                               \
            ::testing::ExitedWithCode(0), "")                                                                \
            << "the checks failed in the test's own process (see its output above)";                         \
    } while (0)
