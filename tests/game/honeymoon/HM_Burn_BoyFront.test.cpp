// The groom's front: its entrance without a line, random idles only, the shower's line on the
// first touch, and the return to the beach hub 0.7 s after the rubbing with input off.

#include "game/honeymoon/HM_Burn_BoyFront.hpp"

#include "engine/core/Random.hpp"
#include "engine/input/EventListener.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/honeymoon/HoneymoonFixture.hpp"

#include <string>
#include <vector>

namespace {

using honeymoontest::Vec2;

class HM_Burn_BoyFrontTest : public honeymoontest::HoneymoonFixture {
  protected:
    HM_Burn_BoyFront* build()
    {
        RunningLevel = 15;
        // Taken one frame ahead of the call; the test measures the entrance from this time, not
        // from the call itself.
        built_ = now() + 1.0 / 60.0;
        return front_ = show<HM_Burn_BoyFront>();
    }
    HM_Burn_BoyFront* front_ = nullptr;
    double built_ = 0.0;
};

TEST_F(HM_Burn_BoyFrontTest, CaresWithoutItsEyesClosingAndReturnsToTheHub)
{
    // Set before build() so that draws made while the scene is built already come from this
    // sequence.
    engine::ScopedRandomSequence draws({4});
    build();
    ASSERT_FALSE(trace_->java("sendScreen").empty());
    EXPECT_EQ(trace_->java("sendScreen")[0].event.fieldText("args"), "[\"Talvorin : HM_Burn_BoyFront\"]");
    EXPECT_EQ(front_->nextButton->getPositionY(), 708.0f);
    for (const char* slot : {"Tshirt", "Layer 129 copy", "Body_colour"})
        EXPECT_EQ(front_->slotAlpha(slot), 0.0f) << slot;
    advanceTo(built_ + 2.05);
    // Comparing the whole list also proves that no spoken line accompanied the entrance.
    EXPECT_EQ(playedSince(0.0), std::vector<std::string>{"Shower.mp3"});

    // Held or not, the groom plays random moves ("Up", draw 4) and "Idle".
    down(centreOf(front_->showerSprite), front_);
    EXPECT_EQ(playCount("use the shower.mp3"), 1);
    // The shower is still held here, since its release comes only after the loop. Checking frame
    // by frame catches even a brief "Idle_eyeclose".
    for (int frame = 0; frame < 600; ++frame) {
        const engine::TrackEntry* e = front_->bodySkeleton->getCurrent(0);
        ASSERT_TRUE(e);
        ASSERT_NE(e->getAnimationName(), "Idle_eyeclose");
        advanceFrames(1);
    }
    const Vec2 body = centreOf(front_->bodySkeleton);
    // Body_red2 loses 0.001 a move, so going from 0.8 to below 0.7 takes about 100; the surplus
    // moves count nothing.
    moves(body, 400, front_);
    up(body, front_);
    advance(1.1);
    // 1200 moves cover both phases: the cream needs about 450 (0.002 a move to pass 0.9), the hand
    // about 990 (0.001 a move from 1.0 to 0.01).
    for (engine::Sprite* tool : {front_->creamSprite, front_->rubHand}) {
        down(centreOf(tool), front_);
        moves(body, 1200, front_);
        up(body, front_);
        // The hand must finish flying in before it takes a touch. After the rubbing, this wait
        // would overrun the scene change at 0.7 s.
        if (tool == front_->creamSprite) advance(1.1);
    }
    EXPECT_EQ(playCount("use the shower.mp3"), 1);
    EXPECT_EQ(playCount("spread it nicely.mp3"), 1);
    EXPECT_EQ(playCount("ToolCompleteParticle.mp3"), 0);
    const double ended = playTime("PhaseCompleteParticle.mp3");
    // playTime gives -1 for a sound never played, which would make the times below meaningless.
    ASSERT_GT(ended, 0.0);
    EXPECT_FALSE(front_->touchListener->isEnabled());
    EXPECT_FALSE(front_->keyboardListener->isEnabled());
    advanceTo(ended + 0.75);
    ASSERT_EQ(trace_->replaces().size(), 1u);
    EXPECT_NEAR(trace_->replaces()[0].time, ended + 0.7, kSlack);
    expectReplacement(trace_->replaces()[0], "HoneyMoonBeachCream1", "roundFade", "1");
    EXPECT_EQ(RunningLevel, 15);
}

}  // namespace
