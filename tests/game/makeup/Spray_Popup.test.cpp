// The spray mixing pop-up inside the makeup chair, driven by touches: the mixing rule, the pour
// and the finish on their timelines, a bottle dropped off the bowl, the ladle that only comes
// after three pours, and a close before the mix.

#include "game/makeup/Spray_Popup.hpp"

#include "ChairFixture.hpp"

#include "engine/input/EventDispatcher.hpp"
#include "engine/scene/ProgressTimer.hpp"

namespace {

using engine::Color3B;
using engine::Sprite;
using engine::Vec2;
using makeuptest::ChairFixture;

class SprayPopupTest : public ChairFixture {
  protected:
    void SetUp() override
    {
        ChairFixture::SetUp();
        openMixer();
    }

    // A new chair whose empty spray tool has opened the pop-up, grown in.
    void openMixer()
    {
        isSparyDone = false;
        startChair();
        pastOpening();
        tap(toolPoint(SprayTool));
        popup_ = dynamic_cast<Spray_Popup*>(chair_->getChildByTag(OpenPopupTag));
        ASSERT_NE(popup_, nullptr);
        advance(0.7);
    }

    // Drags bottle `number` (1-8) into the bowl and waits out the pour's hold.
    void pour(int number)
    {
        Sprite* bottle = popup_->mixBottles[static_cast<std::size_t>(number - 1)];
        down(centreOf(bottle), popup_);
        move(centreOf(popup_->bowlFront), popup_);
        up(centreOf(popup_->bowlFront), popup_);
        advance(3.1);
    }
    bool dispatchOn() const { return director()->getEventDispatcher()->isEnabled(); }

    Spray_Popup* popup_ = nullptr;
};

struct MixCase {
    const char* name;
    std::vector<int> bottles;
    Color3B mix;
};

// The first pour takes its bottle's colour, the next two add theirs channel by channel modulo
// 256, and a fourth pour changes nothing; the bowl, the ladle's and the spray bottle's liquids
// show the mix.
TEST_F(SprayPopupTest, PoursMixTheirColoursByTheTable)
{
    const MixCase cases[] = {
        {"one pour", {1}, {189, 61, 247}},
        {"two, wrapping", {1, 2}, {188, 44, 253}},
        {"the same bottle three times", {1, 1, 1}, {55, 183, 229}},
        {"a fourth pour is ignored", {3, 4, 5, 8}, {217, 18, 206}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        openMixer();
        for (int bottle : c.bottles)
            pour(bottle);
        EXPECT_EQ(popup_->SprayMixColor, c.mix);
        EXPECT_EQ(popup_->bowlLiquid->getColor(), c.mix);
        EXPECT_EQ(popup_->ladleLiquid->getColor(), c.mix);
        EXPECT_EQ(popup_->sprayBottleFill->getColor(), c.mix);
        EXPECT_EQ(popup_->pourCount, static_cast<int>(c.bottles.size()));
        EXPECT_EQ(BottleNo, c.bottles.back());
    }
}

// A pour: the bottle tilts over the bowl, the liquid sound starts 1.5 s after it meets the bowl,
// the colour changes 0.65 s after the tilt, the bottle and its cap go home and the poured icon
// grows; touches wait 3 s.
TEST_F(SprayPopupTest, APourRunsOnItsTimeline)
{
    Sprite* bottle = popup_->mixBottles[1];
    const Vec2 home = bottle->getPosition();
    down(centreOf(bottle), popup_);
    EXPECT_EQ(bottle->getLocalZOrder(), 20);
    const double t0 = now();
    move(centreOf(popup_->bowlFront), popup_);
    EXPECT_TRUE(popup_->sprayTouchHold[0]);
    EXPECT_TRUE(popup_->sprayTouchHold[1]);
    advance(1.2);
    EXPECT_NEAR(bottle->getRotation(), 90.0f, 0.01f);
    EXPECT_EQ(bottle->getLocalZOrder(), 8);
    advance(0.35);
    EXPECT_NEAR(playTime("Liquid Put In Bowl.mp3", t0) - t0, 1.5, 0.03);
    EXPECT_EQ(popup_->SprayMixColor, Color3B(0, 0, 0));
    advance(0.35);
    EXPECT_EQ(popup_->SprayMixColor, Color3B(255, 239, 6));
    EXPECT_NEAR(popup_->pouredBottleIcons[0]->getScale(), 0.6f, 0.01f);
    advance(0.8);
    EXPECT_EQ(bottle->getPosition(), home);
    EXPECT_EQ(bottle->getLocalZOrder(), 1);
    EXPECT_TRUE(popup_->sprayTouchHold[0]);
    advance(0.4);
    EXPECT_FALSE(popup_->sprayTouchHold[0]);
}

// A bottle let go away from the bowl goes home with its cap; touches wait 0.6 s.
TEST_F(SprayPopupTest, ABottleDroppedOffTheBowlGoesHome)
{
    Sprite* bottle = popup_->mixBottles[4];
    Sprite* cap = popup_->mixBottleCaps[4];
    const Vec2 home = bottle->getPosition();
    const Vec2 capHome = cap->getPosition();
    down(centreOf(bottle), popup_);
    advance(0.5);
    EXPECT_NEAR(cap->getPositionX(), capHome.x + 20.0f, 0.01f);
    move({800, 600}, popup_);
    up({800, 600}, popup_);
    EXPECT_EQ(popup_->heldBottle, 0);
    EXPECT_TRUE(popup_->sprayTouchHold[1]);
    advance(0.55);
    EXPECT_EQ(bottle->getPosition(), home);
    EXPECT_EQ(cap->getPosition(), capHome);
    advance(0.1);
    EXPECT_FALSE(popup_->sprayTouchHold[0]);
    EXPECT_EQ(popup_->pourCount, 0);
}

// The ladle waits off-screen until 2 s after the third pour; dragged into the bowl it finishes
// the mix: praise at 2 s, the cap at 3.9 s, the burst at 3.5 s with the whole dispatch off for
// 0.5 s, and the closing 1 s later reports the mix to the chair and removes the pop-up.
TEST_F(SprayPopupTest, TheLadleComesAfterThreePoursAndFinishesTheMix)
{
    pour(6);
    pour(7);
    EXPECT_EQ(popup_->ladle->getOpacity(), 0);
    EXPECT_LT(popup_->ladle->getPositionX(), -500.0f);
    pour(2);
    EXPECT_EQ(popup_->ladle->getOpacity(), 255);  // 2 s after the third pour, within its hold
    const Color3B mix = popup_->SprayMixColor;

    const Vec2 ladleAt = popup_->ladle->getPosition() - Vec2(85, 44);  // clear of bottle 5
    down(ladleAt, popup_);
    EXPECT_TRUE(popup_->ladleHeld);
    const double t0 = now();
    move(centreOf(popup_->bowlFront), popup_);
    EXPECT_TRUE(isSparyDone);
    EXPECT_TRUE(popup_->ladleUsed);
    up(centreOf(popup_->bowlFront), popup_);
    tap(centreOf(popup_->sprayCloseButton), popup_);  // ignored while the mix is bottled
    advance(2.05);
    EXPECT_NEAR(playTime("awesome.mp3", t0) - t0, 2.0, 0.03);
    advance(1.5);
    EXPECT_FALSE(dispatchOn());
    advance(0.5);
    EXPECT_TRUE(dispatchOn());
    EXPECT_NEAR(playTime("Jar Lid Close 1.mp3", t0) - t0, 3.9, 0.03);
    EXPECT_FLOAT_EQ(popup_->sprayBottleFill->getPercentage(), 100.0f);
    EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), 0);

    advance(0.55);  // the closing, 4.5 s after the meeting
    EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), 255);
    EXPECT_EQ(chair_->panelSprayLiquid->getColor(), mix);
    EXPECT_EQ(chair_->sprayColor, mix);
    EXPECT_FALSE(isSparyDone);
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 0);
    advance(0.7);
    EXPECT_EQ(chair_->getChildByTag(OpenPopupTag), nullptr);
    EXPECT_EQ(SprayPar, nullptr);
    EXPECT_TRUE(dispatchOn());
}

// The close button before the mix: the dispatch goes off, the pop-up closes 0.3 s later and
// reports an unfinished mix, which the chair ignores; the next tap on the empty tool mixes again.
TEST_F(SprayPopupTest, ClosingBeforeTheMixLeavesTheSprayToolEmpty)
{
    pour(1);
    tap(centreOf(popup_->sprayCloseButton), popup_);
    EXPECT_FALSE(dispatchOn());
    advance(0.3);
    EXPECT_EQ(chair_->popupBackdrop->getOpacity(), 0);
    EXPECT_EQ(chair_->panelSprayLiquid->getOpacity(), 0);
    advance(0.7);
    EXPECT_EQ(chair_->getChildByTag(OpenPopupTag), nullptr);
    EXPECT_TRUE(dispatchOn());

    advance(1.0);
    tap(toolPoint(SprayTool));
    EXPECT_NE(dynamic_cast<Spray_Popup*>(chair_->getChildByTag(OpenPopupTag)), nullptr);
    EXPECT_FALSE(chair_->toolInHand);
}

}  // namespace
