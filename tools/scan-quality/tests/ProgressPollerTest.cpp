#include "ProgressPoller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using scanquality::ProgressPoller;
using namespace std::chrono_literals;

// Waits (without a bound on how fast) until the poller has its answer.
bool waitUntilSaid(const ProgressPoller& poller)
{
    for (int i = 0; i < 20000 && !poller.said(); ++i)
        std::this_thread::sleep_for(1ms);
    return poller.said();
}

} // namespace

TEST(ProgressPollerTest, AsksUntilYesAndNotAgainAfterwards)
{
    // The question says yes on its n-th asking: it is asked exactly n times,
    // the answer is there before stop(), and stop() asks nothing more.
    for (const int yesAt : {1, 2, 7}) {
        SCOPED_TRACE("yes at asking " + std::to_string(yesAt));
        std::atomic<int> asked{0};
        ProgressPoller poller;
        poller.start([&] { return ++asked >= yesAt; }, 1ms);
        EXPECT_TRUE(poller.running());
        ASSERT_TRUE(waitUntilSaid(poller));
        poller.stop();
        EXPECT_EQ(asked.load(), yesAt);
        EXPECT_FALSE(poller.running());
    }
}

TEST(ProgressPollerTest, StoppedBeforeYesItAsksNoMoreAndHasNoAnswer)
{
    std::atomic<int> asked{0};
    ProgressPoller poller;
    poller.start([&] { return ++asked < 0; }, 1ms);
    while (asked.load() < 3)
        std::this_thread::sleep_for(1ms);
    poller.stop();
    const int after = asked.load();
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(asked.load(), after);
    EXPECT_FALSE(poller.said());
}

TEST(ProgressPollerTest, WhatTheQuestionThrowsComesOutOfStopOnce)
{
    ProgressPoller poller;
    poller.start([]() -> bool { throw std::runtime_error("probe broke"); }, 1ms);
    ASSERT_TRUE(waitUntilSaid(poller));
    try {
        poller.stop();
        FAIL() << "stop() kept the question's failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "probe broke");
    }
    EXPECT_NO_THROW(poller.stop());
}

TEST(ProgressPollerTest, IsUsedOnceAndEndsItsThreadWhenDestroyed)
{
    std::atomic<int> asked{0};
    {
        ProgressPoller poller;
        poller.start([&] { return ++asked < 0; }, 1ms);
        EXPECT_THROW(poller.start([] { return true; }, 1ms), std::logic_error);
    } // joins the asking thread without stop()
    const int after = asked.load();
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(asked.load(), after);
}
