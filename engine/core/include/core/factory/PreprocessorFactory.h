#pragma once

#include "core/factory/PreprocessorPolicies.h"
#include "core/factory/ProcessingValues.h"

#include <boost/core/noncopyable.hpp>

#include <stdexcept>

namespace Core {

class PreprocessorFactoryAbstract : private boost::noncopyable {
public:
    virtual ~PreprocessorFactoryAbstract() = default;

    virtual std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(
        int mouseModel, const Utilities::UserData& userData, const ConfigurationPtr& configuration)
        = 0;
};

// The modular preprocessor assembled from one policy per component. The
// colour balancer is fitted over the region the undistorter delivers.
template <class ColorBalancerP, class GammaEnhancerP, class UndistorterP,
    class FeatureDetectorP = FeatureDetectorPolicy, class ThresholdControllerP = ThresholdControllerPolicy>
class PreprocessorFactory : public PreprocessorFactoryAbstract,
                            public ColorBalancerP,
                            public GammaEnhancerP,
                            public UndistorterP,
                            public FeatureDetectorP,
                            public ThresholdControllerP {
public:
    std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(
        int mouseModel, const Utilities::UserData& userData, const ConfigurationPtr& configuration) override
    {
        const imgproc::ImageRegion crop = cropRegion(userData);
        const UndistorterPtr undistorter = this->createUndistorter(mouseModel, userData, crop, configuration);
        // A GPU undistorter needs an OpenGL context; without one the chain
        // cannot be built, and a preprocessor without undistorter would
        // fail on its first frame instead.
        if (!undistorter)
            throw std::runtime_error("The undistorter could not be created.");
        const imgproc::ImageRegion output = undistorter->outputRegion(crop);
        const ColorBalancerPtr balancer = this->createColorBalancer(userData, output, configuration);
        auto gamma = this->createGammaEnhancer(userData);
        auto detector = this->createFeatureDetector();
        auto controller = this->createThresholdController();
        return assembleModularPreprocessor(crop, mouseModel, userData, balancer, std::move(gamma),
            undistorter, std::move(controller), std::move(detector));
    }
};

} // namespace Core
