// Kept apart from the Qt-using sources: the corner detector's header has a
// member named like a Qt keyword macro.
#include "core/factory/PreprocessorPolicies.h"
#include "core/factory/ProcessingValues.h"

#include <imgproc/detection/FASTCornerDetector.h>
#include <preproc/pipeline/PreprocessorModular.h>

namespace Core {

std::shared_ptr<tracking::FASTCornerDetector> FeatureDetectorPolicy::createFeatureDetector() const
{
    return std::make_shared<tracking::FASTCornerDetector>();
}

// Joins parts the caller has already built into one modular preprocessor. Depth and channel count
// come from the process-wide driver configuration, while the pixel transform follows the user data
// and the orientation follows the mouse model.
std::shared_ptr<pipeline::PreprocessorAbstract> assembleModularPreprocessor(const imgproc::ImageRegion& crop,
    int mouseModel, const Utilities::UserData& userData, ColorBalancerPtr colorBalancer,
    std::shared_ptr<pipeline::GammaEnhancerAbstract> gammaEnhancer, UndistorterPtr undistorter,
    std::shared_ptr<pipeline::ThresholdControllerAbstract> thresholdController,
    std::shared_ptr<tracking::FASTCornerDetector> featureDetector)
{
    // The shared pointers are moved on without a null check here; the gamma enhancer can be null,
    // since its policy returns nullptr when gamma is off.
    return pipeline::createPreprocessorModular(crop, driverDepth(), driverChannels(),
        pixelTransform(userData), orientationCode(mouseModel), std::move(colorBalancer),
        std::move(gammaEnhancer), std::move(undistorter), std::move(thresholdController),
        std::move(featureDetector));
}

} // namespace Core
