/*
 * Checks which blender the factory hands out for a type number: 1 gives the OpenGL one, 2 and 3 go
 * to the installed Qt builder, and 0 decides by whether a GL context is current. A stub builder
 * records the two flags it receives and returns null, so the Qt tests look at the recorded request
 * and not at the result. An installed builder outlives the test that set it, so whoever replaces
 * it puts the previous one back.
 */
#include "testsupport/GlTestContext.h"

#include "render/blend/Blender.h"
#include "render/blend/BlenderFactory.h"
#include "render/blend/BlenderQtBuilder.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using rendering::BlenderAbstract;
using rendering::BlenderFactory;

constexpr const char* kFactoryTag = "./rendering/blending/Core.Blender.BlenderFactory";

// Stands in for the application's Qt blender; remembers how it was asked for.
class QtBuilderStub {
public:
    QtBuilderStub()
    {
        // The lambda holds this, so it must not stay installed once the stub is gone.
        m_previous = rendering::setBlenderQtBuilder([this](bool extended, bool highlighting) {
            m_request = std::make_pair(extended, highlighting);
            return std::shared_ptr<BlenderAbstract>();
        });
    }
    ~QtBuilderStub() { rendering::setBlenderQtBuilder(m_previous); }

    std::optional<std::pair<bool, bool>> m_request;

private:
    rendering::BlenderQtBuilder m_previous;
};

std::shared_ptr<BlenderAbstract> create(int type, bool debugItems = false, bool hotspots = false)
{
    return BlenderFactory::create(type, 0.0001, 0.0001, 64, 48, true, 0.001, 0.01, 5, debugItems, hotspots);
}

TEST(BlenderFactory, QtTypesGoToTheInstalledBuilder)
{
    QtBuilderStub stub;
    create(2, true, true);
    ASSERT_TRUE(stub.m_request);
    EXPECT_EQ(*stub.m_request, std::make_pair(false, false)) << "type 2 never highlights";
    create(3, false, true);
    EXPECT_EQ(*stub.m_request, std::make_pair(true, true));
    // For type 3 the second flag follows hotspots alone; debugItems does not reach it.
    create(3, true, false);
    EXPECT_EQ(*stub.m_request, std::make_pair(true, false));
}

TEST(BlenderFactory, UnknownTypesAndMissingQtBuilderGiveNoBlender)
{
    testsupport::RecordingLog log;
    const rendering::BlenderQtBuilder previous = rendering::setBlenderQtBuilder({});
    // -1 and 4 are no known types, while 2 and 3 fail only because no builder is installed.
    for (int type : {-1, 4, 2, 3})
        EXPECT_FALSE(create(type)) << "type " << type;
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kFactoryTag, "No Qt blender"));
    rendering::setBlenderQtBuilder(previous);
}

TEST(BlenderFactory, AutomaticTypeWithoutContextChoosesQt)
{
    testsupport::RecordingLog log;
    QtBuilderStub stub;
    // Hotspots are asked for, yet the recorded flags are those of type 2.
    create(0, false, true);
    ASSERT_TRUE(stub.m_request);
    EXPECT_EQ(*stub.m_request, std::make_pair(false, false));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kFactoryTag, "Auto-selected Blender type 'Qt'"));
    EXPECT_TRUE(log.contains("No valid context is available."));
}

class BlenderFactoryGl : public testsupport::GlTest { };

TEST_F(BlenderFactoryGl, AutomaticTypeWithContextChoosesOpenGl)
{
    testsupport::RecordingLog log;
    QtBuilderStub stub;
    const auto blender = create(0);
    ASSERT_TRUE(blender);
    EXPECT_FALSE(stub.m_request);
    EXPECT_EQ(blender->painterType(), 1);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kFactoryTag, "Auto-selected Blender type 'OpenGL'"));
}

TEST_F(BlenderFactoryGl, OpenGlBlenderGetsTheDebugSwitches)
{
    struct Case {
        bool debugItems, hotspots, expectDebug;
    };
    // Either switch alone turns the debug items on.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        const auto blender = create(1, c.debugItems, c.hotspots);
        ASSERT_TRUE(blender);
        EXPECT_NE(dynamic_cast<rendering::Blender*>(blender.get()), nullptr);
        EXPECT_EQ(blender->debugItemsEnabled(), c.expectDebug);
        EXPECT_FALSE(blender->extension());
        // The factor is a float widened to double; comparing with the double literal 2.2212212
        // would fail.
        EXPECT_EQ(blender->liveSubsamplingFactor(), double(2.2212212f));
    }
}

} // namespace
