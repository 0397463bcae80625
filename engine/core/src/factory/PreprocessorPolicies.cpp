/*
 * Supplies the exchangeable parts of a preprocessing chain: colour balancer, gamma enhancer,
 * undistorter and threshold controller, plus a dummy preprocessor for chains that need none. The
 * undistorter policies share one path: common camera settings are filled in first, model-specific
 * values are added next, and the finished settings create the CPU, GPU or combined variant. The
 * combined variant also takes in the colour correction, using the same NURBS balancer that the
 * separate colour policy returns.
 */
#include "core/factory/PreprocessorPolicies.h"

#include "core/factory/ProcessConfigSets.h"
#include "core/factory/ProcessingValues.h"

#include <config/ConfigCore.h>
#include <config/ConfigDriver.h>
#include <config/ConfigManager.h>
#include <config/Enums.h>
#include <device/hwdata/UserData.h>
#include <foundation/image/CvBridge.h>
#include <imgproc/processing/Conversions.h>
#include <preproc/balance/ColorBalancerFactory.h>
#include <preproc/balance/ColorBalancerNull.h>
#include <preproc/balance/ColorBalancerNurbsOpenCV.h>
#include <preproc/pipeline/GammaEnhancer.h>
#include <preproc/pipeline/PreprocessorDummy.h>
#include <preproc/pipeline/ThresholdControllerAsymmetric.h>
#include <preproc/undis/UndistorterGpuInstall.h>
#include <preproc/undis/UndistorterPlacement.h>

#include <opencv2/core.hpp>

#include <algorithm>

namespace Core {

// The leading ":/" names a file in Qt's resource system, not one on disk.
const char* const kModel6CalibrationFile = ":/velmor_mosaix_config.json";

namespace {

constexpr int kModel6 = 6;
const std::array<int, 3> kDarkTarget{0, 0, 0};
const std::array<int, 3> kBrightTarget{250, 250, 250};

// Shared by the separate colour policy and the combined GPU undistorter, so both correct colours
// from the same sampling points and smoothing values.
std::shared_ptr<imgproc::ColorBalancerNurbsOpenCV> nurbsBalancer(
    const Utilities::UserData& userData, const imgproc::ImageRegion& region)
{
    const Utilities::ColorParams& colour = userData.colorParams();
    const Utilities::RoiParams& roi = userData.roiParams();
    // Three factors are read below, so the array must hold at least that many.
    const float* smoothing = colour.nurbsSmoothingFactors();
    return imgproc::createColorBalancerNurbsOpenCV(colour.firstSamplingPoints(),
        colour.secondSamplingPoints(), roi.width(), roi.height(),
        {region.x0, region.y0, region.x1, region.y1}, {smoothing[0], smoothing[1], smoothing[2]},
        static_cast<unsigned>(colour.nurbsModelSize()),
        static_cast<unsigned>(colour.nurbsNSmoothingIterations()), processCoreSet(), driverChannels() == 4,
        kDarkTarget, kBrightTarget);
}

// The correction image turned into the working orientation of the frames.
cv::Mat orientedCorrection(const cv::Mat& source, int rotationCode)
{
    // A view into a larger image has gaps between its rows; cloning packs them together before the
    // raw data pointer is used.
    const cv::Mat input = source.isContinuous() ? source : source.clone();
    // Rows and columns are swapped for a quarter turn: an input of 480 rows and 640 columns needs
    // 640 rows and 480 columns.
    cv::Mat turned = cv::Mat::zeros(input.cols, input.rows, input.type());
    imgproc::rotateImage(input.data, static_cast<int>(input.step), turned.data, static_cast<int>(turned.step),
        input.cols, input.rows, core::pixelTypeFromCvType(input.type()), rotationCode);
    return turned;
}

} // namespace

std::shared_ptr<pipeline::PreprocessorAbstract> NoPreprocessorPolicy::createPreprocessor(
    int, const Utilities::UserData& userData, const ConfigurationPtr&) const
{
    // The dummy gets the full region size, with no crop or clip offsets taken off.
    const Utilities::RoiParams& roi = userData.roiParams();
    return pipeline::createPreprocessorDummy(imgproc::createColorBalancerNull(), roi.width(), roi.height(),
        driverDepth(), driverChannels(), userData.undistortionParams().pixelSize());
}

ColorBalancerPtr NoColorBalancerPolicy::createColorBalancer(
    const Utilities::UserData&, const imgproc::ImageRegion&, const ConfigurationPtr&) const
{
    return imgproc::createColorBalancerNull();
}

ColorBalancerPtr NurbsColorBalancerPolicy::createColorBalancer(
    const Utilities::UserData& userData, const imgproc::ImageRegion& region, const ConfigurationPtr&) const
{
    return nurbsBalancer(userData, region);
}

// Static, so the product rule can be asked without building an enhancer.
bool GammaEnhancerPolicy::productUsesGamma(int product)
{
    return Utilities::Enums::hasOwnOptics(product);
}

std::shared_ptr<pipeline::GammaEnhancerAbstract> GammaEnhancerPolicy::createGammaEnhancer(
    const Utilities::UserData& userData) const
{
    // Both the product and the setting must allow gamma. The product is tested first, so the core
    // set is opened only for products that qualify. Callers must accept a null result.
    if (!productUsesGamma(userData.infoParams().product()) || !processCoreSet()->enableGammaEnhancement())
        return nullptr;
    return pipeline::createGammaEnhancer();
}

// The settings common to the CPU and GPU undistorters. The model number is unused here; callers
// add what depends on it to the copy they get back.
imgproc::UndistorterFactory undistorterSettings(
    int, const Utilities::UserData& userData, const imgproc::ImageRegion& cropRegion)
{
    const Utilities::UndistortionParams& undistortion = userData.undistortionParams();
    const Utilities::RoiParams& roi = userData.roiParams();
    imgproc::Homography tilt{};
    // The user data stores eight of the nine homography values. A homography is defined only up to
    // scale, so the last one is fixed at 1.
    std::copy(undistortion.tiltH(), undistortion.tiltH() + 8, tilt.begin());
    tilt[8] = 1.0;
    imgproc::DistortionCoefficients coefficients{};
    // Exactly five coefficients are copied, so the source must hold at least five.
    std::copy(undistortion.distCoefficients(), undistortion.distCoefficients() + 5, coefficients.begin());

    imgproc::UndistorterFactory settings;
    // Height comes before width in this call.
    settings.setCameraParams(roi.height(), roi.width(), cropRegion, tilt, coefficients,
        undistortion.focalLength(), undistortion.principalPointX(), undistortion.principalPointY());
    return settings;
}

UndistorterPtr NoUndistorterPolicy::createUndistorter(
    int, const Utilities::UserData&, const imgproc::ImageRegion&, const ConfigurationPtr&) const
{
    // Even without undistortion the chain gets an undistorter object, of the null kind, so it
    // needs no special case for a missing one.
    return imgproc::UndistorterFactory().create(imgproc::EUndistorterKind_Null);
}

UndistorterPtr UndistorterPolicy::createUndistorter(int mouseModel, const Utilities::UserData& userData,
    const imgproc::ImageRegion& cropRegion, const ConfigurationPtr&) const
{
    imgproc::UndistorterFactory settings = undistorterSettings(mouseModel, userData, cropRegion);
    // Only this model reads its calibration from the bundled file; the others rely on the user
    // data values alone.
    if (mouseModel == kModel6)
        settings.setConfigFile(kModel6CalibrationFile);
    return settings.create(imgproc::EUndistorterKind_Cpu);
}

// Used by both GPU policies, so the plain and the combined undistorter start from the same
// settings.
imgproc::UndistorterFactory UndistorterGPUPolicy::gpuSettings(
    int mouseModel, const Utilities::UserData& userData, const imgproc::ImageRegion& cropRegion)
{
    imgproc::UndistorterFactory settings = undistorterSettings(mouseModel, userData, cropRegion);
    // On top of the calibration file used on the CPU path, the GPU path sets a rolling shutter
    // factor for this model.
    if (mouseModel == kModel6) {
        settings.setConfigFile(kModel6CalibrationFile);
        settings.setRollingShutterFactor(kModel6RollingShutterFactor);
    }
    settings.setBinarize(false);
    return settings;
}

UndistorterPtr UndistorterGPUPolicy::createUndistorter(int mouseModel, const Utilities::UserData& userData,
    const imgproc::ImageRegion& cropRegion, const ConfigurationPtr&) const
{
    // Installation comes before creation, here and in the combined policy, so that the GPU kind is
    // in place when it is asked for.
    imgproc::installUndistorterGpu();
    return imgproc::createPlacedUndistorter(gpuSettings(mouseModel, userData, cropRegion),
        imgproc::EUndistorterKind_Gpu, orientationCode(mouseModel), processCoreSet()->undistorterPlacement());
}

UndistorterPtr UndistorterGPUCombinedPolicy::createUndistorter(int mouseModel,
    const Utilities::UserData& userData, const imgproc::ImageRegion& cropRegion,
    const ConfigurationPtr&) const
{
    imgproc::UndistorterFactory settings
        = UndistorterGPUPolicy::gpuSettings(mouseModel, userData, cropRegion);
    // The balancer is built only for its slope and intercept maps and is released when this method
    // returns; no frame passes through it.
    const auto balancer = nurbsBalancer(userData, cropRegion);
    const int rotationCode = orientationCode(mouseModel);
    // The maps are turned with the same code that is handed to the placement below. With different
    // codes, the correction would land on the wrong pixels.
    settings.setColorCorrectionMaps(orientedCorrection(balancer->slope(), rotationCode),
        orientedCorrection(balancer->intercept(), rotationCode));
    imgproc::installUndistorterGpu();
    return imgproc::createPlacedUndistorter(settings, imgproc::EUndistorterKind_GpuCombined, rotationCode,
        processCoreSet()->undistorterPlacement());
}

std::shared_ptr<pipeline::ThresholdControllerAbstract>
ThresholdControllerPolicy::createThresholdController() const
{
    const auto config = processCoreSet();
    const float gainP = static_cast<float>(config->gainP());
    const float gainI = static_cast<float>(config->gainI());
    const float gainD = static_cast<float>(config->gainD());
    // Two sets of gains are passed. They differ only in the proportional part, which is four times
    // as large in the second: a gainP of 0.5 gives 0.5 and 2.0.
    return pipeline::createThresholdControllerAsymmetric(config->featureReference(),
        config->featureThreshold(), config->minThreshold(), config->maxThreshold(), gainP, gainI, gainD,
        4.0f * gainP, gainI, gainD);
}

} // namespace Core
