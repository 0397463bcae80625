#include "undis/BandWorker.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using Worker = imgproc::BandWorker<int, std::function<void(const int&)>>;

} // namespace

// A band that throws on the helper thread is thrown by the wait for it, and
// the helper goes on with the next band.
TEST(BandWorker, WhatABandThrowsIsThrownByItsWaitAndTheNextBandRuns)
{
    int done = 0;
    Worker worker([&done](const int& band) {
        if (band < 0)
            throw std::runtime_error("band " + std::to_string(band));
        done = band;
    });
    worker.run(-3);
    try {
        worker.wait();
        FAIL() << "the band's failure was not thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "band -3");
    }
    // Thrown once only.
    worker.wait();
    worker.run(5);
    worker.wait();
    EXPECT_EQ(done, 5);
}
