/*
 * Checks the process list read from recorded files, from malformed ones, from an empty root and
 * from the running system. The recorded list is compared entry by entry in ascending order of
 * process id; the live one is searched for the test's own process.
 */
#include "Fixture.h"

#include "sysinfo/Processes.h"

#include "testsupport/TempDir.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform::sysinfo;

TEST(Processes, ReadsUserCommandAndProcessorShare)
{
    // The recorded times are in clock ticks, whose length depends on the system. At 100 ticks a
    // second, process 1 used 1 s of 1000 s, or 0.1 %. Process 1234 used 400 s and started 500 s
    // after boot, so its share is 400 / 500, or 80 %.
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    struct Expected {
        int pid;
        const char* user;
        const char* command;
        double cpuPercent;
    };
    // Uptime 1000 s. Kernel threads show their name; a user without a
    // passwd entry shows the user id.
    const Expected expected[] = {
        {1, "root", "/sbin/init splash", 100 * tick / 1000 * 100},
        {42, "root", "[kworker/0:1 (ev) x]", 0},
        {1234, "quill", "quillpad --tray", 40000 * tick / (1000 - 50000 * tick) * 100},
        {2000, "4242", "orphan --title=%2", 0},
    };
    const std::vector<ProcessEntry> processes = readProcesses(fixtureRoot("machine"));
    ASSERT_EQ(processes.size(), std::size(expected));
    for (std::size_t i = 0; i < processes.size(); ++i) {
        EXPECT_EQ(processes[i].pid, expected[i].pid);
        EXPECT_EQ(processes[i].user, expected[i].user);
        // The "%2" in the last command must come through unchanged, not be taken for a place to
        // fill in.
        EXPECT_EQ(processes[i].command, expected[i].command);
        EXPECT_NEAR(processes[i].cpuPercent, expected[i].cpuPercent, 1e-6);
    }
}

TEST(Processes, MalformedEntriesAreReadWithoutFigures)
{
    const std::vector<ProcessEntry> processes = readProcesses(fixtureRoot("odd"));
    // Malformed entries stay in the list; they lose their figures, not their place.
    ASSERT_EQ(processes.size(), 3u);
    for (const ProcessEntry& process : processes) {
        EXPECT_EQ(process.cpuPercent, 0);
        EXPECT_TRUE(process.user.isEmpty());
    }
    EXPECT_TRUE(readUserNames(fixtureRoot("odd")).isEmpty());

    testsupport::TempDir empty;
    EXPECT_TRUE(readProcesses(SystemFiles(QString::fromStdString(empty.path().string()))).empty());
}

TEST(Processes, LiveSystemListsThisProcess)
{
    const std::vector<ProcessEntry> processes = readProcesses(SystemFiles());
    const auto self = std::find_if(
        processes.begin(), processes.end(), [](const ProcessEntry& p) { return p.pid == getpid(); });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(self, processes.end());
    EXPECT_FALSE(self->command.isEmpty());
}
