#pragma once

#include <functional>

namespace core {

// The threads a share-out of work may use: the cores there are, at least
// one and at most `most` (more only contend for the memory bus).
int threadsUpTo(int most);

// Runs `work` on the calling thread and on up to `threads - 1` threads more,
// and returns once every run has returned. Where the system gives no more
// threads, fewer run: `work` takes its tasks from a counter it shares with
// the other runs, so every task is done whoever runs. `work` lets no
// exception out; each caller keeps its own rule for a task that fails.
void runSideBySide(int threads, const std::function<void()>& work);

} // namespace core
