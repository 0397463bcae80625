#pragma once

// The engine's build of the timing functions: named time series over the
// engine's own registry and global timing lock. The application has its own
// build with the same functions in pb_utilities::Timing; a series started
// through one is absent from the other.

#include "foundation/timing/SeriesRegistry.h"
#include "foundation/timing/TimeManager.h"

namespace Utilities::Timing {

// The time of day in seconds.
double now();
// Seconds from time to now, 0 when time lies in the future.
double secondsSince(double time);

double startSeries(const QString& name, const QString& label = QString());
double stopSeries(const QString& name, const QString& label = QString());
void printSeries(const QString& name = QString(), int detail = 0);
void resetSeries(const QString& name = QString());
void resetSeries(const QStringList& names);
double seriesTotal(const QString& name);
std::vector<TimeMeasurment> seriesMeasurements(const QString& name);
std::vector<std::vector<TimeMeasurment>> findSeriesData(const QString& text);
QStringList findSeriesLabels(const QString& text);

// The registry behind the functions above.
SeriesRegistry& engineRegistry();

} // namespace Utilities::Timing
