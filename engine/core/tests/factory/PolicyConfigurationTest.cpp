// Before any Qt header: the corner detector it includes has a member named
// like a Qt keyword macro.
#include <preproc/pipeline/PreprocessorModular.h>

#include "FactoryTestSupport.h"

#include "core/factory/FastTrackPolicies.h"
#include "core/factory/PreprocessorFactory.h"
#include "core/factory/PreprocessorPolicies.h"
#include "core/factory/ProcessingValues.h"

#include <preproc/pipeline/GammaEnhancer.h>
#include <preproc/pipeline/PreprocessorDummy.h>
#include <preproc/pipeline/ThresholdControllerAsymmetric.h>
#include <preproc/undis/UndistorterNull.h>
#include <tracking/fasttrack/FastTrack2BinDesc.h>
#include <tracking/fasttrack/FastTrackDummy.h>
#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/match/ConstantCovPoseSolver.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <gtest/gtest.h>

namespace {

namespace FastTrack = Core::Registration::FastTrack;
namespace Solver = Core::Registration::Matching::FeatureBased::PoseSolver;

// Shares one set of hardware data with known numbers; a test that needs other values makes its own
// copy instead of changing this one.
class PolicyConfigurationTest : public factorytest::FactoryTest {
protected:
    std::shared_ptr<Utilities::UserData> m_userData = factorytest::makeUserData();
};

TEST_F(PolicyConfigurationTest, DerivedValuesFollowTheHardwareData)
{
    // 160 x 120 with clip offsets (4, 6, 8, 10).
    EXPECT_EQ(Core::cropRegion(*m_userData), (imgproc::ImageRegion{4, 6, 152, 110}));
    // The clip offsets 8 and 10 count from the far edges, so the region ends at 160 - 8 = 152 and
    // 120 - 10 = 110. The usable size is what lies between: 152 - 4 = 148 and 110 - 6 = 104.
    EXPECT_EQ(Core::usableWidth(*m_userData), 148);
    EXPECT_EQ(Core::usableHeight(*m_userData), 104);
    // The feature uncertainty is a share of the pixel size, here 0.45 of 1e-4, or 4.5e-5. It
    // scales with the calibration.
    EXPECT_DOUBLE_EQ(Core::featureSigma(*m_userData), 0.45 * 1e-4);
    const auto transform = Core::pixelTransform(*m_userData);
    EXPECT_DOUBLE_EQ(transform.a00, 1e-4);
    // The shift of half a pixel places an index at the middle of its pixel: index 3 gives 3 * 1e-4
    // + 0.5e-4 = 3.5e-4.
    EXPECT_DOUBLE_EQ(transform.tx, 0.5e-4);

    // Pairs of model and code. Several models share a code (3, 5 and 7 all give 4), and the two
    // large model numbers get 0 like models 0, 1 and 6.
    const std::vector<std::pair<int, int>> orientation{
        {0, 0}, {1, 0}, {2, 3}, {3, 4}, {4, 1}, {5, 4}, {6, 0}, {7, 4}, {0xFFFC, 0}, {0xFFFE, 0}};
    for (const auto& [model, code] : orientation)
        EXPECT_EQ(Core::orientationCode(model), code) << "model " << model;

    // With all offsets at zero the crop must be the full frame, with nothing lost at the far
    // edges.
    auto noClip = factorytest::makeUserData();
    Utilities::ColorParams colour = noClip->colorParams();
    colour.setClipOffset({0, 0, 0, 0});
    noClip->setColorParams(colour);
    EXPECT_EQ(Core::cropRegion(*noClip), (imgproc::ImageRegion{0, 0, 160, 120}));
    EXPECT_EQ(Core::usableWidth(*noClip), 160);
    EXPECT_EQ(Core::usableHeight(*noClip), 120);
}

TEST_F(PolicyConfigurationTest, GammaEnhancementOnlyForItsProductsAndWhileEnabled)
{
    const Core::GammaEnhancerPolicy policy;
    // Walks through every number from 0 to 12 and not just the four accepted ones, so a product
    // that gains the enhancer by mistake is noticed as well.
    for (int product = 0; product <= 12; ++product) {
        const bool expected = product == 0 || product == 3 || product == 5 || product == 11;
        EXPECT_EQ(
            static_cast<bool>(policy.createGammaEnhancer(*factorytest::makeUserData(product))), expected)
            << "product " << product;
    }
    // Product 0 got an enhancer in the loop above, so its refusal now can only come from this
    // setting.
    setCore(Utilities::ConfigCore::keys().enableGammaEnhancement, false);
    EXPECT_FALSE(policy.createGammaEnhancer(*factorytest::makeUserData(0)));
    EXPECT_FALSE(Core::NoGammaEnhancerPolicy().createGammaEnhancer(*m_userData));
}

// Compares the settings handed to the undistorter with the calibration they come from, then the
// extras that depend on the model.
TEST_F(PolicyConfigurationTest, UndistorterSettingsComeFromTheCalibration)
{
    const imgproc::ImageRegion crop = Core::cropRegion(*m_userData);
    const imgproc::UndistorterFactory plain = Core::undistorterSettings(4, *m_userData, crop);
    // The undistorter sees the frame turned by a quarter: height first.
    EXPECT_EQ(plain.width(), 120);
    EXPECT_EQ(plain.height(), 160);
    EXPECT_EQ(plain.validRect(), crop);
    // The calibration supplies the first eight entries of the tilt matrix, checked in the loop
    // below; the ninth is fixed at 1 and completes the 3 x 3 matrix.
    EXPECT_DOUBLE_EQ(plain.tiltH()[8], 1.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(plain.tiltH()[i], m_userData->undistortionParams().tiltH()[i]);
    EXPECT_DOUBLE_EQ(plain.focalLength(), m_userData->undistortionParams().focalLength());

    // Model 6 brings its own configuration file and the rolling shutter correction. Model 4,
    // checked next with the same data and crop, has neither, so both must depend on the model
    // alone.
    const auto model6 = Core::UndistorterGPUPolicy::gpuSettings(6, *m_userData, crop);
    EXPECT_EQ(model6.configFile(), ":/velmor_mosaix_config.json");
    EXPECT_TRUE(model6.rollingShutterEnabled());
    EXPECT_FLOAT_EQ(model6.rollingShutterFactor(), 500.0f);
    EXPECT_FALSE(model6.binarize());

    const auto model4 = Core::UndistorterGPUPolicy::gpuSettings(4, *m_userData, crop);
    EXPECT_TRUE(model4.configFile().empty());
    EXPECT_FALSE(model4.rollingShutterEnabled());

    const auto passThrough = Core::NoUndistorterPolicy().createUndistorter(4, *m_userData, crop, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<imgproc::UndistorterNull>(passThrough));
}

// One policy object serves all the strategies, so each creation has to read the setting afresh.
TEST_F(PolicyConfigurationTest, FastTrackFollowsTheConfiguredStrategy)
{
    const Core::FastTrackPolicy policy;
    const auto& keys = Utilities::ConfigCore::keys();

    setCore(keys.fastTrackStrategy, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<FastTrack::FastTrackDummy>(policy.createFastTrack(*m_userData)));
    setCore(keys.fastTrackStrategy, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<FastTrack::FastTrack2BinDesc>(policy.createFastTrack(*m_userData)));
    setCore(keys.fastTrackStrategy, 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<FastTrack::FastTrackLKMOnly>(policy.createFastTrack(*m_userData)));

    setCore(keys.fastTrackStrategy, 3);
    // The two minimums are set to values of the test's own, which proves that they travel from the
    // settings into the tracker's parameters; nFeaturesMax is not set here and keeps its value of
    // 1000.
    setCore(keys.nFeaturesMin, 12);
    setCore(keys.nAssociationsMin, 7);
    const auto lkm = std::dynamic_pointer_cast<FastTrack::FastTrackLKM>(policy.createFastTrack(*m_userData));
    ASSERT_TRUE(lkm);
    EXPECT_EQ(lkm->params().nFeaturesMin, 12);
    EXPECT_EQ(lkm->params().nFeaturesMax, 1000);
    EXPECT_EQ(lkm->params().nAssociationsMin, 7);
    // The same 0.45 pixels as featureSigma gives for this hardware data; the pixel size of 1e-4 is
    // passed on beside it.
    EXPECT_DOUBLE_EQ(lkm->params().featureSigma, 0.45e-4);
    EXPECT_EQ(lkm->params().supporterUncertainty, 4);
    EXPECT_DOUBLE_EQ(lkm->params().pixelSize, 1e-4);
    EXPECT_DOUBLE_EQ(lkm->params().lambda, m_userData->colorParams().normalizedLambda());
    EXPECT_FLOAT_EQ(lkm->params().matcherFloatArgument, 2.0f);
    EXPECT_EQ(lkm->params().matcherIntArgument, 3);

    // Covers the gaps between the valid numbers, one above them and a negative one. A strategy
    // without a tracker has to throw; falling back to the dummy would hide a wrong setting.
    for (const int unknown : {2, 4, 6, -1}) {
        setCore(keys.fastTrackStrategy, unknown);
        try {
            policy.createFastTrack(*m_userData);
            // Reached only when nothing was thrown. The try block is used in place of a plain
            // throw check because the message is compared too.
            ADD_FAILURE() << "strategy " << unknown << " built";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unknown FastTrack strategy.");
        }
    }

    // The strategy is still -1 from the loop, which makes the configured policy throw. These two
    // return the dummy all the same, so they do not depend on the setting.
    EXPECT_TRUE(std::dynamic_pointer_cast<FastTrack::FastTrackDummy>(
        Core::NoFastTrackPolicy().createFastTrack(*m_userData)));
    EXPECT_TRUE(std::dynamic_pointer_cast<FastTrack::FastTrackDummy>(
        Core::FastTrackCameraPolicy().createFastTrack(*m_userData)));
}

TEST_F(PolicyConfigurationTest, PoseSolversCarryTheTrackersCovariance)
{
    const Core::FastTrackPolicy policy;
    // The built-in settings select the variable solver; the constant one has to be switched on,
    // and the switch is read when a solver is created.
    EXPECT_TRUE(std::dynamic_pointer_cast<Solver::VariableCovPoseSolver>(policy.createPoseSolver(1e-4)));
    setCore(Utilities::ConfigCore::keys().useConstantCovariances, true);
    const auto constant = policy.createPoseSolver(1e-4);
    ASSERT_TRUE(std::dynamic_pointer_cast<Solver::ConstantCovPoseSolver>(constant));

    // A constant solver attaches exactly the configured covariance.
    Solver::PointList first{{0, 0}, {1e-3, 0}, {0, 1e-3}, {1e-3, 1e-3}};
    Utilities::Types::Basic::pose2 pose;
    Utilities::Types::Basic::CovMatrix3 covariance;
    // Both lists are the same points, so the match is exact and the covariance cannot owe anything
    // to a fitting error.
    ASSERT_TRUE(constant->solve(first, first, pose, covariance));
    // The expected variance is the square of 1.1e-4, which is 1.21e-8, and it applies to elements
    // 0 and 2 alike; element 1 between them stays at zero.
    const double position = (1.1e-4) * (1.1e-4);
    EXPECT_DOUBLE_EQ(covariance.element(0), position);
    EXPECT_DOUBLE_EQ(covariance.element(1), 0.0);
    EXPECT_DOUBLE_EQ(covariance.element(2), position);
    EXPECT_DOUBLE_EQ(covariance.element(5), 1.9495514866349354e-06);
}

TEST_F(PolicyConfigurationTest, ThresholdControllerStartsFromTheConfiguredThreshold)
{
    const auto& keys = Utilities::ConfigCore::keys();
    // Three different numbers, so that a reference, threshold and maximum passed in the wrong
    // order would show up in the checks below.
    setCore(keys.featureReference, 250);
    setCore(keys.featureThreshold, 70);
    setCore(keys.maxThreshold, 140);
    const auto controller = Core::ThresholdControllerPolicy().createThresholdController();
    ASSERT_TRUE(std::dynamic_pointer_cast<pipeline::ThresholdControllerAsymmetric>(controller));
    EXPECT_EQ(controller->getReference(), 250);
    EXPECT_EQ(controller->getThreshold(), 70);
    EXPECT_EQ(controller->getMaxThreshold(), 140);
}

// Goes from the slot without preprocessing to the assembled preprocessor, and ends with hardware
// data that one of the parts must refuse.
TEST_F(PolicyConfigurationTest, PreprocessorSlotBuildsTheDummyOrTheModularPreprocessor)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<pipeline::PreprocessorDummy>(
        Core::NoPreprocessorPolicy().createPreprocessor(4, *m_userData, nullptr)));

    Core::PreprocessorFactory<Core::NoColorBalancerPolicy, Core::GammaEnhancerPolicy,
        Core::NoUndistorterPolicy>
        modular;
    // The cast gives null for any other preprocessor, and the fatal check after it stops the test
    // before the crop region is read.
    const auto preprocessor = std::dynamic_pointer_cast<pipeline::PreprocessorModular>(
        modular.createPreprocessor(4, *m_userData, nullptr));
    ASSERT_TRUE(preprocessor);
    EXPECT_EQ(preprocessor->cropRegion(), Core::cropRegion(*m_userData));

    // The shading correction needs the calibration's sampling points.
    Core::PreprocessorFactory<Core::NurbsColorBalancerPolicy, Core::GammaEnhancerPolicy,
        Core::NoUndistorterPolicy>
        nurbs;
    // Fresh hardware data, so that emptying the sampling points leaves the fixture's copy as it
    // was.
    auto uncalibrated = factorytest::makeUserData();
    Utilities::ColorParams colour = uncalibrated->colorParams();
    colour.setSamplingPoints({});
    uncalibrated->setColorParams(colour);
    // The kind of exception is left open; what matters is that no preprocessor comes back without
    // sampling points.
    EXPECT_ANY_THROW(nurbs.createPreprocessor(4, *uncalibrated, nullptr));
}

} // namespace
