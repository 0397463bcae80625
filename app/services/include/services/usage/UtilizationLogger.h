#pragma once

#include "veneer/Logger.h"

#include <QString>
#include <QTextStream>

// The usage log: "Utilization.log" in the application log folder, recording
// what the user does for the beta programme. Nothing is recorded unless
// Logging::Secret::measurementEnabled is on, and the recording forms test
// that flag before they build any text:
//
//     LOG_MEASUREMENT("Application", "Open file", path);
//     LOG_MEASUREMENT_CHANGED("EditMode", "Brightness slider");
//
// Every record goes to the logger "Utilization.<category>" (the logger
// "Utilization" itself for an empty category), which has no appender of its
// own; the "Utilization" logger carries the usage log's rolling appender.
// Main thread only: the lazy set-up and the repeat key have no lock.
namespace Logging {
namespace Secret {

// Recording is on. Written only by setMeasurementEnabled.
extern bool measurementEnabled;
// Category and text of the last repeat-suppressed record, run together.
extern QString lastMeasurement;

// An INFO stream on the category's logger; the record is written when the
// stream is destroyed at the end of the statement. The first call of a
// process, and the first after shutdown(), opens the usage log and writes
// the banner "<<< NEW SESSION >>>".
QLoggerINFO_ getMeasurementStream(const QString& category);

void setMeasurementEnabled(bool on);

// Rolls the usage log over now: the records so far move to
// "Utilization.log.1". Does nothing while the usage log is not open.
void rollOverMeasurementLog();

// Closes the usage log and deletes every file of the log folder whose name
// begins with "Utilization.log". Leaves measurementEnabled alone.
void shutdown();

// The folder the usage log lives in: the configured log folder, or the path
// registry's log folder while logging is not configured yet.
QString measurementLogDirectory();

template <typename... Values> void insertMeasurement(QLoggerINFO_&& stream, const Values&... values)
{
    (stream << ... << values);
}

// The repeat key of a category and a text: the two written one after the
// other, with no separator.
template <typename Category, typename Text> QString measurementKey(const Category& category, const Text& text)
{
    QString key;
    QTextStream(&key) << category << text;
    return key;
}

} // namespace Secret
} // namespace Logging

// Records the category's text and values, and breaks any run of repeated
// records.
#define LOG_MEASUREMENT(category, ...)                                                                       \
    do {                                                                                                     \
        if (Logging::Secret::measurementEnabled) {                                                           \
            Logging::Secret::lastMeasurement.clear();                                                        \
            Logging::Secret::insertMeasurement(                                                              \
                Logging::Secret::getMeasurementStream(category), __VA_ARGS__);                               \
        }                                                                                                    \
    } while (false)

// Records the category's text unless the last repeat-suppressed record had the
// same key, so that a slider drag or a pan gives one line.
#define LOG_MEASUREMENT_CHANGED(category, text)                                                              \
    do {                                                                                                     \
        if (Logging::Secret::measurementEnabled) {                                                           \
            const QString qpMeasurementKey = Logging::Secret::measurementKey(category, text);                \
            if (qpMeasurementKey != Logging::Secret::lastMeasurement) {                                      \
                Logging::Secret::insertMeasurement(Logging::Secret::getMeasurementStream(category), text);   \
                Logging::Secret::lastMeasurement = qpMeasurementKey;                                         \
            }                                                                                                \
        }                                                                                                    \
    } while (false)
