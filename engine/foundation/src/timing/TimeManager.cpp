#include "foundation/timing/TimeManager.h"

#include <QDebug>

namespace Utilities::Timing {

void TimeManager::reset(const QString& name)
{
    if (name.isEmpty())
        m_series.clear();
    else
        m_series.erase(name);
}

void TimeManager::startTimeSeries(const QString& name, const QString& label, double time)
{
    Stats& stats = m_series[name];
    stats.m_lastTime = time;
    stats.m_measurements.push_back(TimeMeasurment{EType_Start, time, 0.0, label});
}

void TimeManager::addMeasurement(const QString& name, const QString& label, double time, EType type)
{
    auto it = m_series.find(name);
    if (it == m_series.end()) {
        startTimeSeries(name, label, time);
        return;
    }
    Stats& stats = it->second;
    const double elapsed = time > stats.m_lastTime ? time - stats.m_lastTime : 0.0;
    stats.m_lastTime = time;
    stats.m_total += elapsed;
    stats.m_measurements.push_back(TimeMeasurment{type, time, elapsed, label});
}

int TimeManager::countMeasurements(const QString& name) const
{
    const Stats* stats = find(name);
    if (!stats)
        return 0;
    int count = 0;
    for (const TimeMeasurment& m : stats->m_measurements)
        count += m.m_type == EType_Stop ? 1 : 0;
    return count;
}

QString TimeManager::message(const QString& name, int detail) const
{
    const Stats* stats = find(name);
    if (!stats)
        return QString();

    // The multi-argument form of arg() fills all placeholders in one pass, so a
    // "%" inside a name or label is printed as it is.
    const int count = countMeasurements(name);
    QString text = QStringLiteral("%1: %2s (%3 measurement%4)")
                       .arg(name, QString::number(stats->m_total, 'g', 6), QString::number(count),
                           count > 1 ? QStringLiteral("s") : QString());
    if (detail <= 0)
        return text;

    const QString indent = QStringLiteral("\n") + QString(name.size() + 2, QLatin1Char(' '));
    for (const TimeMeasurment& m : stats->m_measurements) {
        if (detail == 1) {
            if (m.m_type != EType_Stop)
                continue;
            text += indent
                + QStringLiteral("%1 - %2s elapsed").arg(m.m_label, QString::number(m.m_elapsed, 'f', 6));
        } else {
            const bool stop = m.m_type != EType_Start;
            const QString elapsed = m.m_type == EType_Stop
                ? QStringLiteral(" - %1s elapsed").arg(QString::number(m.m_elapsed, 'f', 3))
                : QString();
            text += indent
                + QStringLiteral("%1 - %2%3")
                      .arg(m.m_label, stop ? QStringLiteral("stop") : QStringLiteral("start"), elapsed);
        }
    }
    return text;
}

void TimeManager::printSeries(const QString& name, int detail) const
{
    if (!find(name)) {
        qDebug().noquote() << QStringLiteral("Series not found: \"%1\"").arg(name);
        return;
    }
    qDebug().noquote() << message(name, detail);
}

void TimeManager::printAllSeries(int detail) const
{
    for (const auto& entry : m_series)
        qDebug().noquote() << message(entry.first, detail);
}

std::vector<std::vector<TimeMeasurment>> TimeManager::findData(const QString& text) const
{
    std::vector<std::vector<TimeMeasurment>> data;
    for (const auto& entry : m_series) {
        if (entry.first.contains(text, Qt::CaseSensitive))
            data.push_back(entry.second.m_measurements);
    }
    return data;
}

QStringList TimeManager::findLabels(const QString& text) const
{
    QStringList names;
    for (const auto& entry : m_series) {
        if (entry.first.contains(text, Qt::CaseSensitive))
            names << entry.first;
    }
    return names;
}

const TimeManager::Stats* TimeManager::find(const QString& name) const
{
    auto it = m_series.find(name);
    return it == m_series.end() ? nullptr : &it->second;
}

} // namespace Utilities::Timing
