#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <config/ConfigVis.h>

#include <QString>

namespace Core {

// A set opened afresh for each chain: a set kept for the process would stay
// bound to the settings file it first opened, and a chain built after the
// settings folder moved (a test's home of its own) would read a file no
// longer there, and so the keys' defaults.
std::shared_ptr<Utilities::ConfigCore> processCoreSet()
{
    return std::make_shared<Utilities::ConfigCore>(QString());
}

std::shared_ptr<Utilities::ConfigVis> processVisSet()
{
    return std::make_shared<Utilities::ConfigVis>(QString());
}

} // namespace Core
