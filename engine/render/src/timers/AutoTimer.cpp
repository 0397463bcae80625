/*
 * Measures the stretches between named checkpoints and logs them once, at report() or at the
 * latest on destruction. The constructor sets the first checkpoint, mark() adds more, and
 * writeReport() closes the run with "Total". Times and labels are parallel lists, so entry i of
 * one belongs to entry i of the other.
 */
#include "render/timers/AutoTimer.h"

#include "foundation/logging/BaseLogger.h"

#include <map>

namespace oal {

namespace {

constexpr const char* kTag = "./oal/time/timer";

} // namespace

AutoTimer::AutoTimer(const std::string& name, const MonotonicClock& clock)
    : m_name(name)
    , m_clock(clock)
{
    // Not through the virtual slot: a derived timer is not built yet.
    AutoTimer::start();
}

AutoTimer::~AutoTimer()
{
    writeReport();
}

void AutoTimer::mark(const std::string& label)
{
    m_times.push_back(m_clock.ticks());
    m_labels.push_back(label);
}

void AutoTimer::start()
{
    mark("Initialisation");
}

void AutoTimer::report()
{
    writeReport();
}

// Repeated labels are summed. With Initialisation at 0 ms, A at 10, B at 30, A at 35 and Total at
// 50, A logs 2 * 17.5 ms = 35 ms, B 5 ms and the total 50 ms.
void AutoTimer::writeReport()
{
    if (m_reported)
        return;
    mark("Total");

    // Every stretch belongs to the label of the checkpoint it starts at.
    std::map<std::string, std::vector<float>> durations;
    for (std::size_t i = 0; i + 1 < m_times.size(); ++i)
        durations[m_labels[i]].push_back(clockElapsedMilliseconds(m_times[i], m_times[i + 1], m_clock));

    BaseLogger& logger = LoggerSingleton::instance();
    for (std::size_t i = 0; i + 1 < m_labels.size(); ++i) {
        std::vector<float>& list = durations[m_labels[i]];
        if (list.empty())
            continue; // reported at its first occurrence
        double sum = 0.0;
        for (float duration : list)
            sum += duration;
        const std::string prefix = m_name + ": " + m_labels[i];
        if (list.size() > 1)
            logger.logInfo(kTag, "%s => %i * %f ms = %f ms", prefix.c_str(), static_cast<int>(list.size()),
                sum / static_cast<double>(list.size()), sum);
        else
            logger.logInfo(kTag, "%s => %f ms", prefix.c_str(), sum);
        // An emptied list marks the label as printed, so its later occurrences are skipped.
        list.clear();
    }
    const std::string totalPrefix = m_name + ": " + m_labels.back();
    logger.logInfo(kTag, "%s => %f ms", totalPrefix.c_str(),
        static_cast<double>(clockElapsedMilliseconds(m_times.front(), m_times.back(), m_clock)));
    m_reported = true;
}

} // namespace oal
