/*
 * Checks which part of a sprite a progress timer shows, and how its percentage is limited and
 * animated. The table-driven tests set up a timer over a white 8 x 8 sprite, draw it into a render
 * texture and turn the result into rows of text, so a failure prints as a picture. Bars and radial
 * sweeps have a table each. The remaining tests look at the forwarding of size and colour, and at
 * an action driven by hand-stepped frames.
 */
#include "engine/scene/ProgressTimer.hpp"

#include "NodeTestSupport.hpp"

#include "engine/action/ProgressActions.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::ProgressTimer;
using engine::RefPtr;
using engine::Vec2;

namespace {

class ProgressTimerTest : public rendertest::SceneGLTest {
  protected:
    // Which of the 8 x 8 sprite's pixels the timer shows, as rows of '#' and '.', top row first.
    std::string shown(ProgressTimer* timer)
    {
        engine::RenderTexture* rt = engine::RenderTexture::create(8, 8);
        // Changes the timer itself: its corner goes to the origin so that it covers the 8 x 8
        // target exactly.
        timer->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        // The clear is fully transparent, so alpha alone tells shown pixels from hidden ones.
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(timer);
        rt->end();
        RefPtr<engine::Image> image = rt->newImage();
        std::string rows;
        // pixelUp counts y from the bottom, so going from 7 down to 0 puts the top row first in
        // the string.
        for (int y = 7; y >= 0; --y) {
            for (int x = 0; x < 8; ++x)
                rows += pixelUp(*image, x, y).a > 127 ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// characters GoogleTest accepts there.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    const char* rows;
};

class ProgressTimerBar : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressTimerBar, ShowsThePartItsMidpointRateAndPercentageSay)
{
    const BarCase& c = GetParam();
    ProgressTimer* timer = ProgressTimer::create(solidSprite(8, 8, Color4B::WHITE));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    EXPECT_EQ(shown(timer), c.rows);
}

// The midpoint is the place the bar grows from and the rate picks the axis that changes. Half of 8
// columns is 4: from midpoint x = 0 they are columns 0 to 3, from x = 0.5 they are 2 to 5. With
// rate {0, 1} the full width stays and 25 percent shows the 2 bottom rows.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTimerBar,
    ::testing::Values(
        BarCase{"leftToRightHalf",
                {0, 0},
                {1, 0},
                50,
                "####....\n####....\n####....\n####....\n####....\n####....\n####....\n####....\n"},
        BarCase{"bottomUpQuarter",
                {0.5f, 0},
                {0, 1},
                25,
                "........\n........\n........\n........\n........\n........\n########\n########\n"},
        BarCase{"rightToLeftQuarter",
                {1, 0},
                {1, 0},
                25,
                "......##\n......##\n......##\n......##\n......##\n......##\n......##\n......##\n"},
        BarCase{"fromTheCentreHalf",
                {0.5f, 0.5f},
                {1, 0},
                50,
                "..####..\n..####..\n..####..\n..####..\n..####..\n..####..\n..####..\n..####..\n"},
        BarCase{"full",
                {0, 0},
                {1, 0},
                100,
                "########\n########\n########\n########\n########\n########\n########\n########\n"},
        BarCase{"empty",
                {0, 0},
                {1, 0},
                0,
                "........\n........\n........\n........\n........\n........\n........\n........\n"}),
    [](const auto& c) { return std::string(c.param.name); });

struct RadialCase {
    const char* name;
    float percentage;
    bool reverse;
    const char* rows;
};

class ProgressTimerRadial : public ProgressTimerTest, public ::testing::WithParamInterface<RadialCase> {};

// Neither type nor midpoint is set, so this also pins the defaults: a radial timer turning about
// the sprite's centre.
TEST_P(ProgressTimerRadial, SweepsClockwiseFromTwelveOClock)
{
    const RadialCase& c = GetParam();
    ProgressTimer* timer = ProgressTimer::create(solidSprite(8, 8, Color4B::WHITE));
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    EXPECT_EQ(shown(timer), c.rows);
}

// A quarter turn from the top covers the top right 4 x 4 block, or the top left one when reversed.
// The cases stop at multiples of 90 degrees, so the edges fall between pixels and no pixel is
// partly covered.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTimerRadial,
    ::testing::Values(
        RadialCase{"quarter", 25, false,
                   "....####\n....####\n....####\n....####\n........\n........\n........\n........\n"},
        RadialCase{"half", 50, false,
                   "....####\n....####\n....####\n....####\n....####\n....####\n....####\n....####\n"},
        RadialCase{"threeQuarters", 75, false,
                   "....####\n....####\n....####\n....####\n########\n########\n########\n########\n"},
        RadialCase{"quarterReversed", 25, true,
                   "####....\n####....\n####....\n####....\n........\n........\n........\n........\n"},
        RadialCase{"full", 100, false,
                   "########\n########\n########\n########\n########\n########\n########\n########\n"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProgressTimerTest, TakesTheSpriteSizeClampsAndForwardsColour)
{
    engine::Sprite* sprite = solidSprite(26, 37, Color4B::WHITE);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    EXPECT_EQ(timer->getContentSize(), engine::Size(26, 37));
    // Values outside 0 to 100 are stored as the nearest limit.
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    timer->setColor({10, 20, 30});
    timer->setOpacity(77);
    // The colour and opacity were set on the timer but are read from the sprite, which must have
    // received them.
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(sprite->getOpacity(), 77);
}

// Time moves only through stepFrame, so the result does not depend on how fast the machine runs.
TEST_F(ProgressTimerTest, ProgressToMovesThePercentageOnTheVirtualClock)
{
    engine::Director* director = engine::Director::getInstance();
    RefPtr<engine::Scene> scene(engine::Scene::create());
    director->runWithScene(scene.get());
    director->stepFrame(0);
    ProgressTimer* timer = ProgressTimer::create(solidSprite(8, 8, Color4B::WHITE));
    timer->setType(ProgressTimer::Type::BAR);
    scene->addChild(timer);
    timer->runAction(engine::ProgressTo::create(1.0f, 100.0f));
    // One frame goes to starting the action and 30 move it: 30 / 60 of a second out of 1 is 50
    // percent. The tolerance of 2 leaves room for one frame either way, about 1.67 percent.
    for (int i = 0; i < 31; ++i)
        director->stepFrame(1.0 / 60.0);  // the action starts stepping a frame later
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 2.0f);
    // That makes 70 moving frames, about 1.17 seconds, so the action has ended and must rest on
    // exactly 100.
    for (int i = 0; i < 40; ++i)
        director->stepFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

}  // namespace
