#pragma once

#include "foundation/timing/TimeManager.h"
#include "foundation/timing/WallClock.h"

#include <mutex>

namespace Utilities::Timing {

// A TimeManager behind its own lock, stamped from a wall clock. Each build of
// the timing functions (the engine's and the application's) owns exactly one,
// so each has one global timing lock and its own series. Every operation holds
// the lock for its whole body; the time stamp is taken before the lock, so
// under contention the stored time is that of the call.
class SeriesRegistry {
public:
    explicit SeriesRegistry(const WallClock& clock = WallClock::system());
    SeriesRegistry(const SeriesRegistry&) = delete;
    SeriesRegistry& operator=(const SeriesRegistry&) = delete;

    // An empty label is stored as "Start". Returns the time stamp.
    double startSeries(const QString& name, const QString& label);
    // Returns the seconds since the series' previous entry, 0 for an absent
    // series (which then gets a start entry) or a clock that stepped back.
    double stopSeries(const QString& name, const QString& label);
    // An empty name prints every series.
    void printSeries(const QString& name, int detail);
    void resetSeries(const QString& name);
    void resetSeries(const QStringList& names);
    double seriesTotal(const QString& name);
    std::vector<TimeMeasurment> seriesMeasurements(const QString& name);
    std::vector<std::vector<TimeMeasurment>> findSeriesData(const QString& text);
    QStringList findSeriesLabels(const QString& text);

    // The report text of one series, as printSeries prints it.
    QString message(const QString& name, int detail);
    int countMeasurements(const QString& name);

private:
    const WallClock& m_clock;
    std::mutex m_lock;
    TimeManager m_manager;
};

} // namespace Utilities::Timing
