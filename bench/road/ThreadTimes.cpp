#include "ThreadTimes.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>

namespace roadbench {

namespace {

// The kernel's CPU clock of one thread of this process, by thread id
// (CPUCLOCK_PERTHREAD with CPUCLOCK_SCHED): nanoseconds, where the task
// statistics count in ticks of 10 ms.
bool threadClock(long tid, double& seconds)
{
    const clockid_t clock = clockid_t((~static_cast<unsigned long>(tid)) << 3) | 6;
    timespec time{};
    if (clock_gettime(clock, &time) != 0)
        return false;
    seconds = double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    return true;
}

// Calls `visit` with the id of every thread of this process.
template <typename Visit> void forEachThread(Visit visit)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* entry = readdir(tasks)) {
        const long tid = std::atol(entry->d_name);
        if (tid > 0)
            visit(tid);
    }
    closedir(tasks);
}

} // namespace

ThreadClock::ThreadClock(std::string name)
    : m_name(std::move(name))
{
}

bool ThreadClock::find()
{
    forEachThread([this](long tid) {
        if (m_tid != 0 || threadName(tid) != m_name)
            return;
        m_tid = tid;
        m_last = 0.0;
    });
    return m_tid != 0;
}

double ThreadClock::seconds()
{
    if (m_tid == 0 && !find())
        return m_ended;
    double now = 0.0;
    if (threadClock(m_tid, now)) {
        m_last = now;
        return m_ended + m_last;
    }
    // Gone: keep what it used and look for another next time.
    m_ended += m_last;
    m_tid = 0;
    m_last = 0.0;
    return m_ended;
}

std::map<std::string, double> threadSeconds()
{
    std::map<std::string, double> seconds;
    forEachThread([&seconds](long tid) {
        std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
        std::string name;
        double used = 0.0;
        if (std::getline(comm, name) && threadClock(tid, used))
            seconds[name] += used;
    });
    return seconds;
}

std::string threadName(long tid)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    if (!std::getline(comm, name))
        return "ended";
    return name;
}

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double load = -1.0;
    file >> load;
    return load;
}

} // namespace roadbench

namespace roadbench {

long long peakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024LL;
    return 0;
}

bool resetPeakResident()
{
    // Writing 5 to clear_refs resets the peak to the present resident size.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace roadbench
