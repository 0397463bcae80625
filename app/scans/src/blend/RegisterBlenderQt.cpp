/*
 * Installs a factory through which shared BlenderQt objects are created behind the BlenderAbstract
 * interface, passing both flags on unchanged.
 */
#include "scans/blend/RegisterBlenderQt.h"

#include "render/blend/BlenderQtBuilder.h"
#include "scans/blend/BlenderQt.h"

namespace rendering {

void registerBlenderQt()
{
    setBlenderQtBuilder([](bool extendedPainter, bool highlightingOn) -> std::shared_ptr<BlenderAbstract> {
        return std::make_shared<BlenderQt>(extendedPainter, highlightingOn);
    });
}

} // namespace rendering
