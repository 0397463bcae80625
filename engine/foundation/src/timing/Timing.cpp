#include "foundation/timing/Timing.h"

namespace Utilities::Timing {

double now()
{
    return WallClock::system().now().toSeconds();
}

double secondsSince(double time)
{
    const double seconds = now() - time;
    return seconds < 0.0 ? 0.0 : seconds;
}

SeriesRegistry& engineRegistry()
{
    static SeriesRegistry registry;
    return registry;
}

double startSeries(const QString& name, const QString& label)
{
    return engineRegistry().startSeries(name, label);
}

double stopSeries(const QString& name, const QString& label)
{
    return engineRegistry().stopSeries(name, label);
}

void printSeries(const QString& name, int detail)
{
    engineRegistry().printSeries(name, detail);
}

void resetSeries(const QString& name)
{
    engineRegistry().resetSeries(name);
}

void resetSeries(const QStringList& names)
{
    engineRegistry().resetSeries(names);
}

double seriesTotal(const QString& name)
{
    return engineRegistry().seriesTotal(name);
}

std::vector<TimeMeasurment> seriesMeasurements(const QString& name)
{
    return engineRegistry().seriesMeasurements(name);
}

std::vector<std::vector<TimeMeasurment>> findSeriesData(const QString& text)
{
    return engineRegistry().findSeriesData(text);
}

QStringList findSeriesLabels(const QString& text)
{
    return engineRegistry().findSeriesLabels(text);
}

} // namespace Utilities::Timing
