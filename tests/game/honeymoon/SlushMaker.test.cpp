// The slush maker, played on the placeholder pack through the input driver.

#include "game/honeymoon/SlushMaker.hpp"

#include "engine/action/EaseCurves.hpp"
#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"
#include "game/shell/Globals.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class SlushTest : public honeymoontest::HoneymoonFixture {
  protected:
    void SetUp() override
    {
        HoneymoonFixture::SetUp();
        RunningLevel = 17;
        slush_ = open<SlushMaker>();
    }

    // A drag of the glass's centre to `target` (top-layer coordinates), in `steps` moves.
    void dragGlassTo(const Vec2& target, bool release = true, int steps = 4)
    {
        drag(worldCentreOf(nodes().glass), world(target, nodes().topLayer), steps, screen(), release);
    }
    // Grabs the handle and moves the finger by each of `pulls` (downward positive), one frame each.
    Vec2 grabHandle()
    {
        const Vec2 at = worldCentreOf(nodes().pourHandle);
        down(at, screen());
        return at;
    }
    void pullTo(const Vec2& grab, float by) { move(grab - Vec2(0, by), screen()); }
    void release(const Vec2& grab) { up(grab, screen()); }
    void pickSlot(int number)
    {
        tapNode(nodes().slots[static_cast<std::size_t>(number - 1)]);
        advance(1.05);  // the pick lock
    }
    // Phases 1 to 3: fruit `fruit` picked, Done, the blender on and off.
    void blend(int fruit)
    {
        advanceSinceOpen(2.6);
        if (fruit > 4) {
            tapNode(nodes().downArrow);
            advance(0.6);
        }
        pickSlot(fruit);
        tapNode(nodes().doneButton);
        advance(0.6);
        tapNode(nodes().onButton);
        advance(1.3);
        tapNode(nodes().offButton);
    }
    void pourFull()
    {
        const Vec2 grab = grabHandle();
        pullTo(grab, 20);
        pullTo(grab, 40);
        pullTo(grab, 45);
        advance(1.8);
        release(grab);
    }
    std::vector<std::string> queuedNames() const
    {
        std::vector<std::string> names;
        for (const engine::TrackEntry* e = nodes().character->getCurrent(0); e; e = e->getNext())
            names.push_back(e->getAnimationName());
        return names;
    }
    int stoppedCount(unsigned id) const
    {
        int n = 0;
        for (const auto& r : audio_->records("stopEffect"))
            if (r.id == id) ++n;
        return n;
    }

    SlushMaker::Nodes nodes() const { return slush_->nodes(); }

    SlushMaker* slush_ = nullptr;
};

TEST_F(SlushTest, BuildsWithItsStatesAndThePanelSlidesInAtTwoSeconds)
{
    EXPECT_EQ(nodes().glass->getOpacity(), 254);
    for (const engine::Sprite* armable : {nodes().onButton, nodes().offButton, nodes().pourHandle})
        EXPECT_EQ(armable->getOpacity(), 255);
    EXPECT_EQ(nodes().upArrow->getOpacity(), 150);
    EXPECT_EQ(nodes().downArrow->getTag(), 1);
    EXPECT_EQ(nodes().panel->getTag(), 1);
    EXPECT_EQ(nodes().doneButton->getScale(), 0.0f);
    for (std::size_t i = 0; i < nodes().slots.size(); ++i)
        EXPECT_EQ(nodes().slots[i]->isVisible(), i < 4) << i;
    EXPECT_FLOAT_EQ(nodes().juiceFill->getPercentage(), 1.0f);
    EXPECT_FALSE(nodes().pourParticles->isActive());
    const Vec2 start = nodes().panel->getPosition();
    EXPECT_FLOAT_EQ(start.x, 1024 + 500 + 132);
    advanceSinceOpen(1.95);
    EXPECT_FLOAT_EQ(nodes().panel->getPositionX(), start.x);
    EXPECT_TRUE(slush_->JuiceSurfacePoints.empty());
    advanceSinceOpen(2.55);
    EXPECT_FLOAT_EQ(nodes().panel->getPositionX(), start.x - 500);
    // The opening line at 2 s, and the surface points: 100 rising by 1.55 from (64, 10).
    EXPECT_NEAR(playTime("Can I have a healthy juice_.mp3"), openedAt() + 2.0, 0.03);
    ASSERT_EQ(slush_->JuiceSurfacePoints.size(), 100u);
    EXPECT_EQ(slush_->JuiceSurfacePoints[0], Vec2(64, 10));
    EXPECT_NEAR(slush_->JuiceSurfacePoints[99].y, 10 + 99 * 1.55, 1e-3);
    EXPECT_EQ(nodes().character->getCurrent(0)->getAnimationName(), "Talk");
    advanceSinceOpen(4.1);
    EXPECT_EQ(queuedNames().front(), "Idle");
}

TEST_F(SlushTest, TheWholeRoadFromFruitToDrink)
{
    advanceSinceOpen(2.6);
    // Phase 1: fruit 2 then fruit 3 (the last pick counts).
    pickSlot(2);
    EXPECT_EQ(nodes().doneButton->getScale(), 1.0f);
    pickSlot(3);
    EXPECT_EQ(nodes().panel->getTag(), 3);
    EXPECT_TRUE(nodes().jarFruit->isVisible());
    EXPECT_EQ(nodes().pourParticles->getStartColor().g, 0.0f);
    EXPECT_FLOAT_EQ(nodes().pourParticles->getStartColor().b, 95.0f / 255.0f);
    EXPECT_NE(nodes().jarFruit->getTexture(), nullptr);
    tapNode(nodes().doneButton);
    EXPECT_EQ(nodes().onButton->getOpacity(), 254);
    EXPECT_TRUE(played("Switch on the blender.mp3"));
    advance(0.6);
    // StrawPanel: the panel is out with straws loaded.
    EXPECT_EQ(slush_->isFruitPanel, 0);
    EXPECT_EQ(nodes().doneButton->getScale(), 0.0f);

    // Phase 2: ON shakes the blender and, after four jumps, arms OFF.
    const double on = director()->getTotalTime();
    tapNode(nodes().onButton);
    EXPECT_EQ(nodes().onButton->getOpacity(), 255);
    EXPECT_EQ(nodes().offButton->getOpacity(), 255);
    EXPECT_GT(nodes().blenderLayer->getNumberOfRunningActions(), 0u);
    const unsigned mixer = idOf("mixer run.mp3");
    EXPECT_NE(mixer, 0u);
    advance(1.25);
    EXPECT_EQ(nodes().offButton->getOpacity(), 254);
    EXPECT_FALSE(nodes().jarFruit->isVisible());
    EXPECT_NEAR(playTime("Switch off the blender.mp3", on), on + 1.2, 0.05);

    // Phase 3: OFF stops the shake and the mixer; the glass is usable.
    tapNode(nodes().offButton);
    EXPECT_EQ(nodes().blenderLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stoppedCount(mixer), 1);
    EXPECT_EQ(nodes().glass->getOpacity(), 255);

    // Phase 4: the glass to the tap.
    dragGlassTo(slush_->GlassTapPoint);
    EXPECT_EQ(slush_->SlushStep, SlushMaker::kToHome);
    EXPECT_EQ(nodes().glass->getPosition(), slush_->GlassTapPoint);
    EXPECT_EQ(nodes().glass->getOpacity(), 254);
    EXPECT_EQ(nodes().pourHandle->getOpacity(), 254);
    EXPECT_TRUE(played("Fill the glass with your favourite flavored juice.mp3"));
    EXPECT_FLOAT_EQ(nodes().hintLayer->hintHand->getRotation(), -45.0f);

    // Phase 5: the pour to full.
    pourFull();
    EXPECT_FLOAT_EQ(nodes().juiceFill->getPercentage(), 100.0f);
    EXPECT_EQ(nodes().pourHandle->getOpacity(), 255);
    EXPECT_EQ(nodes().glass->getOpacity(), 255);
    EXPECT_EQ(nodes().pourHandle->getRotation(), 0.0f);

    // Phase 6: the glass back home; the straws come back 2 s later.
    const float outX = nodes().panel->getPositionX();
    dragGlassTo(slush_->GlassHomePoint);
    EXPECT_EQ(nodes().glass->getPosition(), slush_->GlassHomePoint);
    EXPECT_TRUE(played("Select a straw of a cool shape.mp3"));
    advance(2.6);
    EXPECT_FLOAT_EQ(nodes().panel->getPositionX(), outX - 500);

    // Phase 7: straw 2, then Done: the glass shrinks, the reminders end.
    pickSlot(2);
    EXPECT_TRUE(nodes().straw->isVisible());
    tapNode(nodes().doneButton);
    EXPECT_EQ(slush_->SlushStep, SlushMaker::kToMouth);
    advance(1.1);
    EXPECT_FLOAT_EQ(nodes().glass->getScale(), 0.4f);
    EXPECT_TRUE(played("Juice is ready, let's serve.mp3"));
    EXPECT_EQ(slush_->levelButton->getNumberOfRunningActions(), 0u);

    // Phase 8: the glass to the mouth: the drink, the glass home and the completion.
    const double served = director()->getTotalTime();
    dragGlassTo({740, 467});
    EXPECT_NEAR(nodes().glass->getPositionX(), 735, 0.2f);  // placed, and the short move to 739 begun
    EXPECT_FLOAT_EQ(nodes().glass->getPositionY(), 456);
    EXPECT_EQ(nodes().character->getCurrent(0)->getAnimationName(), "Drink");
    EXPECT_TRUE(played("Drink.mp3", served));
    advance(1.55);
    EXPECT_NEAR(nodes().juiceFill->getPercentage(), 1.0f, 0.01f);
    advance(0.6);
    EXPECT_EQ(nodes().glass->getPosition(), slush_->GlassHomePoint);
    EXPECT_GT(slush_->nextButton->getNumberOfRunningActions(), 0u);
    advance(1.1);
    EXPECT_TRUE(played("PhaseCompleteParticle.mp3", served));
}

TEST_F(SlushTest, DoneIsDisarmedAtItsTap)
{
    advanceSinceOpen(2.6);
    pickSlot(1);
    tapNode(nodes().doneButton);
    tapNode(nodes().doneButton);  // while the panel slides out
    advance(0.7);
    int switchOn = 0;
    for (const std::string& f : playedSince(0))
        switchOn += f == "Switch on the blender.mp3";
    EXPECT_EQ(switchOn, 1);
    EXPECT_FLOAT_EQ(nodes().panel->getPositionX(), 1024 + 500 + 132);  // out once, not twice
    // The straw panel arms Done again, and the activity can still be finished.
    EXPECT_EQ(nodes().doneButton->getOpacity(), 255);
}

TEST_F(SlushTest, HandleRotationCases)
{
    blend(1);
    dragGlassTo(slush_->GlassTapPoint);
    struct Case {
        const char* what;
        std::vector<float> pulls;  // finger offsets below the grab point, one move each
        std::vector<float> rotations;
        bool pouring;
    };
    const Case cases[] = {
        {"upward pull", {-10, -30}, {0, 0}, false},
        {"overshoot in one move", {50, 55}, {50, 36}, true},
        {"landing on 36", {20, 36, 37}, {20, 36, 36}, true},
        {"later moves change nothing", {40, 41, 10}, {40, 36, 36}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 grab = grabHandle();
        EXPECT_TRUE(played("Juice Pour.mp3", director()->getTotalTime() - 0.02));  // at the grab
        for (std::size_t i = 0; i < c.pulls.size(); ++i) {
            pullTo(grab, c.pulls[i]);
            EXPECT_FLOAT_EQ(nodes().pourHandle->getRotation(), c.rotations[i]) << i;
        }
        EXPECT_EQ(slush_->isScheduled(&SlushMaker::JuiceFill), c.pouring);
        EXPECT_EQ(nodes().pourParticles->isActive(), c.pouring);
        const float level = nodes().juiceFill->getPercentage();
        release(grab);
        // Release stops the stream, the sound and the fill at once; the level stays.
        EXPECT_EQ(nodes().pourHandle->getRotation(), 0.0f);
        EXPECT_FALSE(slush_->isScheduled(&SlushMaker::JuiceFill));
        EXPECT_FALSE(nodes().pourParticles->isActive());
        EXPECT_EQ(stoppedCount(idOf("Juice Pour.mp3")), 1);
        EXPECT_FLOAT_EQ(nodes().juiceFill->getPercentage(), level);
    }
}

TEST_F(SlushTest, FillRisesOnePercentPerFrameWithTheSurface)
{
    blend(6);  // the last fruit: its colour and images stay inside their tables
    EXPECT_EQ(nodes().panel->getTag(), 6);
    EXPECT_FLOAT_EQ(nodes().pourParticles->getStartColor().r, 1.0f);
    EXPECT_FLOAT_EQ(nodes().pourParticles->getStartColor().b, 25.0f / 255.0f);
    dragGlassTo(slush_->GlassTapPoint);
    const Vec2 grab = grabHandle();
    pullTo(grab, 40);
    pullTo(grab, 41);  // starts the pour; the first fill runs in this frame
    const float first = nodes().juiceFill->getPercentage();
    for (int frame = 1; frame <= 10; ++frame) {
        advanceFrames(1);
        const float p = nodes().juiceFill->getPercentage();
        EXPECT_FLOAT_EQ(p, first + static_cast<float>(frame));
        EXPECT_EQ(nodes().juiceSurface->getPosition(),
                  slush_->JuiceSurfacePoints[static_cast<std::size_t>(p)]);
    }
    EXPECT_TRUE(nodes().juiceSurface->isVisible());
    advance(2.0);
    EXPECT_FLOAT_EQ(nodes().juiceFill->getPercentage(), 100.0f);
    EXPECT_EQ(nodes().juiceSurface->getPosition(), slush_->JuiceSurfacePoints[99]);
    EXPECT_FALSE(slush_->isScheduled(&SlushMaker::JuiceFill));
    // A full glass cannot be poured again.
    release(grab);
    grabHandle();
    EXPECT_EQ(slush_->SlushDragMode, SlushMaker::kDragNothing);
}

TEST_F(SlushTest, GlassReleasedAwayGoesBackByStep)
{
    blend(1);
    dragGlassTo({500, 600});
    EXPECT_EQ(nodes().glass->getPosition(), slush_->GlassHomePoint);
    EXPECT_EQ(nodes().shadow->getScale(), 1.0f);
    dragGlassTo(slush_->GlassTapPoint);
    pourFull();
    dragGlassTo({450, 650});
    EXPECT_EQ(nodes().glass->getPosition(), slush_->GlassTapPoint);
    EXPECT_EQ(nodes().shadow->getScale(), 0.0f);  // only the first phase brings it back
}

TEST_F(SlushTest, PanelPagesOfFruitsAndStraws)
{
    advanceSinceOpen(2.6);
    auto shown = [this] {
        std::vector<int> numbers;
        for (std::size_t i = 0; i < nodes().slots.size(); ++i)
            if (nodes().slots[i]->isVisible()) numbers.push_back(static_cast<int>(i) + 1);
        return numbers;
    };
    tapNode(nodes().downArrow);
    EXPECT_EQ(shown(), (std::vector<int>{5, 6}));
    EXPECT_EQ(nodes().downArrow->getOpacity(), 150);
    EXPECT_EQ(nodes().upArrow->getOpacity(), 255);
    advance(0.6);
    tapNode(nodes().downArrow);  // the last page: nothing
    EXPECT_EQ(nodes().downArrow->getTag(), 2);
    tapNode(nodes().upArrow);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(nodes().upArrow->getOpacity(), 150);
}

TEST_F(SlushTest, IdleReminderComesTenSecondsAfterTheLastTouch)
{
    engine::ScopedRandomSequence draws({1});
    advanceSinceOpen(10.1);
    EXPECT_NEAR(playTime("Hey, Juice is yet not ready to serve, come back.mp3"), openedAt() + 10.0, 0.05);
    // A touch held for 12 s hears none until 10 s after it ends.
    const double down = director()->getTotalTime();
    input_.touchDown(0, 500, 100);
    advance(12.0);
    EXPECT_TRUE(playedSince(down).empty() ||
                !played("Hey, Juice is yet not ready to serve, come back.mp3", down));
    const double up = director()->getTotalTime();
    input_.touchUp(0, 500, 100);
    advance(9.9);
    EXPECT_FALSE(played("Hey, Juice is yet not ready to serve, come back.mp3", down));
    advance(0.2);
    EXPECT_NEAR(playTime("Hey, Juice is yet not ready to serve, come back.mp3", down), up + 10.0, 0.05);
}

TEST_F(SlushTest, NextLeavesAtOnceForThePicnic)
{
    advanceSinceOpen(1.5);
    tapNode(slush_->nextButton);
    EXPECT_EQ(RunningLevel, 18);
    EXPECT_TRUE(played("Tap Button.mp3"));
    advance(0.5);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "PicnicView");
}

TEST_F(SlushTest, LevelStopsTheSoundsAndFadesToTheMap)
{
    blend(1);  // the blender's run loop has started and stopped; the pour loop starts at the grab
    dragGlassTo(slush_->GlassTapPoint);
    const Vec2 grab = grabHandle();
    pullTo(grab, 40);
    release(grab);
    const double tapped = director()->getTotalTime();
    tapNode(slush_->levelButton);
    EXPECT_FALSE(audio_->records("stopAllEffects").empty());
    EXPECT_TRUE(played("common pick.mp3", tapped));
    // Input is off at once: a tap on the glass now does nothing.
    const std::uint8_t glassOpacity = nodes().glass->getOpacity();
    tapNode(nodes().glass);
    EXPECT_EQ(slush_->SlushDragMode, SlushMaker::kDragNothing);
    EXPECT_EQ(nodes().glass->getOpacity(), glassOpacity);
    advance(0.7);
    ASSERT_FALSE(replacedWith().empty());
    EXPECT_EQ(replacedWith().back(), "LevelScreen");
    EXPECT_EQ(RunningLevel, 17);
}

// The Level press bounces the button (to 0.8 and back, 0.2 s each) through a bounce-in-out
// easing of the whole bounce.
TEST_F(SlushTest, LevelBounceRunsThroughABounceInOutEasing)
{
    advanceSinceOpen(1.5);
    tapNode(slush_->levelButton);
    std::vector<float> scales;
    for (int frame = 0; frame < 24; ++frame) {
        scales.push_back(slush_->levelButton->getScale());
        advanceFrames(1);
    }
    // The scale the eased bounce gives `seconds` after it started.
    auto eased = [](double seconds) {
        const float t = static_cast<float>(std::min(seconds / 0.4, 1.0));
        const float p = engine::ease(engine::EaseKind::BounceInOut,
                                     engine::defaultEaseParameter(engine::EaseKind::BounceInOut), t);
        return p < 0.5f ? 1.0f - 0.2f * (p / 0.5f) : 0.8f + 0.2f * ((p - 0.5f) / 0.5f);
    };
    // The bounce started a frame or a few before the first sample.
    bool matched = false;
    for (int started = 0; started <= 4 && !matched; ++started) {
        matched = true;
        for (std::size_t i = 0; i < scales.size(); ++i)
            matched = matched &&
                      std::abs(scales[i] -
                               eased(static_cast<double>(started + static_cast<int>(i)) * kFrame)) < 0.01f;
    }
    EXPECT_TRUE(matched) << "the Level button's bounce does not follow the bounce-in-out easing";
    EXPECT_NEAR(scales.back(), 1.0f, 0.01f);
}

}  // namespace
