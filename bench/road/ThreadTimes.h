#pragma once

#include <map>
#include <string>

namespace roadbench {

// CPU seconds (user and system) each thread of this process has used, by
// thread name; threads of one name add up.
std::map<std::string, double> threadSeconds();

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
