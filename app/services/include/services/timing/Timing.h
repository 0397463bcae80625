#pragma once

// The application's build of the timing functions: the same named time
// series as the engine's Utilities::Timing, over the application's own
// registry and global timing lock, so the two never see each other's series.
// The stopwatch and the frame-rate clock are shared with the engine as
// Utilities::Stopwatch and Utilities::FPSClock.

#include "foundation/timing/FPSClock.h"
#include "foundation/timing/SeriesRegistry.h"
#include "foundation/timing/Stopwatch.h"
#include "foundation/timing/TimeManager.h"

namespace pb_utilities::Timing {

using Utilities::Timing::EType;
using Utilities::Timing::EType_Start;
using Utilities::Timing::EType_Stop;
using Utilities::Timing::TimeManager;
using Utilities::Timing::TimeMeasurment;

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
Utilities::Timing::SeriesRegistry& applicationRegistry();

} // namespace pb_utilities::Timing
