#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <config/ConfigVis.h>

#include <QString>

namespace Core {

std::shared_ptr<Utilities::ConfigCore> processCoreSet()
{
    static const std::shared_ptr<Utilities::ConfigCore> set
        = std::make_shared<Utilities::ConfigCore>(QString());
    return set;
}

std::shared_ptr<Utilities::ConfigVis> processVisSet()
{
    static const std::shared_ptr<Utilities::ConfigVis> set
        = std::make_shared<Utilities::ConfigVis>(QString());
    return set;
}

} // namespace Core
