/*
 * Checks that the lazy singleton builds its object once when first calls race, and that a
 * constructor that throws does not block a later attempt. Two probe types count their own
 * constructions in atomics. The counters belong to the whole process and are not reset, so each
 * probe type serves one test.
 */
#include "logbook/GenericLazySingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_slowConstructions{0};

struct Slow {
    Slow()
    {
        ++g_slowConstructions;
        // Long enough for every racing thread to reach instance() meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

std::atomic<int> g_flakyAttempts{0};

struct Flaky {
    Flaky()
    {
        if (++g_flakyAttempts == 1)
            throw std::runtime_error("first construction fails");
    }
};

} // namespace

TEST(GenericLazySingleton, EightRacingThreadsShareOneInstanceBuiltOnce)
{
    std::mutex mutex;
    std::condition_variable start;
    bool go = false;
    std::vector<Slow*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            {
                // The threads wait here until go is set, so that their first calls to instance()
                // fall close together instead of in the order the threads were started.
                std::unique_lock<std::mutex> lock(mutex);
                start.wait(lock, [&] { return go; });
            }
            // Each thread writes its own slot of a vector sized beforehand, so no lock is needed;
            // join() makes the slots visible to the checks.
            seen[i] = pb_utilities::GenericLazySingleton<Slow>::instance();
        });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    start.notify_all();
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(g_slowConstructions.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    for (Slow* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(pb_utilities::GenericLazySingleton<Slow>::instance(), seen[0]);
}

TEST(GenericLazySingleton, ThrowingConstructorLeavesNothingAndTheNextCallBuildsAgain)
{
    EXPECT_THROW(pb_utilities::GenericLazySingleton<Flaky>::instance(), std::runtime_error);
    Flaky* built = pb_utilities::GenericLazySingleton<Flaky>::instance();
    EXPECT_NE(built, nullptr);
    // One failed attempt and one good one make 2. The further call below must leave it at 2.
    EXPECT_EQ(g_flakyAttempts.load(), 2);
    EXPECT_EQ(pb_utilities::GenericLazySingleton<Flaky>::instance(), built);
    EXPECT_EQ(g_flakyAttempts.load(), 2);
}
