// Kept apart from the Qt-using policies: the detector's header has a
// member named like a Qt keyword macro.
#include "core/factory/PreprocessorPolicies.h"

#include <imgproc/detection/FASTCornerDetector.h>

namespace Core {

std::shared_ptr<tracking::FASTCornerDetector> FeatureDetectorPolicy::createFeatureDetector() const
{
    return std::make_shared<tracking::FASTCornerDetector>();
}

} // namespace Core
