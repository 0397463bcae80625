#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Polls `condition` until it holds or `limit` has passed, and says whether it
// held. Between polls it lets the calling thread's Qt event loop run (when
// the thread has one) and sleeps a few milliseconds, so queued signals,
// D-Bus replies and worker threads all make progress. The limit is a safety
// net against hanging, never a measure: choose it generously.
//
//     ASSERT_TRUE(testsupport::eventually([&] { return frames() >= 5; }));
bool eventually(
    const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5));

// Whether `condition` keeps holding for the whole `period`, polled as
// eventually() does: for "nothing else happens" checks, where no event marks
// the moment to look.
//
//     EXPECT_TRUE(testsupport::keepsHolding([&] { return seen.size() == 4; }));
bool keepsHolding(const std::function<bool()>& condition,
    std::chrono::milliseconds period = std::chrono::milliseconds(200));

} // namespace testsupport
