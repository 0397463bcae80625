#pragma once

#include <preproc/undis/UndistorterAbstract.h>
#include <preproc/undis/UndistorterFactory.h>

#include <memory>

namespace core {
class Configuration;
}
namespace Utilities {
class UserData;
}
namespace imgproc {
class ColorBalancerAbstract;
}
namespace pipeline {
class GammaEnhancerAbstract;
class PreprocessorAbstract;
class ThresholdControllerAbstract;
} // namespace pipeline
namespace tracking {
class FASTCornerDetector;
}

namespace Core {

using ConfigurationPtr = std::shared_ptr<core::Configuration>;
using ColorBalancerPtr = std::shared_ptr<imgproc::ColorBalancerAbstract>;
using UndistorterPtr = std::shared_ptr<imgproc::UndistorterAbstract>;

// The path-calibration file of the model-6 scanner, read by its undistorter.
extern const char* const kModel6CalibrationFile;
// The rolling-shutter factor of the model-6 scanner's GPU undistorter.
constexpr float kModel6RollingShutterFactor = 500.0f;

// Preprocessing without any processing: frames pass as the device made them.
class NoPreprocessorPolicy {
public:
    std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(
        int mouseModel, const Utilities::UserData& userData, const ConfigurationPtr& configuration) const;
};

class NoColorBalancerPolicy {
public:
    ColorBalancerPtr createColorBalancer(
        const Utilities::UserData&, const imgproc::ImageRegion&, const ConfigurationPtr&) const;
};

// Shading correction fitted from the scanner's colour calibration, mapping
// the dark reference to black and the bright one to 250.
class NurbsColorBalancerPolicy {
public:
    ColorBalancerPtr createColorBalancer(const Utilities::UserData& userData,
        const imgproc::ImageRegion& region, const ConfigurationPtr&) const;
};

class NoGammaEnhancerPolicy {
public:
    std::shared_ptr<pipeline::GammaEnhancerAbstract> createGammaEnhancer(const Utilities::UserData&) const
    {
        return nullptr;
    }
};

// Only the products whose sensors need it get a gamma enhancer, and only
// while "enableGammaEnhancement" is on.
class GammaEnhancerPolicy {
public:
    static bool productUsesGamma(int product);

    std::shared_ptr<pipeline::GammaEnhancerAbstract> createGammaEnhancer(
        const Utilities::UserData& userData) const;
};

// The undistorter settings from the scanner's calibration: region of
// interest (height first: the undistorter sees the frame turned by a
// quarter), the crop region, intrinsics, tilt and distortion.
imgproc::UndistorterFactory undistorterSettings(
    int mouseModel, const Utilities::UserData& userData, const imgproc::ImageRegion& cropRegion);

class NoUndistorterPolicy {
public:
    UndistorterPtr createUndistorter(
        int, const Utilities::UserData&, const imgproc::ImageRegion&, const ConfigurationPtr&) const;
};

class UndistorterPolicy {
public:
    UndistorterPtr createUndistorter(int mouseModel, const Utilities::UserData& userData,
        const imgproc::ImageRegion& cropRegion, const ConfigurationPtr&) const;
};

// The undistorter of the scanner models. The Core setting
// "undistorterPlacement" (imgproc::EUndistorterPlacement) puts it on the
// GPU or, where the engine's OpenGL renders in software, on the CPU (the
// combined CPU undistorter, which also takes over the pipeline's turn).
class UndistorterGPUPolicy {
public:
    // The settings of the GPU kinds (model 6: calibration file and rolling
    // shutter; colour output).
    static imgproc::UndistorterFactory gpuSettings(
        int mouseModel, const Utilities::UserData& userData, const imgproc::ImageRegion& cropRegion);

    UndistorterPtr createUndistorter(int mouseModel, const Utilities::UserData& userData,
        const imgproc::ImageRegion& cropRegion, const ConfigurationPtr&) const;
};

// The GPU undistorter that applies the shading correction as it
// undistorts (output = input x slope + intercept per channel), from the
// correction images of a colour balancer fitted over the crop region and
// turned into the working orientation. Used with NoColorBalancerPolicy.
// Placed on the GPU or the CPU as UndistorterGPUPolicy's undistorter is.
class UndistorterGPUCombinedPolicy {
public:
    UndistorterPtr createUndistorter(int mouseModel, const Utilities::UserData& userData,
        const imgproc::ImageRegion& cropRegion, const ConfigurationPtr& configuration) const;
};

class FeatureDetectorPolicy {
public:
    std::shared_ptr<tracking::FASTCornerDetector> createFeatureDetector() const;
};

// The feature-count controller of the corner detector: the far gains differ
// from the near ones only in a four times larger proportional gain.
class ThresholdControllerPolicy {
public:
    std::shared_ptr<pipeline::ThresholdControllerAbstract> createThresholdController() const;
};

// The modular preprocessor over the crop region, in the Driver set's depth
// and channel count, turned into the model's working orientation.
std::shared_ptr<pipeline::PreprocessorAbstract> assembleModularPreprocessor(const imgproc::ImageRegion& crop,
    int mouseModel, const Utilities::UserData& userData, ColorBalancerPtr colorBalancer,
    std::shared_ptr<pipeline::GammaEnhancerAbstract> gammaEnhancer, UndistorterPtr undistorter,
    std::shared_ptr<pipeline::ThresholdControllerAbstract> thresholdController,
    std::shared_ptr<tracking::FASTCornerDetector> featureDetector);

} // namespace Core
