/*
 * Holds the one process-wide runner behind a lock and creates the desktop one on first use or
 * after a null install.
 */
#include "handoff/CommandRunner.h"

#include "DesktopCommandRunner.h"

#include <mutex>

namespace handoff {

namespace {
std::mutex s_lock;
std::unique_ptr<CommandRunner> s_runner;
} // namespace

CommandRunner::~CommandRunner() = default;

CommandRunner& CommandRunner::instance()
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_runner)
        s_runner = std::make_unique<DesktopCommandRunner>();
    return *s_runner;
}

void CommandRunner::install(std::unique_ptr<CommandRunner> runner)
{
    std::lock_guard<std::mutex> lock(s_lock);
    // Destroys the previous runner, so references from earlier instance() calls must no longer be
    // in use.
    s_runner = std::move(runner);
}

} // namespace handoff
