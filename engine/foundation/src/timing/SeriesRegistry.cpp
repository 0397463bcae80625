#include "foundation/timing/SeriesRegistry.h"

#include <limits>

namespace Utilities::Timing {

namespace {

QString labelOrStart(const QString& label)
{
    return label.isEmpty() ? QStringLiteral("Start") : label;
}

} // namespace

SeriesRegistry::SeriesRegistry(const WallClock& clock)
    : m_clock(clock)
{
}

double SeriesRegistry::startSeries(const QString& name, const QString& label)
{
    const double now = m_clock.now().toSeconds();
    std::lock_guard<std::mutex> lock(m_lock);
    m_manager.startTimeSeries(name, labelOrStart(label), now);
    return now;
}

double SeriesRegistry::stopSeries(const QString& name, const QString& label)
{
    const double now = m_clock.now().toSeconds();
    std::lock_guard<std::mutex> lock(m_lock);
    const TimeManager::Stats* stats = m_manager.find(name);
    const double previous = stats ? stats->m_lastTime : std::numeric_limits<double>::max();
    m_manager.addMeasurement(name, labelOrStart(label), now, EType_Stop);
    return now > previous ? now - previous : 0.0;
}

void SeriesRegistry::printSeries(const QString& name, int detail)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (name.isEmpty())
        m_manager.printAllSeries(detail);
    else
        m_manager.printSeries(name, detail);
}

void SeriesRegistry::resetSeries(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_manager.reset(name);
}

void SeriesRegistry::resetSeries(const QStringList& names)
{
    for (const QString& name : names)
        resetSeries(name);
}

double SeriesRegistry::seriesTotal(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const TimeManager::Stats* stats = m_manager.find(name);
    return stats ? stats->m_total : 0.0;
}

std::vector<TimeMeasurment> SeriesRegistry::seriesMeasurements(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const TimeManager::Stats* stats = m_manager.find(name);
    return stats ? stats->m_measurements : std::vector<TimeMeasurment>();
}

std::vector<std::vector<TimeMeasurment>> SeriesRegistry::findSeriesData(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_manager.findData(text);
}

QStringList SeriesRegistry::findSeriesLabels(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_manager.findLabels(text);
}

QString SeriesRegistry::message(const QString& name, int detail)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_manager.message(name, detail);
}

int SeriesRegistry::countMeasurements(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_manager.countMeasurements(name);
}

} // namespace Utilities::Timing
