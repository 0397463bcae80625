/*
 * Gives the application one set of timing series, shared by all callers: the series functions
 * forward to a single registry, while the two clock functions go straight to the underlying timing
 * library.
 */
#include "services/timing/Timing.h"

#include "foundation/timing/Timing.h"

namespace pb_utilities::Timing {

double now()
{
    // The qualified name is needed: a plain now() would be this function calling itself. The same
    // holds for secondsSince.
    return Utilities::Timing::now();
}

double secondsSince(double time)
{
    return Utilities::Timing::secondsSince(time);
}

// Created at the first call, so it can be used even while other static objects are being
// initialised. The language ensures a single construction across threads, but that does not extend
// to later calls on the registry.
Utilities::Timing::SeriesRegistry& applicationRegistry()
{
    static Utilities::Timing::SeriesRegistry registry;
    return registry;
}

double startSeries(const QString& name, const QString& label)
{
    return applicationRegistry().startSeries(name, label);
}

double stopSeries(const QString& name, const QString& label)
{
    return applicationRegistry().stopSeries(name, label);
}

void printSeries(const QString& name, int detail)
{
    applicationRegistry().printSeries(name, detail);
}

void resetSeries(const QString& name)
{
    applicationRegistry().resetSeries(name);
}

void resetSeries(const QStringList& names)
{
    applicationRegistry().resetSeries(names);
}

double seriesTotal(const QString& name)
{
    return applicationRegistry().seriesTotal(name);
}

std::vector<TimeMeasurment> seriesMeasurements(const QString& name)
{
    return applicationRegistry().seriesMeasurements(name);
}

std::vector<std::vector<TimeMeasurment>> findSeriesData(const QString& text)
{
    return applicationRegistry().findSeriesData(text);
}

QStringList findSeriesLabels(const QString& text)
{
    return applicationRegistry().findSeriesLabels(text);
}

} // namespace pb_utilities::Timing
