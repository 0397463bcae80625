/*
 * Checks that engine jobs run one at a time, that destruction waits for them and that an exception
 * stays inside its job.
 */
#include "shell/controller/EngineThreads.h"

#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(EngineThreads, JobsNeverOverlapAndTheDestructorWaitsForThem)
{
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> finished{0};
    {
        shell::EngineThreads threads([](const char*) {});
        for (int i = 0; i < 8; ++i)
            threads.start([&] {
                // The old value is 0 only if no other job is inside; the yields keep each job
                // there long enough for an overlap to show.
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                for (int spin = 0; spin < 1000; ++spin)
                    std::this_thread::yield();
                inside.fetch_sub(1);
                ++finished;
            });
    }
    EXPECT_EQ(finished.load(), 8);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(EngineThreads, AThrowingJobIsReportedAndReleasesTheLock)
{
    std::vector<std::string> errors;
    std::atomic<bool> ranAfter{false};
    {
        // The list has no lock of its own, so it is read only after the block has destroyed the
        // threads.
        shell::EngineThreads threads([&](const char* what) { errors.emplace_back(what); });
        threads.start([] { throw std::runtime_error("engine refused"); });
        threads.joinAll();
        threads.start([&] { ranAfter = true; });
        EXPECT_TRUE(testsupport::eventually([&] { return !threads.busy(); }));
    }
    EXPECT_TRUE(ranAfter.load());
    EXPECT_EQ(errors, std::vector<std::string>{"engine refused"});
}

} // namespace
