#include "ConfigTestHome.h"
#include "config/ConfigCalibrationBase.h"
#include "config/ConfigCore.h"
#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigOptModVal.h"
#include "config/ConfigSynthesizer.h"
#include "config/ConfigVis.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>
#include <set>

using namespace Utilities;

namespace {

QString dataPathDefault()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation)
        + QStringLiteral("/Quillpad/OpticalModuleValidator");
}

struct KeyDefault {
    const char* group;
    const char* key;
    const char* type;
    QVariant defaultValue;
    QVariant getterResult;
};

// Every key of every set: the type and value of its default, and what its
// getter returns on an empty store.
const std::vector<KeyDefault>& keyDefaults()
{
    static const std::vector<KeyDefault> table = {
        {"Core", "infoFile", "QString", QStringLiteral("info.txt"), QStringLiteral("info.txt")},
        {"Core", "userDataFile", "QString", QStringLiteral("userData.bin"), QStringLiteral("userData.bin")},
        {"Core", "configFile", "QString", QStringLiteral("config.xml"), QStringLiteral("config.xml")},
        {"Core", "minimumBouncerTranslation", "double", QVariant(0.0015), QVariant(0.0015)},
        {"Core", "minimumBouncerRotation", "double", QVariant(0.01), QVariant(0.01)},
        {"Core", "maximalConsecutiveDiscard", "int", QVariant(15), QVariant(15)},
        {"Core", "painterType", "int", QVariant(0), QVariant(0)},
        {"Core", "minimumBlenderTranslation", "double", QVariant(0.0075), QVariant(0.0075)},
        {"Core", "minimumBlenderRotation", "double", QVariant(0.0785), QVariant(0.0785)},
        {"Core", "maximalBlenderConsecutiveDiscard", "int", QVariant(30), QVariant(30)},
        {"Core", "enableAntiAliasing", "bool", QVariant(false), QVariant(false)},
        {"Core", "showDebugItems", "bool", QVariant(false), QVariant(false)},
        {"Core", "showHotspots", "bool", QVariant(false), QVariant(false)},
        {"Core", "enableGammaEnhancement", "bool", QVariant(true), QVariant(true)},
        {"Core", "enableUndistorterBinarization", "bool", QVariant(false), QVariant(false)},
        {"Core", "gainP", "double", QVariant(0.01), QVariant(0.01)},
        {"Core", "gainI", "double", QVariant(0.001), QVariant(0.001)},
        {"Core", "gainD", "double", QVariant(0.0), QVariant(0.0)},
        {"Core", "minThreshold", "int", QVariant(20), QVariant(20)},
        {"Core", "maxThreshold", "int", QVariant(150), QVariant(150)},
        {"Core", "featureSigmaInPixels", "double", QVariant(0.45), QVariant(0.45)},
        {"Core", "featureThreshold", "int", QVariant(60), QVariant(60)},
        {"Core", "featureReference", "int", QVariant(300), QVariant(300)},
        {"Core", "nFeaturesMin", "int", QVariant(10), QVariant(10)},
        {"Core", "nFeaturesMax", "int", QVariant(1000), QVariant(1000)},
        {"Core", "fastTrackStrategy", "int", QVariant(3), QVariant(3)},
        {"Core", "ratioThresholdFast", "double", QVariant(0.6), QVariant(0.6)},
        {"Core", "ratioThresholdQuality", "double", QVariant(0.7), QVariant(0.7)},
        {"Core", "nAssociationsMin", "int", QVariant(5), QVariant(5)},
        {"Core", "nAssociationsMinHotspot", "int", QVariant(7), QVariant(7)},
        {"Core", "supporterUncertainty", "int", QVariant(4), QVariant(4)},
        {"Core", "qualityTrackStrategy", "int", QVariant(2), QVariant(2)},
        {"Core", "minimumCoreOverlap", "double", QVariant(0.2), QVariant(0.2)},
        {"Core", "nLastImagesExcluded", "int", QVariant(10), QVariant(10)},
        {"Core", "minDistImagesExcluded", "double", QVariant(0.015), QVariant(0.015)},
        {"Core", "nFramesPerBatchOptimization", "int", QVariant(50), QVariant(50)},
        {"Core", "nFramesEdgeCreationDisabled", "int", QVariant(5), QVariant(5)},
        {"Core", "nFramesLKMFallbackDelay", "int", QVariant(5), QVariant(5)},
        {"Core", "nFramesLKMSkip", "int", QVariant(1), QVariant(1)},
        {"Core", "useConstantCovariances", "bool", QVariant(false), QVariant(false)},
        {"Core", "nImagesToScanMax", "int", QVariant(2000), QVariant(2000)},
        {"Core", "nImagesToScanMin", "int", QVariant(1000), QVariant(1000)},
        {"Core", "nImagesToScanMaxObsolete", "int", QVariant(2000), QVariant(2000)},
        {"Core", "nHotspotsMax", "int", QVariant(8), QVariant(8)},
        {"Core", "nImagesInRam", "int", QVariant(4), QVariant(4)},
        {"Core", "maxRenderTimeMs", "int", QVariant(200), QVariant(200)},
        {"Core", "enableLongScans", "bool", QVariant(false), QVariant(false)},
        {"Core", "subsamplingFactorOM", "double", QVariant(1.2), QVariant(1.2)},
        {"Core", "pathCalibrationIR", "QString", QStringLiteral("c:\\calibForMouse\\dba9d3df_sourceIR.bin"),
            QStringLiteral("c:\\calibForMouse\\dba9d3df_sourceIR.bin")},
        {"Core", "colorDestDarkImage", "int", QVariant(0), QVariant(0)},
        {"Core", "colorDestBrightImage", "int", QVariant(250), QVariant(250)},
        {"Driver", "fileSettingsTxT", "QString", QStringLiteral("configThornel.txt"),
            QStringLiteral("configThornel.txt")},
        {"Driver", "depth", "int", QVariant(8), QVariant(8)},
        {"Driver", "nChannels", "int", QVariant(4), QVariant(4)},
        {"Driver", "frameRate", "int", QVariant(0), QVariant(0)},
        {"Driver", "liftoffSensitivityLaser", "int", QVariant(100), QVariant(100)},
        {"Driver", "liftoffSensitivityRot", "int", QVariant(140), QVariant(140)},
        {"Driver", "sigmaMouseX", "double", QVariant(0.000543), QVariant(0.000543f)},
        {"Driver", "sigmaMouseY", "double", QVariant(0.000415), QVariant(0.000415f)},
        {"Driver", "sigmaMousePhi", "double", QVariant(0.0119), QVariant(0.0119f)},
        {"Driver", "sigmaMin", "double", QVariant(0.0001), QVariant(0.0001f)},
        {"Driver", "enableSecurityCheck", "bool", QVariant(false), QVariant(false)},
        {"Driver", "enablePosePredictor", "bool", QVariant(true), QVariant(true)},
        {"Driver", "maximalDisplacement", "double", QVariant(0.01), QVariant(0.01)},
        {"Driver", "laserCheckerThreshold", "double", QVariant(0.4), QVariant(0.4f)},
        {"Driver", "mirrorConfiguration", "int", QVariant(1), QVariant(1)},
        {"Driver", "laserDelay", "int", QVariant(0), QVariant(0)},
        {"Synthesizer", "fileSettingsTXT", "QString", QStringLiteral("configSynthesizer.txt"),
            QStringLiteral("configSynthesizer.txt")},
        {"Synthesizer", "mouseNoiseEnabled", "bool", QVariant(true), QVariant(true)},
        {"Synthesizer", "mouseNoiseSeed", "int", QVariant(42), QVariant(42)},
        {"Synthesizer", "imageSmoothingEnabled", "bool", QVariant(true), QVariant(true)},
        {"Synthesizer", "smoothingSigma", "double", QVariant(1.5), QVariant(1.5)},
        {"Synthesizer", "imageNoiseEnabled", "bool", QVariant(true), QVariant(true)},
        {"Synthesizer", "imageNoiseSigma", "int", QVariant(2), QVariant(2)},
        {"Synthesizer", "imageNoiseSeed", "int", QVariant(42), QVariant(42)},
        {"HWSetup", "exposureTimeUs", "int", QVariant(270), QVariant(270)},
        {"HWSetup", "exposureTimeUsMin", "int", QVariant(100), QVariant(100)},
        {"HWSetup", "exposureTimeUsMax", "int", QVariant(1200), QVariant(1200)},
        {"HWSetup", "imagerGain", "double", QVariant(1.0), QVariant(1.0)},
        {"HWSetup", "skewedImageGain", "double", QVariant(1.0), QVariant(1.0)},
        {"HWSetup", "gainR", "int", QVariant(150), QVariant(150)},
        {"HWSetup", "gainG", "int", QVariant(89), QVariant(89)},
        {"HWSetup", "gainB", "int", QVariant(64), QVariant(64)},
        {"HWSetup", "distortionModel", "int", QVariant(4), QVariant(4)},
        {"HWSetup", "yBaseOffset", "int", QVariant(105), QVariant(105)},
        {"HWSetup", "clipOffset", "QString", QStringLiteral("8 28 8 12"),
            QVariant(QVariantList{8, 28, 8, 12})},
        {"HWSetup", "camToLeftMouseAngle", "double", QVariant(0.0), QVariant(0.0f)},
        {"HWSetup", "camToLeftMouseVec", "QString", QStringLiteral("0.025 0.063"),
            QVariant(QVariantList{0.025, 0.063})},
        {"HWSetup", "camToRightMouseAngle", "double", QVariant(0.0), QVariant(0.0f)},
        {"HWSetup", "camToRightMouseVec", "QString", QStringLiteral("0.025 -0.014"),
            QVariant(QVariantList{0.025, -0.014})},
        {"HWSetup", "laserReadOutDelay", "double", QVariant(0.9), QVariant(0.9f)},
        {"HWSetup", "productString", "QString", QStringLiteral("EProduct_Undefined"),
            QStringLiteral("EProduct_Undefined")},
        {"HWSetup", "vendorString", "QString", QStringLiteral("EVendor_Undefined"),
            QStringLiteral("EVendor_Undefined")},
        {"HWSetup", "odmString", "QString", QStringLiteral("EOdm_Undefined"),
            QStringLiteral("EOdm_Undefined")},
        {"Visualizer", "blendingBorders", "QString", QStringLiteral("0.2 0.15 0.3 0.15"),
            QVariant(QVariantList{0.2f, 0.15f, 0.3f, 0.15f})},
        {"Visualizer", "enableAutoScanLength", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableNonPowerOfTwoTextures", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableAlphaBlending", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableAutoZoom", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableAutoRotation", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableAutoCrop", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "enableRenderTargetFallback", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "marginAfterAutocrop", "int", QVariant(15), QVariant(15)},
        {"Visualizer", "showLiftOffLayer", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "nConsideredCopiesOfScanOnRam", "int", QVariant(2), QVariant(2)},
        {"Visualizer", "maxTextureSize", "int", QVariant(2048), QVariant(2048)},
        {"Visualizer", "maxScanSizeInMB", "int", QVariant(80), QVariant(80)},
        {"Visualizer", "enableColors", "bool", QVariant(true), QVariant(true)},
        {"Visualizer", "subsamplingFactorLive", "int", QVariant(0), QVariant(0.0)},
        {"OpticalModuleValidator", "autoSaveMode", "int", QVariant(2), QVariant(2)},
        {"OpticalModuleValidator", "nextSequentialFolderID", "int", QVariant(1), QVariant(1)},
        {"OpticalModuleValidator", "dataPath", "QString", QVariant(dataPathDefault()),
            QVariant(dataPathDefault())},
        {"OpticalModuleValidator", "lastProfile", "QString", QStringLiteral("default"),
            QStringLiteral("default")},
        {"OpticalModuleValidator", "pidGainP", "double", QVariant(1.8), QVariant(1.8)},
        {"OpticalModuleValidator", "pidGainI", "double", QVariant(0.01), QVariant(0.01)},
        {"OpticalModuleValidator", "pidGainD", "double", QVariant(0.3), QVariant(0.3)},
        {"OpticalModuleValidator", "pidGoal", "int", QVariant(240), QVariant(240)},
        {"Calibration", "offCenterTolerance", "float", QVariant(0.12f), QVariant(0.12f)},
        {"Validation", "offCenterTolerance", "float", QVariant(0.12f), QVariant(0.12f)},
        {"Calibration", "laserScalingPellomar", "float", QVariant(1.9e-5f), QVariant(1.9e-5f)},
        {"Validation", "laserScalingPellomar", "float", QVariant(1.9e-5f), QVariant(1.9e-5f)},
        {"Calibration", "accTransitionThreshold", "double", QVariant(0.015), QVariant(0.015)},
        {"Validation", "accTransitionThreshold", "double", QVariant(800.0), QVariant(800.0)},
        {"Calibration", "accParticleAcquisitionThreshold", "double", QVariant(0.076), QVariant(0.076)},
        {"Validation", "accParticleAcquisitionThreshold", "double", QVariant(4000.0), QVariant(4000.0)},
        {"Calibration", "accParticleAcquisitionStep", "double", QVariant(0.015), QVariant(0.015)},
        {"Validation", "accParticleAcquisitionStep", "double", QVariant(800.0), QVariant(800.0)},
        {"Calibration", "unchangedSensorThreshold", "int", QVariant(7), QVariant(7)},
        {"Validation", "unchangedSensorThreshold", "int", QVariant(7), QVariant(7)},
        {"Calibration", "roiExpectedHeightIncMax", "int", QVariant(10), QVariant(10)},
        {"Validation", "roiExpectedHeightIncMax", "int", QVariant(10), QVariant(10)},
        {"Calibration", "roiExpectedHeightDecMax", "int", QVariant(10), QVariant(10)},
        {"Validation", "roiExpectedHeightDecMax", "int", QVariant(10), QVariant(10)},
        {"Calibration", "roiExpectedHeightMin", "int", QVariant(235), QVariant(235)},
        {"Validation", "roiExpectedHeightMin", "int", QVariant(280), QVariant(280)},
        {"Calibration", "roiExpectedHeightMax", "int", QVariant(360), QVariant(360)},
        {"Validation", "roiExpectedHeightMax", "int", QVariant(296), QVariant(296)},
        {"Calibration", "roiThresholdFactor", "float", QVariant(0.6f), QVariant(0.6f)},
        {"Validation", "roiThresholdFactor", "float", QVariant(0.6f), QVariant(0.6f)},
        {"Calibration", "colorCheckerSizeInPixels", "int", QVariant(20), QVariant(20)},
        {"Validation", "colorCheckerSizeInPixels", "int", QVariant(16), QVariant(16)},
        {"Calibration", "colorKernelSizeInPixels", "int", QVariant(6), QVariant(6)},
        {"Validation", "colorKernelSizeInPixels", "int", QVariant(3), QVariant(3)},
        {"Calibration", "colorCheckerAreaMin", "double", QVariant(16.0), QVariant(16)},
        {"Validation", "colorCheckerAreaMin", "int", QVariant(102), QVariant(102)},
        {"Calibration", "colorCheckerAreaMax", "double", QVariant(600.0), QVariant(600)},
        {"Validation", "colorCheckerAreaMax", "int", QVariant(384), QVariant(384)},
        {"Calibration", "colorErodeIterationsBlack", "int", QVariant(6), QVariant(6)},
        {"Validation", "colorErodeIterationsBlack", "int", QVariant(4), QVariant(4)},
        {"Calibration", "colorErodeIterationsWhite", "int", QVariant(6), QVariant(6)},
        {"Validation", "colorErodeIterationsWhite", "int", QVariant(4), QVariant(4)},
        {"Calibration", "colorExpectedNumWhiteSamplesMin", "int", QVariant(700), QVariant(700)},
        {"Validation", "colorExpectedNumWhiteSamplesMin", "int", QVariant(200), QVariant(200)},
        {"Calibration", "colorExpectedNumBlackSamplesMin", "int", QVariant(680), QVariant(680)},
        {"Validation", "colorExpectedNumBlackSamplesMin", "int", QVariant(200), QVariant(200)},
        {"Calibration", "colorExpectedNormalizedLambda1Min", "float", QVariant(200.0f), QVariant(200.0f)},
        {"Validation", "colorExpectedNormalizedLambda1Min", "int", QVariant(276), QVariant(276.0f)},
        {"Calibration", "colorEnableAnisotropicFiltering", "bool", QVariant(true), QVariant(true)},
        {"Validation", "colorEnableAnisotropicFiltering", "bool", QVariant(true), QVariant(true)},
        {"Calibration", "colorAnisotropicFilteringKappa", "float", QVariant(2.0f), QVariant(2.0f)},
        {"Validation", "colorAnisotropicFilteringKappa", "float", QVariant(2.0f), QVariant(2.0f)},
        {"Calibration", "colorAnisotropicFilteringTimeStep", "float", QVariant(1.0f), QVariant(1.0f)},
        {"Validation", "colorAnisotropicFilteringTimeStep", "float", QVariant(1.0f), QVariant(1.0f)},
        {"Calibration", "colorAnisotropicFilteringIterations", "int", QVariant(50), QVariant(50)},
        {"Validation", "colorAnisotropicFilteringIterations", "int", QVariant(50), QVariant(50)},
        {"Calibration", "colorExpectedSaturatedPixelsMax", "int", QVariant(300), QVariant(300)},
        {"Validation", "colorExpectedSaturatedPixelsMax", "int", QVariant(300), QVariant(300)},
        {"Calibration", "nurbsSmoothingFactors", "QString", QStringLiteral("50.0 50.0 50.0"),
            QVariant(QVariantList{50.0, 50.0, 50.0})},
        {"Validation", "nurbsSmoothingFactors", "QString", QStringLiteral("50.0 50.0 50.0"),
            QVariant(QVariantList{50.0, 50.0, 50.0})},
        {"Calibration", "nurbsModelBlack", "QString",
            QStringLiteral("1.5797e+001 1.8443e-003 -5.3377e-002 1.6471e+001 1.4670e-003 -5.2323e-002 "
                           "1.7137e+001 2.2106e-003 -5.8806e-002"),
            QVariant(QVariantList{1.5797e+001, 1.8443e-003, -5.3377e-002, 1.6471e+001, 1.4670e-003,
                -5.2323e-002, 1.7137e+001, 2.2106e-003, -5.8806e-002})},
        {"Validation", "nurbsModelBlack", "QString",
            QStringLiteral("1.8509e+001 8.1480e-004 -3.7953e-002 1.7813e+001 2.5019e-004 -3.2271e-002 "
                           "1.3559e+001 1.1372e-003 -1.1679e-002"),
            QVariant(QVariantList{1.8509e+001, 8.1480e-004, -3.7953e-002, 1.7813e+001, 2.5019e-004,
                -3.2271e-002, 1.3559e+001, 1.1372e-003, -1.1679e-002})},
        {"Calibration", "nurbsModelWhite", "QString",
            QStringLiteral("1.7662e+002 2.6398e-002 -3.2258e-001 1.8830e+002 1.9214e-002 -2.8119e-001 "
                           "2.0183e+002 2.3078e-002 -3.3302e-001"),
            QVariant(QVariantList{1.7662e+002, 2.6398e-002, -3.2258e-001, 1.8830e+002, 1.9214e-002,
                -2.8119e-001, 2.0183e+002, 2.3078e-002, -3.3302e-001})},
        {"Validation", "nurbsModelWhite", "QString",
            QStringLiteral("1.7611e+002 1.1171e-002 -1.6786e-001 1.7952e+002 2.8870e-003 -1.2747e-001 "
                           "1.4700e+002 2.0557e-002 1.4991e-001"),
            QVariant(QVariantList{1.7611e+002, 1.1171e-002, -1.6786e-001, 1.7952e+002, 2.8870e-003,
                -1.2747e-001, 1.4700e+002, 2.0557e-002, 1.4991e-001})},
        {"Calibration", "nurbsDiffWhiteMax", "QString", QStringLiteral("40.0 33.0 50.0"),
            QVariant(QVariantList{40.0f, 33.0f, 50.0f})},
        {"Validation", "nurbsDiffWhiteMax", "QString", QStringLiteral("80.0 80.0 80.0"),
            QVariant(QVariantList{80.0f, 80.0f, 80.0f})},
        {"Calibration", "nurbsGradWhiteMax", "QString", QStringLiteral("0.0 0.0 0.0"),
            QVariant(QVariantList{0.0f, 0.0f, 0.0f})},
        {"Validation", "nurbsGradWhiteMax", "QString", QStringLiteral("0.0 0.0 0.0"),
            QVariant(QVariantList{0.0f, 0.0f, 0.0f})},
        {"Calibration", "nurbsDiffBlackMax", "QString", QStringLiteral("35.0 30.0 30.0"),
            QVariant(QVariantList{35.0f, 30.0f, 30.0f})},
        {"Validation", "nurbsDiffBlackMax", "QString", QStringLiteral("40.0 33.0 50.0"),
            QVariant(QVariantList{40.0f, 33.0f, 50.0f})},
        {"Calibration", "nurbsGradBlackMax", "QString", QStringLiteral("0.0 0.0 0.0"),
            QVariant(QVariantList{0.0f, 0.0f, 0.0f})},
        {"Validation", "nurbsGradBlackMax", "QString", QStringLiteral("0.0 0.0 0.0"),
            QVariant(QVariantList{0.0f, 0.0f, 0.0f})},
        {"Calibration", "nurbsIgnoreBorders", "QString", QStringLiteral("5 0 5 0"),
            QVariant(QVariantList{5, 0, 5, 0})},
        {"Validation", "nurbsIgnoreBorders", "QString", QStringLiteral("5 0 5 0"),
            QVariant(QVariantList{5, 0, 5, 0})},
        {"Calibration", "homogeneityRatio1Min", "double", QVariant(0.5), QVariant(0.5f)},
        {"Validation", "homogeneityRatio1Min", "double", QVariant(0.6), QVariant(0.6f)},
        {"Calibration", "homogeneityRatio2Min", "double", QVariant(0.5), QVariant(0.5f)},
        {"Validation", "homogeneityRatio2Min", "double", QVariant(0.6), QVariant(0.6f)},
        {"Calibration", "geomExpectedFocalLengthMin", "double", QVariant(400.0), QVariant(400.0f)},
        {"Validation", "geomExpectedFocalLengthMin", "double", QVariant(400.0), QVariant(400.0f)},
        {"Calibration", "geomExpectedFocalLengthMax", "double", QVariant(1100.0), QVariant(1100.0f)},
        {"Validation", "geomExpectedFocalLengthMax", "double", QVariant(1100.0), QVariant(1100.0f)},
        {"Calibration", "geomExpectedNumCornersMin", "int", QVariant(265), QVariant(265)},
        {"Validation", "geomExpectedNumCornersMin", "int", QVariant(400), QVariant(400)},
        {"Calibration", "geomExpectedNumCornersMax", "int", QVariant(365), QVariant(365)},
        {"Validation", "geomExpectedNumCornersMax", "int", QVariant(500), QVariant(500)},
        {"Calibration", "geomExpectedPrincPointXMin", "int", QVariant(280), QVariant(280)},
        {"Validation", "geomExpectedPrincPointXMin", "int", QVariant(320), QVariant(320)},
        {"Calibration", "geomExpectedPrincPointXMax", "int", QVariant(360), QVariant(360)},
        {"Validation", "geomExpectedPrincPointXMax", "int", QVariant(320), QVariant(320)},
        {"Calibration", "geomExpectedPrincPointYMin", "int", QVariant(205), QVariant(205)},
        {"Validation", "geomExpectedPrincPointYMin", "int", QVariant(0), QVariant(0)},
        {"Calibration", "geomExpectedPrincPointYMax", "int", QVariant(280), QVariant(280)},
        {"Validation", "geomExpectedPrincPointYMax", "int", QVariant(480), QVariant(480)},
        {"Calibration", "geomExpectedNormDistR4Max", "double", QVariant(-0.0001), QVariant(-0.0001f)},
        {"Validation", "geomExpectedNormDistR4Max", "double", QVariant(0.0), QVariant(0.0f)},
        {"Calibration", "geomExpectedNormDistR4Min", "double", QVariant(-0.0015), QVariant(-0.0015f)},
        {"Validation", "geomExpectedNormDistR4Min", "double", QVariant(-0.0013), QVariant(-0.0013f)},
        {"Calibration", "geomExpectedNormDistR2Max", "double", QVariant(0.0), QVariant(0.0f)},
        {"Validation", "geomExpectedNormDistR2Max", "double", QVariant(0.0), QVariant(0.0f)},
        {"Calibration", "geomExpectedNormDistR2Min", "double", QVariant(0.0), QVariant(0.0f)},
        {"Validation", "geomExpectedNormDistR2Min", "double", QVariant(-0.0025), QVariant(-0.0025f)},
        {"Calibration", "geomExpectedPixelSizeMin", "double", QVariant(7.5e-5), QVariant(7.5e-5f)},
        {"Validation", "geomExpectedPixelSizeMin", "double", QVariant(5.99e-5), QVariant(5.99e-5f)},
        {"Calibration", "geomExpectedPixelSizeMax", "double", QVariant(7.94e-5), QVariant(7.94e-5f)},
        {"Validation", "geomExpectedPixelSizeMax", "double", QVariant(6.18e-5), QVariant(6.18e-5f)},
        {"Calibration", "geomAvgIntrinsicErrorThreshold", "float", QVariant(0.4f), QVariant(0.4f)},
        {"Validation", "geomAvgIntrinsicErrorThreshold", "float", QVariant(0.4f), QVariant(0.4f)},
        {"Calibration", "geomAvgHomographyErrorThreshold", "float", QVariant(0.45f), QVariant(0.45f)},
        {"Validation", "geomAvgHomographyErrorThreshold", "float", QVariant(0.4f), QVariant(0.4f)},
        {"Calibration", "geomExpectedHomographyAngleMax", "float", QVariant(0.03f), QVariant(0.03f)},
        {"Validation", "geomExpectedHomographyAngleMax", "float", QVariant(0.03f), QVariant(0.03f)},
        {"Calibration", "laserExpectedNumStepsMin", "int", QVariant(8000), QVariant(8000)},
        {"Validation", "laserExpectedNumStepsMin", "int", QVariant(8000), QVariant(8000)},
        {"Calibration", "laserDoubleCheckThreshold", "float", QVariant(1.07f), QVariant(1.07f)},
        {"Validation", "laserDoubleCheckThreshold", "float", QVariant(1.07f), QVariant(1.07f)},
        {"Calibration", "laserExpectedRatioMax", "float", QVariant(1.12f), QVariant(1.12f)},
        {"Validation", "laserExpectedRatioMax", "float", QVariant(1.12f), QVariant(1.12f)},
        {"Calibration", "gyroExpectedNumSamplesMin", "double", QVariant(150.0), QVariant(150)},
        {"Validation", "gyroExpectedNumSamplesMin", "double", QVariant(150.0), QVariant(150)},
        {"Calibration", "gyroExpectedMaxBias", "double", QVariant(25.0), QVariant(25.0f)},
        {"Validation", "gyroExpectedMaxBias", "double", QVariant(25.0), QVariant(25.0f)},
        {"Calibration", "gyroMaxNoise", "float", QVariant(30.0f), QVariant(30.0f)},
        {"Validation", "gyroMaxNoise", "float", QVariant(30.0f), QVariant(30.0f)},
        {"Calibration", "gyroScalingPellomar", "float", QVariant(3.88e-5f), QVariant(3.88e-5f)},
        {"Validation", "gyroScalingPellomar", "float", QVariant(3.88e-5f), QVariant(3.88e-5f)},
        {"Calibration", "gyroBiasPellomar", "float", QVariant(0.0f), QVariant(0.0f)},
        {"Validation", "gyroBiasPellomar", "float", QVariant(0.0f), QVariant(0.0f)},
        {"Calibration", "particleErrorThreshold", "float", QVariant(4.5f), QVariant(4.5f)},
        {"Validation", "particleErrorThreshold", "float", QVariant(4.5f), QVariant(4.5f)},
        {"Calibration", "particleWarnThreshold", "float", QVariant(3.4f), QVariant(3.4f)},
        {"Validation", "particleWarnThreshold", "float", QVariant(3.4f), QVariant(3.4f)},
        {"Calibration", "particleCheckerMode", "int", QVariant(1), QVariant(1)},
        {"Validation", "particleCheckerMode", "int", QVariant(1), QVariant(1)},
        {"Calibration", "colorCheckerErrorIsFatal", "bool", QVariant(true), QVariant(true)},
        {"Validation", "colorCheckerErrorIsFatal", "bool", QVariant(true), QVariant(true)},
        {"Calibration", "roiValidatorErrorIsFatal", "bool", QVariant(true), QVariant(true)},
        {"Validation", "roiValidatorErrorIsFatal", "bool", QVariant(true), QVariant(true)},
        {"Calibration", "clippOffset", "QString", QStringLiteral("8 28 8 12"),
            QVariant(QVariantList{8, 28, 8, 12})},
        {"Validation", "clippOffset", "QString", QStringLiteral("8 28 8 12"),
            QVariant(QVariantList{8, 28, 8, 12})},
        {"Calibration", "gridUnitInMeters", "QString", QStringLiteral("1.185333e-3"), QVariant(1.185333e-3)},
        {"Validation", "gridUnitInMeters", "QString", QStringLiteral("1.058333e-3"), QVariant(1.058333e-3)},
    };
    return table;
}

QVariant toVariant(int value)
{
    return value;
}
QVariant toVariant(bool value)
{
    return value;
}
QVariant toVariant(float value)
{
    return value;
}
QVariant toVariant(double value)
{
    return value;
}
QVariant toVariant(const QString& value)
{
    return value;
}
template <typename T> QVariant toVariant(const std::vector<T>& values)
{
    QVariantList list;
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

using Results = std::map<QString, QVariant>;

// Getter results of every key of a set, by key text.
#define QP_COLLECT_GETTER(name, ...) results[QStringLiteral(#name)] = toVariant(set.name());

template <class Set> Results gettersOf(const Set& set);
template <> Results gettersOf(const ConfigCore& set)
{
    Results results;
    QP_CONFIG_CORE_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigDriver& set)
{
    Results results;
    QP_CONFIG_DRIVER_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigSynthesizer& set)
{
    Results results;
    QP_CONFIG_SYNTHESIZER_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigHWSetup& set)
{
    Results results;
    QP_CONFIG_HWSETUP_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigVis& set)
{
    Results results;
    QP_CONFIG_VIS_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigOptModVal& set)
{
    Results results;
    QP_CONFIG_OPTMODVAL_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigCalibrationBase& set)
{
    Results results;
    QP_CONFIG_CALIBRATION_KEYS(QP_COLLECT_GETTER)
    return results;
}

// A set with its key records (which some sets own) and getter results.
struct SetView {
    std::shared_ptr<ConfigBase> set;
    std::vector<const ConfigKey*> keys;
    Results getters;
};

template <class Set, class Base = Set> SetView viewOf(const QString& profile)
{
    auto set = std::make_shared<Set>(profile);
    return {set, set->keys().all(), gettersOf<Base>(*set)};
}

} // namespace

using ConfigSetsTest = ConfigTestHome;

TEST_F(ConfigSetsTest, EveryKeyOfEverySetHasItsDefault)
{
    std::map<QString, SetView> views;
    views["Core"] = viewOf<ConfigCore>(QString());
    views["Driver"] = viewOf<ConfigDriver>(QString());
    views["Synthesizer"] = viewOf<ConfigSynthesizer>(QString());
    views["HWSetup"] = viewOf<ConfigHWSetup>(QString());
    views["Visualizer"] = viewOf<ConfigVis>(QString());
    views["OpticalModuleValidator"] = viewOf<ConfigOptModVal>(QString());
    views["Calibration"] = viewOf<ConfigCalibration, ConfigCalibrationBase>(QStringLiteral("Lab"));
    views["Validation"] = viewOf<ConfigValidation, ConfigCalibrationBase>(QStringLiteral("Lab"));

    std::map<QString, std::set<QString>> seen;
    for (const KeyDefault& row : keyDefaults()) {
        const QString group = QString::fromLatin1(row.group);
        const QString keyText = QString::fromLatin1(row.key);
        SCOPED_TRACE(group.toStdString() + "/" + row.key);
        const SetView& view = views.at(group);
        const auto key = std::find_if(
            view.keys.begin(), view.keys.end(), [&](const ConfigKey* k) { return k->key == keyText; });
        ASSERT_NE(key, view.keys.end());
        const QVariant& defaultValue = (*key)->property.defaultValue();
        EXPECT_STREQ(defaultValue.typeName(), row.type);
        EXPECT_EQ((*key)->property.type(), defaultValue.userType());
        EXPECT_EQ(defaultValue, row.defaultValue);
        EXPECT_FALSE((*key)->property.minimum().isValid() || (*key)->property.maximum().isValid());
        const QVariant result = view.getters.at(keyText);
        EXPECT_STREQ(result.typeName(), row.getterResult.typeName());
        EXPECT_EQ(result, row.getterResult);
        seen[group].insert(keyText);
    }
    // The table names every key of every set, each once.
    for (const auto& [group, view] : views)
        EXPECT_EQ(seen[group].size(), view.keys.size()) << group.toStdString();
    EXPECT_EQ(keyDefaults().size(), 251u);
}

namespace {

// The key elements of a set's exported element, in document order.
QStringList exportedKeys(ConfigBase& set)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    set.writeToXmlFile(writer);
    QXmlStreamReader reader(buffer.data());
    reader.readNextStartElement();
    QStringList keys;
    while (reader.readNextStartElement()) {
        keys << reader.name().toString();
        reader.skipCurrentElement();
    }
    return keys;
}

} // namespace

TEST_F(ConfigSetsTest, PropertyMapsAndExportOrder)
{
    ConfigCore core{QString()};
    ConfigDriver driver{QString()};
    ConfigSynthesizer synthesizer{QString()};
    ConfigHWSetup hardware{QString()};
    ConfigVis vis{QString()};
    ConfigOptModVal validator{QString()};
    ConfigCalibration calibration{QString()};
    ConfigValidation validation{QString()};
    const std::pair<ConfigBase*, int> sizes[] = {{&core, 50}, {&driver, 16}, {&synthesizer, 8},
        {&hardware, 19}, {&vis, 15}, {&validator, 8}, {&calibration, 67}, {&validation, 67}};
    for (const auto& [set, size] : sizes) {
        SCOPED_TRACE(set->group().toStdString());
        const QStringList keys = exportedKeys(*set);
        EXPECT_EQ(set->propertyMap().size(), size);
        EXPECT_EQ(keys, set->propertyMap().keys());
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(keys, sorted);
    }
    EXPECT_FALSE(core.propertyMap().contains(QStringLiteral("nImagesToScanMaxObsolete")));
    EXPECT_EQ(exportedKeys(hardware),
        QStringList({"camToLeftMouseAngle", "camToLeftMouseVec", "camToRightMouseAngle", "camToRightMouseVec",
            "clipOffset", "distortionModel", "exposureTimeUs", "exposureTimeUsMax", "exposureTimeUsMin",
            "gainB", "gainG", "gainR", "imagerGain", "laserReadOutDelay", "odmString", "productString",
            "skewedImageGain", "vendorString", "yBaseOffset"}));
    EXPECT_EQ(exportedKeys(vis),
        QStringList({"blendingBorders", "enableAlphaBlending", "enableAutoCrop", "enableAutoRotation",
            "enableAutoScanLength", "enableAutoZoom", "enableColors", "enableNonPowerOfTwoTextures",
            "enableRenderTargetFallback", "marginAfterAutocrop", "maxScanSizeInMB", "maxTextureSize",
            "nConsideredCopiesOfScanOnRam", "showLiftOffLayer", "subsamplingFactorLive"}));
    EXPECT_EQ(exportedKeys(validator),
        QStringList({"autoSaveMode", "dataPath", "lastProfile", "nextSequentialFolderID", "pidGainD",
            "pidGainI", "pidGainP", "pidGoal"}));
    EXPECT_EQ(exportedKeys(synthesizer).front(), QStringLiteral("fileSettingsTXT"));
    EXPECT_EQ(exportedKeys(synthesizer).back(), QStringLiteral("smoothingSigma"));

    // The enumeration maps name enumerations of Utilities::Enums by key.
    EXPECT_EQ(
        core.enumMap().keys(), QStringList({"fastTrackStrategy", "painterType", "qualityTrackStrategy"}));
    EXPECT_STREQ(core.enumMap().value(QStringLiteral("painterType")).name(), "EPainterType");
    EXPECT_FALSE(driver.enumMap().value(QStringLiteral("mirrorConfiguration")).isValid());
    EXPECT_STREQ(validator.enumMap().value(QStringLiteral("autoSaveMode")).name(), "EAutoSaveMode");
    EXPECT_STREQ(
        calibration.enumMap().value(QStringLiteral("particleCheckerMode")).name(), "EParticleCheckerMode");
    EXPECT_TRUE(synthesizer.enumMap().isEmpty() && hardware.enumMap().isEmpty() && vis.enumMap().isEmpty());

    // The type attribute follows each set's own default.
    EXPECT_EQ(
        calibration.propertyMap().value(QStringLiteral("colorCheckerAreaMin")).defaultValue().typeName(),
        QByteArray("double"));
    EXPECT_EQ(validation.propertyMap().value(QStringLiteral("colorCheckerAreaMin")).defaultValue().typeName(),
        QByteArray("int"));
}

TEST_F(ConfigSetsTest, UnexportedCoreKeyStillWorksAndIsSkippedOnImport)
{
    ConfigCore core{QString()};
    core.set(ConfigCore::keys().nImagesToScanMaxObsolete, 1500, false);
    EXPECT_EQ(core.nImagesToScanMaxObsolete(), 1500);
    QXmlStreamReader reader(QByteArray("<Core><nImagesToScanMaxObsolete user=\"9\" type=\"int\"/>"
                                       "<nImagesInRam user=\"6\" type=\"int\"/></Core>"));
    reader.readNextStartElement();
    EXPECT_TRUE(core.readFromXmlFile(reader));
    EXPECT_EQ(core.nImagesInRam(), 6);
    // The import cleared the group; the skipped key was not written again.
    EXPECT_EQ(core.nImagesToScanMaxObsolete(), 2000);
}

TEST_F(ConfigSetsTest, GettersConvertStoredValuesByTheirKind)
{
    // Values as another program or an older version may have left them.
    auto base = rawStore(QStringLiteral("Quillpad.Settings"));
    base->setValue(QStringLiteral("Core/fastTrackStrategy"), QStringLiteral("abc"));
    base->setValue(QStringLiteral("Core/painterType"), 7);
    base->setValue(QStringLiteral("Core/nFeaturesMin"), QStringLiteral("abc"));
    base->setValue(QStringLiteral("Driver/mirrorConfiguration"), QStringLiteral("x"));
    base->setValue(QStringLiteral("HWSetup/distortionModel"), QStringLiteral("x"));
    base->setValue(QStringLiteral("HWSetup/camToLeftMouseVec"), QStringLiteral("0.5 x"));
    base->setValue(QStringLiteral("Calibration/nurbsIgnoreBorders"), QStringLiteral(" 5 x 5 0"));
    base->setValue(QStringLiteral("Calibration/colorCheckerErrorIsFatal"), QStringLiteral("0"));
    base->setValue(QStringLiteral("Calibration/roiValidatorErrorIsFatal"), QStringLiteral("maybe"));
    base->setValue(QStringLiteral("Calibration/colorEnableAnisotropicFiltering"), QStringLiteral("maybe"));
    base->setValue(QStringLiteral("Visualizer/blendingBorders"), QVariantList{0.5, QStringLiteral("y")});
    base->sync();

    ConfigCore core{QString()};
    EXPECT_EQ(core.fastTrackStrategy(), 0);
    EXPECT_EQ(core.painterType(), 7);
    EXPECT_THROW(core.nFeaturesMin(), Exceptions::ConfigAttributeException);
    EXPECT_EQ(ConfigDriver{QString()}.mirrorConfiguration(), 0);
    ConfigHWSetup hardware{QString()};
    EXPECT_EQ(hardware.distortionModel(), 0);
    EXPECT_EQ(hardware.camToLeftMouseVec(), (std::vector<double>{0.5, 0.0}));
    ConfigCalibration calibration{QString()};
    EXPECT_EQ(calibration.nurbsIgnoreBorders(), (std::vector<int>{0, 5, 0, 5, 0}));
    EXPECT_FALSE(calibration.colorCheckerErrorIsFatal());
    EXPECT_TRUE(calibration.roiValidatorErrorIsFatal());
    EXPECT_THROW(calibration.colorEnableAnisotropicFiltering(), Exceptions::ConfigAttributeException);
    EXPECT_EQ(ConfigVis{QString()}.blendingBorders(), (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(ConfigSetsTest, FixedSizeListsOfTheWrongLengthFallBackToTheirDefault)
{
    ConfigHWSetup hardware{QString()};
    ConfigCalibration calibration{QString()};
    hardware.set(hardware.keys().clipOffset, QStringLiteral(" 8 28 8 12"), false);
    hardware.set(hardware.keys().camToRightMouseVec, QStringLiteral("0.1"), false);
    calibration.set(calibration.keys().nurbsSmoothingFactors, QStringLiteral("40 40 40 40"), false);
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{8, 28, 8, 12}));
    EXPECT_EQ(hardware.camToRightMouseVec(), (std::vector<double>{0.025, -0.014}));
    EXPECT_EQ(calibration.nurbsSmoothingFactors(), (std::vector<double>{50.0, 50.0, 50.0}));

    hardware.set(hardware.keys().clipOffset, QStringLiteral("1 2 3 4"), false);
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{1, 2, 3, 4}));
    rawStore(QStringLiteral("Quillpad.Settings"))
        ->setValue(QStringLiteral("HWSetup/clipOffset"), QVariantList{4, 3, 2, 1});
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(ConfigSetsTest, InstancesOfTwoProfilesShareTheBaseStore)
{
    ConfigHWSetup lab(QStringLiteral("Lab"));
    ConfigHWSetup plain{QString()};
    lab.set(lab.keys().gainR, 10, true);
    EXPECT_EQ(lab.gainR(), 10);
    EXPECT_EQ(plain.gainR(), 150);
    plain.set(plain.keys().productString, QStringLiteral("EProduct_KORA_WIRELESS"), false);
    EXPECT_EQ(lab.productString(), QStringLiteral("EProduct_KORA_WIRELESS"));
    ConfigVis empty{QString()};
    ConfigVis named(QStringLiteral("default"));
    empty.set(ConfigVis::keys().enableColors, false, false);
    EXPECT_FALSE(named.enableColors());
}

TEST_F(ConfigSetsTest, ParametersHashFingerprintsTheDefaults)
{
    ConfigCalibration first{QString()};
    ConfigCalibration second(QStringLiteral("Lab"));
    second.set(second.keys().offCenterTolerance, 0.5f, true);
    ConfigValidation validation{QString()};
    EXPECT_EQ(first.parametersHash().size(), 16);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(first.parametersHash()).hasMatch());
    EXPECT_EQ(first.parametersHash(), second.parametersHash());
    EXPECT_NE(first.parametersHash(), validation.parametersHash());
}

TEST_F(ConfigSetsTest, DataPathEndsInTheValidatorFolder)
{
    EXPECT_TRUE(
        ConfigOptModVal{QString()}.dataPath().endsWith(QStringLiteral("/Quillpad/OpticalModuleValidator")));
}
