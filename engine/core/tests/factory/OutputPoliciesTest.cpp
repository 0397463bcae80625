/*
 * Checks which blender and which quality track manager the output policies create for given
 * settings. Each test changes a setting through the fixture, calls the policy and inspects the
 * returned object, or the visual settings that the call changed on the way. The fixture resets the
 * settings around each test.
 */
#include "FactoryTestSupport.h"

#include "core/factory/BlenderPolicy.h"
#include "core/factory/QualityTrackPolicies.h"

#include <render/blend/Blender.h>
#include <tracking/qualitytrack/QualityTrackManager.h>

#include <gtest/gtest.h>

namespace {

class BlenderPolicyProbe : public Core::BlenderPolicy { };
class QualityTrackPolicyProbe : public Core::QualityTrackManagerPolicy { };
class NoQualityTrackPolicyProbe : public Core::NoQualityTrackManagerPolicy { };

class OutputPoliciesTest : public factorytest::FactoryTest {
protected:
    std::shared_ptr<Utilities::UserData> m_userData = factorytest::makeUserData();
};

TEST_F(OutputPoliciesTest, TheBlenderShowsColoursOnlyForFourChannelFrames)
{
    // An unknown painter gives no blender, but the colour setting follows
    // the Driver set all the same, before the blender would exist.
    const BlenderPolicyProbe policy;
    setDriver(Utilities::ConfigDriver::keys().nChannels, 3);
    EXPECT_FALSE(policy.createBlender(*m_userData, 99));
    EXPECT_FALSE(Core::processVisSet()->enableColors());
    // Three channels came first, so the true value below has to come from this second call.
    setDriver(Utilities::ConfigDriver::keys().nChannels, 4);
    // The result is dropped on purpose: what counts here is the call's effect on the visual
    // settings.
    policy.createBlender(*m_userData, 99);
    EXPECT_TRUE(Core::processVisSet()->enableColors());
}

TEST_F(OutputPoliciesTest, TheBlenderIsTheOpenGlOneWithHotspotsAsDebugItems)
{
    const BlenderPolicyProbe policy;
    const auto plain = std::dynamic_pointer_cast<rendering::Blender>(policy.createBlender(*m_userData, 1));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->painterType(), 1);
    EXPECT_FALSE(plain->debugItemsEnabled());

    // Set between two calls on the same policy object, which shows that the setting is read at
    // each creation and not kept from the first.
    setCore(Utilities::ConfigCore::keys().showHotspots, true);
    const auto hotspots = std::dynamic_pointer_cast<rendering::Blender>(policy.createBlender(*m_userData, 1));
    ASSERT_TRUE(hotspots);
    EXPECT_TRUE(hotspots->debugItemsEnabled());
}

TEST_F(OutputPoliciesTest, TheQualityTrackFollowsItsStrategy)
{
    const QualityTrackPolicyProbe policy;
    const auto& keys = Utilities::ConfigCore::keys();
    // Each of these strategies must give a manager with a front end.
    for (const int strategy : {1, 2, 3}) {
        SCOPED_TRACE(strategy);
        setCore(keys.qualityTrackStrategy, strategy);
        const auto manager = policy.createQualityTrackManager(*m_userData, nullptr);
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->getFrontEnd());
    }
    // Strategy 0 means no quality track: the policy returns null, just as the policy without a
    // quality track does.
    setCore(keys.qualityTrackStrategy, 0);
    EXPECT_FALSE(policy.createQualityTrackManager(*m_userData, nullptr));
    EXPECT_FALSE(NoQualityTrackPolicyProbe{}.createQualityTrackManager(*m_userData, nullptr));
}

} // namespace
