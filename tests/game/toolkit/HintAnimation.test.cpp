/*
 * Starts hints on a layer inside a scene, steps a clock, and checks position, scale, opacity and
 * running actions of the arrow, hands and rings at chosen times. The fixture builds the hint node
 * once per test; a test then calls a hint method, moves on with at() and reads the sprites
 * directly. Hints reuse the same few sprites, so hiding one parks its sprite at far-off
 * coordinates instead of removing it, and a new hint has to override what the last one left. The
 * last tests cover effects put on other nodes and the references the hint layer holds on them.
 */
#include "game/toolkit/HintAnimation.hpp"

#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"

#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>
#include <vector>

using engine::Sprite;
using engine::Vec2;

namespace {

using toolkittest::PrintTo;

// A scene's layer holding the hint layer as the scenes build it.
class HintLayer : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        layer_ = engine::Layer::create();
        scene()->addChild(layer_);
        hints_ = new HintAnimation();
        // A failed init ends SetUp here, and gtest then skips the test body, so no test reads
        // sprites that were not made.
        ASSERT_TRUE(hints_->init());
        hints_->autorelease();
        layer_->addChild(hints_, 1000);
    }

    // Seconds since the hint was started, stepped forward to `t`.
    void at(double t)
    {
        // Takes an absolute time and advances by the difference: at(0.5) followed by at(1.2) steps
        // 0.5 and then 0.7 s. Times within a test must therefore not go backwards. The count is
        // not restarted by a second hint, so a hint begun at 0.1 with a delay of 1 s is due at
        // 1.1.
        advance(t - elapsed_);
        elapsed_ = t;
    }
    // A sprite can be kept out of sight by its visible flag, its opacity or a scale of zero, so
    // all three are tested. Position is left out: a parked sprite may still count as seen.
    static bool seen(const Sprite* s) { return s->isVisible() && s->getOpacity() > 0 && s->getScaleX() > 0; }
    static void expectAt(const Sprite* s, Vec2 p)
    {
        EXPECT_NEAR(s->getPositionX(), p.x, 1e-3);
        EXPECT_NEAR(s->getPositionY(), p.y, 1e-3);
    }

    engine::Layer* layer_ = nullptr;
    HintAnimation* hints_ = nullptr;
    double elapsed_ = 0.0;
};

TEST_F(HintLayer, InitParksEveryIndicatorInItsPlaceAndOrder)
{
    // The children are compared as an ordered list. With every z order at 0, this order alone
    // decides which indicator is drawn over which.
    EXPECT_EQ(hints_->getChildren(),
              (std::vector<engine::Node*>{hints_->arrowSprite, hints_->hintHand, hints_->roundRing,
                                          hints_->tapHand, hints_->blinkRing, hints_->counterBlinkRing}));
    for (engine::Node* child : hints_->getChildren())
        EXPECT_EQ(child->getLocalZOrder(), 0);
    expectAt(hints_->arrowSprite, {10000, 10000});
    EXPECT_FLOAT_EQ(hints_->arrowSprite->getScaleX(), 0.7f);
    expectAt(hints_->hintHand, {1000000, 1000000});
    EXPECT_EQ(hints_->hintHand->getOpacity(), 0);
    expectAt(hints_->roundRing, {1000000, 1000000});
    EXPECT_EQ(hints_->roundRing->getOpacity(), 0);
    EXPECT_FALSE(hints_->tapHand->isVisible());
    EXPECT_EQ(hints_->tapHand->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(hints_->tapHand->getTexture(), hints_->hintHand->getTexture());
    for (const Sprite* ring : {hints_->blinkRing, hints_->counterBlinkRing}) {
        expectAt(ring, {100000, 100000});
        EXPECT_EQ(ring->getOpacity(), 0);
    }
    EXPECT_EQ(hints_->handRotation, 0);
}

TEST_F(HintLayer, InitScalesByTheDesignRatios)
{
    // Against the 1024 x 768 design this window gives ratios of 2 across and 1 down. The hands and
    // the round ring take the mean, 1.5, the blinking ring takes each axis by itself, and the
    // arrow keeps 0.7.
    director()->setDesignResolutionSize(2048, 768, engine::ResolutionPolicy::EXACT_FIT);
    // A second instance is needed because the fixture's own was initialised before the size
    // changed.
    auto* hints = HintAnimation::create();
    EXPECT_FLOAT_EQ(hints->hintHand->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(hints->roundRing->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(hints->tapHand->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(hints->blinkRing->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(hints->blinkRing->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(hints->arrowSprite->getScaleX(), 0.7f);
}

TEST_F(HintLayer, RoundHintHiddenBeforeItsDelayIsNeverSeen)
{
    hints_->RoundHint({300, 300}, 2.0f);
    at(0.5);
    hints_->HideRoundHint();
    // The times lie on both sides of the 2 s at which the ring would have appeared, so a delayed
    // action left over from the hidden hint would show up.
    for (double t : {1.0, 2.0, 2.5, 4.0}) {
        at(t);
        EXPECT_FALSE(seen(hints_->roundRing)) << t;
    }
    expectAt(hints_->roundRing, {10000, 100000});
}

TEST_F(HintLayer, ARoundHintReplacesTheOneBefore)
{
    hints_->RoundHint({100, 100}, 0.0f);
    at(0.1);
    EXPECT_TRUE(seen(hints_->roundRing));
    hints_->RoundHint({400, 300}, 1.0f);
    expectAt(hints_->roundRing, {400, 300});
    EXPECT_EQ(hints_->roundRing->getLocalZOrder(), 100000);
    // The second hint began at 0.1, so its 1 s delay ends at 1.1. At 0.95 the scale must still be
    // zero, which fails if the first hint's actions are still driving the ring.
    at(0.95);
    EXPECT_FLOAT_EQ(hints_->roundRing->getScaleX(), 0.0f);
    at(1.2);
    EXPECT_FLOAT_EQ(hints_->roundRing->getScaleX(), 0.5f);
    EXPECT_EQ(hints_->roundRing->getOpacity(), 255);
    expectAt(hints_->roundRing, {400, 300});
}

TEST_F(HintLayer, SmallRoundHintPulsesFromTheCallAndShowsAfterItsDelay)
{
    hints_->RoundHint_small({200, 200}, 1.0f);
    // The scale pulse and the delayed opacity are separate actions. At half the delay the scale is
    // already moving while the ring is still transparent; once the delay is over, only the pulse
    // is left running.
    at(0.5);
    EXPECT_NEAR(hints_->roundRing->getScaleX(), 0.1f, 1e-3);
    EXPECT_EQ(hints_->roundRing->getOpacity(), 0);
    at(1.05);
    EXPECT_EQ(hints_->roundRing->getOpacity(), 255);
    EXPECT_EQ(hints_->roundRing->getNumberOfRunningActions(), 1u);  // the pulse goes on
}

// Pairs a direction code with the offset from the hinted point that the arrow reaches at the far
// end of its swing.
struct ArrowCase {
    const char* name;
    int direction;
    Vec2 offset;
};

class ArrowDirections : public HintLayer, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowDirections, NudgeByTheDirectionsOffsetAndBack)
{
    const ArrowCase& c = GetParam();
    const Vec2 p{500, 400};
    hints_->ShowArrowHint(p, 90.0f, 0.5f, c.direction);
    EXPECT_FLOAT_EQ(hints_->arrowSprite->getRotation(), 90.0f);
    at(0.4);
    expectAt(hints_->arrowSprite, {10000, 10000});  // waits where it was
    // The swing begins at 0.5 and takes 0.8 s each way, so the arrow is out at 1.3, back at 2.1
    // and out again at 2.9. For direction 2 its x reads 520, 500 and 520.
    at(1.3);
    expectAt(hints_->arrowSprite, {p.x + c.offset.x, p.y + c.offset.y});
    at(2.1);
    expectAt(hints_->arrowSprite, p);
    at(2.9);
    expectAt(hints_->arrowSprite, {p.x + c.offset.x, p.y + c.offset.y});
}

// Codes 0 to 3 move along one axis and 4 to 7 along both, 20 units on each. The codes on either
// side of that range, 8 and -1, are accepted too and leave the arrow resting on its point.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowDirections,
    ::testing::Values(ArrowCase{"Down", 0, {0, -20}}, ArrowCase{"Up", 1, {0, 20}},
                      ArrowCase{"Right", 2, {20, 0}}, ArrowCase{"Left", 3, {-20, 0}},
                      ArrowCase{"DownLeft", 4, {-20, -20}}, ArrowCase{"UpRight", 5, {20, 20}},
                      ArrowCase{"DownRight", 6, {20, -20}}, ArrowCase{"UpLeft", 7, {-20, 20}},
                      ArrowCase{"EightSitsStill", 8, {0, 0}}, ArrowCase{"NegativeSitsStill", -1, {0, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(HintLayer, HideArrowHintParksTheArrow)
{
    hints_->ShowArrowHint({500, 400}, 0.0f, 0.0f, 1);
    at(0.5);
    hints_->HideArrowHint();
    // Another half second passes before the check, so a swing that was still running would have
    // pulled the arrow away from its parking place.
    at(1.0);
    expectAt(hints_->arrowSprite, {10000, 10000});
    EXPECT_EQ(hints_->arrowSprite->getNumberOfRunningActions(), 0u);
}

TEST_F(HintLayer, OneWayHandWithNoRepeatsShowsAtTheShiftedStartAndStays)
{
    // The last two arguments are the repeat count and the slide time. The start x of 100 is shown
    // as 150, since the one-way hand is shifted 50 to the right; with no repeats it appears after
    // the delay and never slides.
    hints_->OneWayHintAnimation(1.0f, 100, 200, 400, 200, 0, 2);
    at(0.9);
    EXPECT_EQ(hints_->hintHand->getOpacity(), 0);
    at(1.1);
    EXPECT_TRUE(seen(hints_->hintHand));
    expectAt(hints_->hintHand, {150, 200});
    at(4.0);
    expectAt(hints_->hintHand, {150, 200});
}

TEST_F(HintLayer, OneWayHandSlidesItsRepeatsThenRestsAtTheStart)
{
    hints_->OneWayHintAnimation(0.0f, 100, 200, 400, 200, 3, 2);
    struct Step {
        double t;
        float x;
        // The shift applies to both ends, so each slide runs from 150 to 450, or 150 units a
        // second. At 2.3 the second slide is 0.1 s old and x is 150 + 15 = 165. While hidden the
        // hand is already back at 150, and after the third slide it reappears there and stays.
        bool visible;
    };
    // Slides start at 0, 2.2 and 4.4 s and take 2 s; the hand is hidden for 0.2 s after each.
    const Step steps[] = {{1.0, 300, true},  {2.1, 150, false}, {2.3, 165, true}, {3.2, 300, true},
                          {4.3, 150, false}, {5.4, 300, true},  {6.7, 150, true}, {9.0, 150, true}};
    for (const Step& s : steps) {
        at(s.t);
        EXPECT_NEAR(hints_->hintHand->getPositionX(), s.x, 1e-3) << s.t;
        EXPECT_EQ(hints_->hintHand->isVisible(), s.visible) << s.t;
    }
}

TEST_F(HintLayer, TwoWayHandGoesThereAndBackWithoutTheShift)
{
    // One repeat covers both legs, with 1 s for each. The given coordinates are used as they are,
    // where the one-way hint would have started at 150.
    hints_->TwoWayHintAnimation(0.0f, 100, 200, 400, 200, 1, 1);
    EXPECT_TRUE(hints_->hintHand->isVisible());
    at(1.0);
    expectAt(hints_->hintHand, {400, 200});
    at(2.0);
    expectAt(hints_->hintHand, {100, 200});
    EXPECT_EQ(hints_->hintHand->getOpacity(), 255);
}

TEST_F(HintLayer, HideHintParksTheHandsAndTheArrowAndLeavesTheRings)
{
    hints_->RoundHint({300, 300}, 0.0f);
    hints_->RoundBlinkHint({350, 300}, 0.0f);
    hints_->ShowArrowHint({500, 400}, 0.0f, 0.0f, 1);
    hints_->ShowTapHintHand({600, 400}, 0.0f, 0.0f);
    // This hint uses the same hand sprite as the slides, so HideHint has to stop its blink as
    // well.
    hints_->BlinkHint({700, 400});
    at(0.6);
    hints_->HideHint();
    expectAt(hints_->hintHand, {10000, 100000});
    EXPECT_EQ(hints_->hintHand->getOpacity(), 0);
    expectAt(hints_->arrowSprite, {10000, 10000});
    EXPECT_EQ(hints_->arrowSprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    expectAt(hints_->tapHand, {10000, 10000});
    for (const Sprite* s : {hints_->hintHand, hints_->arrowSprite, hints_->tapHand})
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    // The rings are outside HideHint's reach; HideRoundHint and HideRoundBlinkHint are the calls
    // that park them.
    expectAt(hints_->roundRing, {300, 300});
    EXPECT_TRUE(seen(hints_->roundRing));
    expectAt(hints_->blinkRing, {350, 300});
    EXPECT_EQ(hints_->blinkRing->getNumberOfRunningActions(), 1u);  // its blink
}

TEST_F(HintLayer, HideRoundHintLeavesTheHandsAndTheArrow)
{
    hints_->ShowArrowHint({500, 400}, 0.0f, 0.0f, 1);
    hints_->OneWayHintAnimation(0.0f, 100, 200, 400, 200, 3, 2);
    hints_->RoundHint({300, 300}, 0.0f);
    at(0.5);
    hints_->HideRoundHint();
    // One action on each sprite means that the arrow's swing and the hand's slides run on
    // untouched.
    EXPECT_EQ(hints_->arrowSprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(hints_->hintHand->getNumberOfRunningActions(), 1u);
}

TEST_F(HintLayer, TapHandIsHiddenUntilItsDelayEvenAfterBeingParked)
{
    hints_->ShowTapHintHand({600, 400}, 30.0f, 0.0f);
    at(0.1);
    EXPECT_TRUE(hints_->tapHand->isVisible());
    hints_->HideHint();
    // The hand was showing when it was parked, so the new hint must hide it again itself. It also
    // moves the hand to the new point at once, before the delay is over.
    hints_->ShowTapHintHand({610, 420}, 30.0f, 1.0f);
    EXPECT_FALSE(hints_->tapHand->isVisible());
    expectAt(hints_->tapHand, {610, 420});
    at(1.05);
    EXPECT_FALSE(hints_->tapHand->isVisible());
    // The second hint started at 0.1, so it is due at 1.1; 1.05 and 1.15 lie just on either side
    // of that.
    at(1.15);
    EXPECT_TRUE(hints_->tapHand->isVisible());
    at(1.4);
    EXPECT_NEAR(hints_->tapHand->getScaleX(), 0.8f, 1e-3);  // the tap, 0.3 s after showing
    at(1.85);
    EXPECT_NEAR(hints_->tapHand->getScaleX(), 1.0f, 1e-3);
}

TEST_F(HintLayer, HandsAndRingsTurnByHandRotationTheArrowAndTapHandByTheirArgument)
{
    hints_->RoundHint({1, 1}, 0.0f);
    hints_->OneWayHintAnimation(0.0f, 1, 1, 2, 2, 1, 1);
    hints_->RoundBlinkHint({1, 1}, 0.0f);
    hints_->ShowArrowHint({1, 1}, 45.0f, 0.0f, 0);
    hints_->ShowTapHintHand({1, 1}, -30.0f, 0.0f);
    // No time has passed, so the angles are set within the calls themselves. The zeros come from
    // handRotation, which init leaves at 0.
    EXPECT_FLOAT_EQ(hints_->roundRing->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(hints_->hintHand->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(hints_->blinkRing->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(hints_->arrowSprite->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(hints_->tapHand->getRotation(), -30.0f);
}

TEST_F(HintLayer, BlinkingRingsBlinkInCounterPhaseAfterTheirDelay)
{
    hints_->RoundBlinkHint({350, 300}, 0.2f);
    Sprite* ring = hints_->blinkRing;
    Sprite* counter = hints_->counterBlinkRing;
    at(0.1);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(counter->getScaleX(), 0.0f);
    // After the delay both rings have the same scale and only their opacity alternates: at 0.5 the
    // first shows and the second is clear, at 1.3 they have changed places. Hiding must stop and
    // clear both of them.
    at(0.5);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(counter->getScaleX(), 0.7f);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_EQ(counter->getOpacity(), 0);
    at(1.3);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_EQ(counter->getOpacity(), 255);
    hints_->HideRoundBlinkHint();
    for (const Sprite* s : {ring, counter}) {
        expectAt(s, {10000, 100000});
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(HintLayer, BlinkHintWithADelayStaysAtScaleZeroUntilThen)
{
    hints_->BlinkHint({700, 400}, 1.0f);
    at(0.5);
    // Opacity alone does not tell whether this hint is showing, as it is full from the start. The
    // zero scale is what hides the hand during the delay.
    EXPECT_FLOAT_EQ(hints_->hintHand->getScaleX(), 0.0f);
    EXPECT_EQ(hints_->hintHand->getOpacity(), 255);  // the blink runs from the call
    at(1.1);
    EXPECT_FLOAT_EQ(hints_->hintHand->getScaleX(), 1.0f);
}

TEST_F(HintLayer, NodeEffectsPulseWobbleAndSquash)
{
    Sprite* tool = Sprite::create();
    layer_->addChild(tool);
    // The three effects run on one node in turn, on a single clock. Each is stopped and its scale
    // or angle checked before the next begins, so that none distorts the next one's readings.
    hints_->setScalingEffect(tool);
    at(0.3);
    EXPECT_NEAR(tool->getScaleX(), 1.1f, 1e-3);
    hints_->StopScalingEffect(tool);
    EXPECT_FLOAT_EQ(tool->getScaleX(), 1.0f);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);

    hints_->setRotateEffect(tool, 99.0f);
    // The wobble started at 0.3, so this is 0.4 s into it. It reaches 5 degrees and returns to 0
    // on stopping, whatever the 99 passed to both calls.
    at(0.7);
    EXPECT_NEAR(tool->getRotation(), 5.0f, 1e-3);
    hints_->stopRotateEffect(tool, 99.0f);
    EXPECT_FLOAT_EQ(tool->getRotation(), 0.0f);

    hints_->ToolPut(tool);
    at(0.8);
    EXPECT_NEAR(tool->getScaleX(), 1.1f, 1e-3);
    EXPECT_NEAR(tool->getScaleY(), 0.9f, 1e-3);
    // The squash began at 0.7 and ends by itself, so it needs no stop call: 0.4 s later the scale
    // is back at 1 and no action remains.
    at(1.1);
    EXPECT_NEAR(tool->getScaleX(), 1.0f, 1e-3);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
}

TEST_F(HintLayer, DelayedScalingStartsOnTimeAndSurvivesItsNodeGoingFirst)
{
    Sprite* tool = Sprite::create();
    layer_->addChild(tool);
    hints_->setScalingEffect(tool, 0.5f);
    at(0.4);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
    at(0.6);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 1u);

    Sprite* gone = Sprite::create();
    layer_->addChild(gone);
    // This delay counts from 0.6, so the pulse is due at 1.1, after the node has left its parent.
    // The test keeps no reference of its own, and reading the node later relies on the layer's
    // hold.
    hints_->setScalingEffect(gone, 0.5f);
    gone->removeFromParent();
    at(1.5);                                           // scale_start reaches a node the scene no longer holds
    EXPECT_EQ(gone->getNumberOfRunningActions(), 1u);  // the layer kept it for the pulse
}

// An effect set on an ancestor of the hint layer (the layer that holds it) keeps neither alive
// once the ancestor leaves the scene: the hint layer gives its target back when it exits.
TEST_F(HintLayer, EffectOnItsOwnHolderIsGivenBackWhenTheLayerLeaves)
{
    using Set = void (*)(HintAnimation*, engine::Node*);
    // Both ways of setting an effect, the delayed pulse and the immediate wobble, must pass the
    // same checks.
    const Set setters[] = {
        [](HintAnimation* h, engine::Node* n) { h->setScalingEffect(n, 0.5f); },
        [](HintAnimation* h, engine::Node* n) { h->setRotateEffect(n, 0.0f); },
    };
    for (const Set set : setters) {
        // The holder owns the hint layer as a child, and the hint layer holds the holder as its
        // target, so the two would keep each other alive. The test's own references let it read
        // both counts after the pair has left the scene.
        engine::RefPtr<engine::Layer> holder(engine::Layer::create());
        scene()->addChild(holder.get());
        engine::RefPtr<HintAnimation> hints(HintAnimation::create());
        holder->addChild(hints.get());
        set(hints.get(), holder.get());
        EXPECT_EQ(hints->effectTarget.get(), holder.get());
        holder->removeFromParent();
        advanceFrames(1);
        EXPECT_FALSE(hints->effectTarget);
        EXPECT_EQ(holder->getReferenceCount(), 1u);  // this test's hold only
        // Leaving the scene does not detach the hint layer from its holder, so the child reference
        // must be dropped before only the test's own remains.
        holder->removeAllChildren();
        EXPECT_EQ(hints->getReferenceCount(), 1u);
    }
}

}  // namespace
