#pragma once

#include <map>
#include <string>

namespace roadbench {

// CPU seconds (user and system) each thread of this process has used, by
// thread name; threads of one name add up.
std::map<std::string, double> threadSeconds();

// The CPU clock of the thread of one name, read with one system call once
// the thread is found (looked for on each read until then). A thread that
// ends keeps what it used; another of the name adds to it.
class ThreadClock {
public:
    explicit ThreadClock(std::string name);
    double seconds();

private:
    bool find();

    std::string m_name;
    long m_tid = 0;
    double m_ended = 0.0; // what threads of the name that have ended used
    double m_last = 0.0; // the running thread's last reading
};

// CPU seconds of the whole process, every thread and those already ended.
double processSeconds();

// The name of a thread of this process by its id; "ended" when it is gone.
std::string threadName(long tid);

// The one-minute load average.
double loadAverage();

// The process's peak resident memory in bytes since it started or since the
// last resetPeakResident (0 when the kernel does not tell).
long long peakResident();
// Starts the peak over from the memory resident now; false when the kernel
// does not allow it.
bool resetPeakResident();

} // namespace roadbench
