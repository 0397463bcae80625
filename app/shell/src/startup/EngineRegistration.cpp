#include "shell/startup/EngineRegistration.h"

#include "scans/blend/RegisterBlenderQt.h"

#include <core/kit/CoreAccess.h>
#include <core/kit/MachineOCR.h>
#include <preproc/undis/UndistorterGpuInstall.h>

// Last: inside namespace Core the class Core hides the namespace of the same name.
#include <core/core/CoreFacadeAccess.h>

#include <core/factory/CoreFactoryCatalogue.h>

#include <memory>

namespace shell {

void registerEngineParts()
{
    auto catalogue = std::make_shared<Core::CoreFactoryCatalogue>();
    velmor::registerCoreFactory([catalogue](const std::shared_ptr<core::Configuration>& configuration) {
        return Core::makeCoreAccess(configuration, catalogue);
    });
    velmor::registerMachineOCR();
    rendering::registerBlenderQt();
    imgproc::installUndistorterGpu();
}

} // namespace shell
