#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace Utilities::Timing {

enum EType : std::int32_t {
    EType_Start = 0,
    EType_Stop = 1,
};

struct TimeMeasurment {
    EType m_type = EType_Start;
    double m_time = 0.0; // seconds
    double m_elapsed = 0.0; // seconds since the previous entry of the series, never negative
    QString m_label;
};

// Named time series: per name, every start and stop with the time between
// them. Not synchronised itself; SeriesRegistry puts one behind a lock.
class TimeManager {
public:
    struct Stats {
        double m_lastTime = 0.0;
        double m_total = 0.0;
        std::vector<TimeMeasurment> m_measurements;
    };

    // An empty name removes every series.
    void reset(const QString& name);
    void startTimeSeries(const QString& name, const QString& label, double time);
    // On an absent series this is a start, whatever the type.
    void addMeasurement(const QString& name, const QString& label, double time, EType type);

    int countMeasurements(const QString& name) const;
    // Detail 0: totals only; 1: every stop with 6 decimals; 2: every entry.
    QString message(const QString& name, int detail) const;
    void printSeries(const QString& name, int detail) const;
    void printAllSeries(int detail) const;

    // Series whose name contains text (case-sensitive), in name order.
    std::vector<std::vector<TimeMeasurment>> findData(const QString& text) const;
    QStringList findLabels(const QString& text) const;

    const Stats* find(const QString& name) const;

private:
    std::map<QString, Stats> m_series;
};

} // namespace Utilities::Timing
