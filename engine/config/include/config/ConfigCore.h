#pragma once

#include "config/ConfigValue.h"
#include "config/Enums.h"

#include <vector>

// The keys of the "Core" set in declaration order: key text, getter kind,
// default. The enumeration keys hold plain ints.
#define QP_CONFIG_CORE_KEYS(X)                                                                               \
    X(infoFile, ConfigValue::String, QStringLiteral("info.txt"))                                             \
    X(userDataFile, ConfigValue::String, QStringLiteral("userData.bin"))                                     \
    X(configFile, ConfigValue::String, QStringLiteral("config.xml"))                                         \
    X(minimumBouncerTranslation, ConfigValue::Double, 0.0015)                                                \
    X(minimumBouncerRotation, ConfigValue::Double, 0.01)                                                     \
    X(maximalConsecutiveDiscard, ConfigValue::Int, 15)                                                       \
    X(painterType, ConfigValue::PlainInt, int(Enums::EPainter_Auto))                                         \
    X(minimumBlenderTranslation, ConfigValue::Double, 0.0075)                                                \
    X(minimumBlenderRotation, ConfigValue::Double, 0.0785)                                                   \
    X(maximalBlenderConsecutiveDiscard, ConfigValue::Int, 30)                                                \
    X(enableAntiAliasing, ConfigValue::Bool, false)                                                          \
    X(showDebugItems, ConfigValue::Bool, false)                                                              \
    X(showHotspots, ConfigValue::Bool, false)                                                                \
    X(enableGammaEnhancement, ConfigValue::Bool, true)                                                       \
    X(enableUndistorterBinarization, ConfigValue::Bool, false)                                               \
    X(gainP, ConfigValue::Double, 0.01)                                                                      \
    X(gainI, ConfigValue::Double, 0.001)                                                                     \
    X(gainD, ConfigValue::Double, 0.0)                                                                       \
    X(minThreshold, ConfigValue::Int, 20)                                                                    \
    X(maxThreshold, ConfigValue::Int, 150)                                                                   \
    X(featureSigmaInPixels, ConfigValue::Double, 0.45)                                                       \
    X(featureThreshold, ConfigValue::Int, 60)                                                                \
    X(featureReference, ConfigValue::Int, 300)                                                               \
    X(nFeaturesMin, ConfigValue::Int, 10)                                                                    \
    X(nFeaturesMax, ConfigValue::Int, 1000)                                                                  \
    X(fastTrackStrategy, ConfigValue::PlainInt, Enums::defaultFastTrackStrategy())                           \
    X(ratioThresholdFast, ConfigValue::Double, 0.6)                                                          \
    X(ratioThresholdQuality, ConfigValue::Double, 0.7)                                                       \
    X(nAssociationsMin, ConfigValue::Int, 5)                                                                 \
    X(nAssociationsMinHotspot, ConfigValue::Int, 7)                                                          \
    X(supporterUncertainty, ConfigValue::Int, 4)                                                             \
    X(qualityTrackStrategy, ConfigValue::PlainInt, Enums::defaultQualityTrackStrategy())                     \
    X(minimumCoreOverlap, ConfigValue::Double, 0.2)                                                          \
    X(nLastImagesExcluded, ConfigValue::Int, 10)                                                             \
    X(minDistImagesExcluded, ConfigValue::Double, 0.015)                                                     \
    X(nFramesPerBatchOptimization, ConfigValue::Int, 50)                                                     \
    X(nFramesEdgeCreationDisabled, ConfigValue::Int, 5)                                                      \
    X(nFramesLKMFallbackDelay, ConfigValue::Int, 5)                                                          \
    X(nFramesLKMSkip, ConfigValue::Int, 1)                                                                   \
    X(useConstantCovariances, ConfigValue::Bool, false)                                                      \
    X(nImagesToScanMax, ConfigValue::Int, 2000)                                                              \
    X(nImagesToScanMin, ConfigValue::Int, 1000)                                                              \
    X(nImagesToScanMaxObsolete, ConfigValue::Int, 2000)                                                      \
    X(nHotspotsMax, ConfigValue::Int, 8)                                                                     \
    X(nImagesInRam, ConfigValue::Int, 4)                                                                     \
    X(maxRenderTimeMs, ConfigValue::Int, 200)                                                                \
    X(enableLongScans, ConfigValue::Bool, false)                                                             \
    X(subsamplingFactorOM, ConfigValue::Double, 1.2)                                                         \
    X(pathCalibrationIR, ConfigValue::String, QStringLiteral("c:\\calibForMouse\\dba9d3df_sourceIR.bin"))    \
    X(colorDestDarkImage, ConfigValue::Int, 0)                                                               \
    X(colorDestBrightImage, ConfigValue::Int, 250)                                                           \
    X(undistorterPlacement, ConfigValue::PlainInt, 0)                                                        \
    X(pipelinedScanLoop, ConfigValue::Bool, true)                                                            \
    X(deterministicRegistration, ConfigValue::Bool, false)                                                   \
    X(finalAlignment, ConfigValue::Bool, true)

namespace Utilities {

// The "Core" set: file names of saved recordings, frame bouncer and blender
// thresholds, preprocessing, tracking strategies and scan limits.
class ConfigCore : public ConfigBase {
public:
    // The key records, one program-wide constant per key.
    struct KeyTable {
        QP_CONFIG_CORE_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const { return {QP_CONFIG_CORE_KEYS(QP_CONFIG_KEY_ADDRESS)}; }
    };
    static const KeyTable& keys();

    explicit ConfigCore(const QString& profileName);

    QP_CONFIG_CORE_KEYS(QP_CONFIG_GETTER_DECL)

    // Every key but nImagesToScanMaxObsolete, which is kept out of profiles
    // and dumps.
    QMap<QString, ConfigProperty> propertyMap() const override;
    QMap<QString, QMetaEnum> enumMap() const override;
};

} // namespace Utilities
