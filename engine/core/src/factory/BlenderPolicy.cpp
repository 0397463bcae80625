/*
 * Builds the blender from the user data's geometry and from configuration sets opened for this one
 * call.
 */
#include "core/factory/BlenderPolicy.h"

#include "core/factory/ProcessConfigSets.h"
#include "core/factory/ProcessingValues.h"

#include <config/ConfigCore.h>
#include <config/ConfigVis.h>
#include <device/hwdata/UserData.h>
#include <render/blend/BlenderAbstract.h>
#include <render/blend/BlenderFactory.h>

namespace Core {

std::shared_ptr<rendering::BlenderAbstract> BlenderPolicy::createBlender(
    const Utilities::UserData& userData, int painterType) const
{
    const auto core = processCoreSet();
    const auto vis = processVisSet();
    const double px = pixelSize(userData);
    // Colours follow the driver: four channels turn them on, any other number turns them off, and
    // the create call below reads the value back.
    vis->set(Utilities::ConfigVis::keys().enableColors, driverChannels() == 4, false);
    // Showing hotspots overrides the configured discard limit with zero.
    const int maximalDiscard = core->showHotspots() ? 0 : core->maximalBlenderConsecutiveDiscard();
    // Height goes before width.
    return rendering::BlenderFactory::create(painterType, px, px, usableHeight(userData),
        usableWidth(userData), vis->enableColors(), core->minimumBlenderTranslation(),
        core->minimumBlenderRotation(), maximalDiscard, core->showDebugItems(), core->showHotspots());
}

} // namespace Core
