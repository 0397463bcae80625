/*
 * Stores two text settings, a folder and a filter, in the "IO" group of the configuration. The
 * getters and setters go through two helpers that catch standard exceptions and log a warning, so
 * callers get a usable value or a plain yes or no instead of an exception.
 */
#include "scans/output/ConfigIO.h"

#include "store/ScanLog.h"

#include "veneer/ConfigKeys.h"
#include "veneer/QLogger.h"

#include <exception>

namespace {

// A failed read falls back to the key's own default, so the caller can't tell it from a value that
// was never set.
QString readText(const ConfigIO& config, const pb_utilities::ConfigKey& key)
{
    try {
        return config.get(key, true).toString();
    } catch (const std::exception& e) {
        QLOG_WARN(scans_detail::saveDialogLogger()) << "Cannot read" << config.fullKey(key.first) << e.what();
        return key.second.defaultValue().toString();
    }
}

bool writeText(ConfigIO& config, const pb_utilities::ConfigKey& key, const QString& value)
{
    try {
        config.set(key, value);
        return true;
    } catch (const std::exception& e) {
        QLOG_WARN(scans_detail::saveDialogLogger())
            << "Cannot write" << config.fullKey(key.first) << e.what();
        return false;
    }
}

} // namespace

ConfigIO::ConfigIO()
    : ConfigBase(false)
{
    setGroup(QStringLiteral("IO"));
}

ConfigIO::~ConfigIO() = default;

pb_utilities::PropertyMap ConfigIO::propertyMap() const
{
    // Built from the same key constants the getters and setters use, so names and defaults stay in
    // step.
    return {{configUi::savePath.first, configUi::savePath.second},
        {configUi::selectedFilter.first, configUi::selectedFilter.second}};
}

QString ConfigIO::savePath() const
{
    return readText(*this, configUi::savePath);
}

QString ConfigIO::selectedFilter() const
{
    return readText(*this, configUi::selectedFilter);
}

bool ConfigIO::setSavePath(const QString& folder)
{
    return writeText(*this, configUi::savePath, folder);
}

bool ConfigIO::setSelectedFilter(const QString& filter)
{
    return writeText(*this, configUi::selectedFilter, filter);
}
