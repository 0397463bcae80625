/*
 * Wraps the given HAL in an image bouncer, whose discard limit and minimum movement come from a
 * core set opened for this call.
 */
#include "core/factory/ImageBouncerPolicies.h"

#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <device/hal/HalImageBouncer.h>

namespace Core {

HalPtr ImageBouncerPolicy::createImageBouncer(const HalPtr& hal) const
{
    const auto config = processCoreSet();
    return std::make_shared<Hal::HalImageBouncer>(config->maximalConsecutiveDiscard(), hal,
        config->minimumBouncerTranslation(), config->minimumBouncerRotation());
}

} // namespace Core
