/*
 * Logs a warning that a stored list has the wrong length, giving its group, key and both counts.
 */
#include "config/ConfigValue.h"

#include "ConfigLog.h"

namespace Utilities::ConfigValue::detail {

void warnListCount(const ConfigBase& set, const ConfigKey& key, int expected, int found)
{
    configLogWarning("%s/%s holds %d values where %d are needed; the default is used instead.",
        qPrintable(set.group()), qPrintable(key.key), found, expected);
}

} // namespace Utilities::ConfigValue::detail
