#pragma once

#include "foundation/clock/MonotonicClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oal {

// Times named stretches of one piece of work and writes a summary to the
// engine log once: when report() is called, at the latest when the timer goes
// away. Each checkpoint's label names the stretch from it to the next one;
// a label used several times is summed over its stretches.
//
//     oal::AutoTimer timer("blend");
//     timer.mark("upload");  ...  timer.mark("draw");  ...
//     // on destruction: "blend: Initialisation => ...", "blend: upload => ...", ...
//
// No lock: a timer belongs to one thread.
class AutoTimer {
public:
    explicit AutoTimer(const std::string& name, const MonotonicClock& clock = systemMonotonicClock());
    virtual ~AutoTimer();
    AutoTimer(const AutoTimer&) = delete;
    AutoTimer& operator=(const AutoTimer&) = delete;

    // A checkpoint now; marks after the report are kept but never reported.
    virtual void mark(const std::string& label);
    // The "Initialisation" checkpoint; the constructor calls it.
    virtual void start();
    // Writes the summary, once.
    virtual void report();

    bool reported() const { return m_reported; }

private:
    void writeReport();

    std::vector<std::uint64_t> m_times;
    std::vector<std::string> m_labels;
    std::string m_name;
    bool m_reported = false;
    const MonotonicClock& m_clock;
};

} // namespace oal
