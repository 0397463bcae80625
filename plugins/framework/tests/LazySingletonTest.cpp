/*
 * Checks that the extensions' lazy singleton builds once under racing threads and builds again
 * after a failed attempt. Each test has its own type, so it starts with an unbuilt holder and its
 * own counter.
 */
#include "framework/GenericLazySingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_built{0};

struct Counted {
    Counted() { ++g_built; }
};

std::atomic<int> g_attempts{0};

struct FailsOnce {
    FailsOnce()
    {
        if (g_attempts++ == 0)
            throw std::runtime_error("first construction fails");
    }
};

TEST(ExtensionLazySingleton, BuildsOneInstanceForRacingThreads)
{
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot and the vector is not resized meanwhile, so no lock is
    // needed; the joins below make the slots readable.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Utilities::GenericLazySingleton<Counted>::instance(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_built.load(), 1);
    for (Counted* instance : seen)
        EXPECT_EQ(instance, seen.front());
    EXPECT_NE(seen.front(), nullptr);
}

TEST(ExtensionLazySingleton, TriesAgainAfterAConstructorThrew)
{
    EXPECT_THROW(Utilities::GenericLazySingleton<FailsOnce>::instance(), std::runtime_error);
    EXPECT_NE(Utilities::GenericLazySingleton<FailsOnce>::instance(), nullptr);
    EXPECT_EQ(g_attempts.load(), 2);
}

} // namespace
