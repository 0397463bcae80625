/*
 * Feeds speeds to a glow item to check how its level climbs, falls and is held, then draws its
 * rings off-screen and reads pixels back for their colour, their reach and the GL state left
 * behind. The level links the two halves: advance() and reset() set it, and update() draws in its
 * colour. Only the drawing test needs a GL context.
 */
#include "PainterTestSupport.h"

#include "render/blend/GlowItem.h"

#include <gtest/gtest.h>

#include <boost/optional.hpp>

#include <algorithm>
#include <vector>

namespace {

using gltest::RenderTarget;
using gltest::Rgba;
using rendering::GlowItem;

TEST(GlowItemTest, LevelFollowsTheSpeedWithHysteresis)
{
    struct Step {
        boost::optional<double> speed;
        int level;
    };
    struct Case {
        const char* name;
        int resetLevel; // -1: a new item
        std::vector<Step> steps;
    };
    // A level rises above 0.75 and then above 0.85, but falls only at lower speeds: 0.75 keeps
    // level 2 and 0.5 keeps level 1. One update moves it by one step at most, so 0.9 takes a new
    // item to 1, not 2.
    const Case cases[] = {
        {"up and down", -1, {{0.8, 1}, {0.8, 1}, {0.9, 2}, {0.7, 1}, {0.4, 0}}},
        {"thresholds are exclusive", -1, {{0.75, 0}, {0.76, 1}, {0.5, 1}, {0.85, 1}, {0.86, 2}, {0.75, 2}}},
        {"no speed, no change", -1, {{boost::none, 0}, {0.9, 1}, {boost::none, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlowItem glow;
        for (const Step& step : c.steps) {
            glow.advance(step.speed);
            EXPECT_EQ(glow.level(), step.level) << (step.speed ? *step.speed : -1.0);
        }
    }
}

TEST(GlowItemTest, ResetHoldsTheLevelForTenUpdates)
{
    GlowItem glow;
    glow.advance(0.9);
    ASSERT_EQ(glow.level(), 1);
    glow.reset(0);
    EXPECT_EQ(glow.hold(), 10);
    for (int i = 0; i < 10; ++i) {
        // Updates with and without a speed both use up the hold, and even 1.0 cannot raise the
        // level until all ten are spent.
        glow.advance(i % 2 ? boost::optional<double>(1.0) : boost::none);
        EXPECT_EQ(glow.level(), 0) << i;
    }
    EXPECT_EQ(glow.hold(), 0);
    glow.advance(1.0);
    EXPECT_EQ(glow.level(), 1);
}

class GlowItemGlTest : public testsupport::GlTest { };

TEST_F(GlowItemGlTest, RingsAreDrawnOutsideTheOutlineInTheLevelColour)
{
    // A 20 x 20 frame in the middle of a 60 x 60 target; corners top-left,
    // bottom-left, bottom-right, top-right of an image whose rows go down.
    QMatrix4x4 projection;
    projection.ortho(0.f, 60.f, 60.f, 0.f, -1.f, 1.f);
    const float corners[8] = {20.f, 20.f, 20.f, 40.f, 40.f, 40.f, 40.f, 20.f};

    struct Case {
        int level;
        bool red, green;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.level);
        GlowItem glow;
        glow.reset(c.level);
        RenderTarget target(60, 60);
        target.render([&] {
            glClearColor(0.f, 0.f, 0.f, 0.f);
            glClear(GL_COLOR_BUFFER_BIT);
            glow.update(projection.constData(), corners, boost::none);
        });
        // Each point lies about 6 units outside one side of the square that spans 20 to 40, so all
        // four sides must glow.
        for (const auto& outside : {std::pair<int, int>{14, 30}, {46, 30}, {30, 14}, {30, 46}}) {
            const Rgba p = target.pixel(outside.first, outside.second);
            EXPECT_EQ(p.r > 40, c.red) << p;
            EXPECT_EQ(p.g > 40, c.green) << p;
            EXPECT_EQ(p.b, 0) << p;
            EXPECT_EQ(p.a, 0) << p << ": the target keeps its alpha";
        }
        EXPECT_EQ(target.pixel(30, 30), (Rgba{0, 0, 0, 0})) << "the frame itself stays clear";
        GLboolean blending = GL_TRUE;
        glGetBooleanv(GL_BLEND, &blending);
        EXPECT_FALSE(blending);
    }
    // Green has 30 rings, red 70: only red reaches 35 units out.
    const float small[8] = {50.f, 28.f, 50.f, 32.f, 54.f, 32.f, 54.f, 28.f};
    for (int level : {0, 2}) {
        GlowItem glow;
        glow.reset(level);
        RenderTarget target(60, 60);
        target.render([&] {
            glClearColor(0.f, 0.f, 0.f, 0.f);
            glClear(GL_COLOR_BUFFER_BIT);
            glow.update(projection.constData(), small, boost::none);
        });
        int brightest = 0;
        // These columns lie 33 to 37 units left of the edge at x = 50, past the green rings and
        // well within the red ones.
        for (int x = 13; x <= 16; ++x) {
            const Rgba p = target.pixel(x, 30);
            brightest = std::max({brightest, int(p.r), int(p.g)});
        }
        EXPECT_EQ(brightest > 0, level == 2) << level << ": " << brightest;
    }
}

} // namespace
