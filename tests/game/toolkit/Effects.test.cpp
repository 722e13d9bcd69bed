/*
 * Runs each ready-made node effect in simulated time and samples the node's scale, position and
 * running actions. The scale effects share one table, where each row gives a start scale, a window
 * width and the values expected at set times. The remaining cases look at how effects live
 * together on one node: the shared tag, repeated calls, delayed starts and moves that wait first.
 * Effects that aim at the design scale depend on the window, so the window has to be set before
 * the effect is called.
 */
#include "game/toolkit/Effects.hpp"

#include "CaseNames.hpp"
#include "ToolkitFixture.hpp"

#include "engine/action/MoveActions.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

using toolkittest::PrintTo;

struct Sample {
    double at;  // seconds after the effect started
    float scaleX, scaleY;
};

struct ScaleCase {
    const char* name;
    void (*effect)(Node*);
    // The two axes can start apart, which shows whether an effect handles each one by itself.
    float startX, startY;
    float window;  // window width; the height keeps the design shape
    // Times must rise from row to row, because the test advances by the difference between them.
    std::vector<Sample> samples;
    bool endless;  // still running after the last sample
};

class ScaleEffects : public toolkittest::ToolkitFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleEffects, ReachTheirScalesAndEndOrGoOn)
{
    const ScaleCase& c = GetParam();
    // A height of 0.75 times the width keeps the 4:3 shape, so the design scale is window / 1024
    // on both axes: 1 for 1024 and 2 for 2048.
    director()->setDesignResolutionSize(c.window, c.window * 0.75f, engine::ResolutionPolicy::EXACT_FIT);
    Node* node = engine::Sprite::create();
    scene()->addChild(node);
    node->setScale(c.startX, c.startY);
    c.effect(node);
    double now = 0.0;
    for (const Sample& s : c.samples) {
        SCOPED_TRACE(s.at);
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(node->getScaleX(), s.scaleX, 1e-3);
        EXPECT_NEAR(node->getScaleY(), s.scaleY, 1e-3);
    }
    // An endless effect counts as one running action however many steps it holds; a finished one
    // must have left the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), c.endless ? 1u : 0u);
}

// Pulses around the current scale shift each axis by a fixed 0.1: 0.5 goes to 0.6, and the start
// of 1 and 2 dips to 0.9 and 1.9, where a factor would have given 1.8. The variants tied to the
// design scale ignore the start of 0.3 and move between 2 and 2.2 in a window of 2048. Endless
// pulses are sampled over more than one round to show that they repeat.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaleEffects,
    ::testing::Values(
        // Mid-way samples: bounce-out eases the 0.3-s sequence as one, so at 0.1 s its eased time
        // 7.5625 / 9 is already in the second step (0.9 + 0.1 x 0.5208); without the easing the
        // node would be half-way to 0.9 (0.7).
        ScaleCase{"TapEffectEndsAtOneWhateverTheStart",
                  TapEffect,
                  0.5f,
                  0.5f,
                  1024,
                  {{0.1, 0.95208f, 0.95208f}, {0.35, 1, 1}},
                  false},
        // Back-out eases the 0.4-s sequence: at 0.1 s its eased time 0.81741 is in the second
        // step (2.2 - 0.2 x 0.63482); without the easing the node would be at 2.6.
        ScaleCase{"TapEffectHelprEndsAtTheDesignScale",
                  TapEffectHelpr,
                  3,
                  3,
                  2048,
                  {{0.1, 2.07304f, 2.07304f}, {0.45, 2, 2}},
                  false},
        ScaleCase{"ScaleContinueousEffectsReturnsToOneEachSecond",
                  ScaleContinueousEffects,
                  0.5f,
                  0.5f,
                  1024,
                  {{1.0, 1, 1}, {3.0, 1, 1}},
                  true},
        ScaleCase{"ScaleInOutEffectPulsesAboveTheCurrentScale",
                  ScaleInOutEffect,
                  0.5f,
                  0.5f,
                  1024,
                  {{0.5, 0.6f, 0.6f}, {1.0, 0.5f, 0.5f}, {1.5, 0.6f, 0.6f}},
                  true},
        ScaleCase{"ScaleInOutEffect1PulsesAboveTheDesignScale",
                  ScaleInOutEffect1,
                  0.3f,
                  0.3f,
                  2048,
                  {{0.5, 2.2f, 2.2f}, {1.0, 2, 2}, {1.5, 2.2f, 2.2f}},
                  true},
        ScaleCase{"ScaleInOutEffectOnceDipsBelowTheCurrentScale",
                  ScaleInOutEffectOnce,
                  1,
                  2,
                  1024,
                  {{0.2, 0.9f, 1.9f}, {0.45, 1, 2}},
                  false},
        ScaleCase{"ScaleInOutEffectOnce1SwellsAboveTheDesignScale",
                  ScaleInOutEffectOnce1,
                  0.3f,
                  0.3f,
                  2048,
                  {{0.2, 2.2f, 2.2f}, {0.45, 2, 2}},
                  false}),
    [](const auto& c) { return std::string(c.param.name); });

class Effects : public toolkittest::ToolkitFixture {
  protected:
    void SetUp() override
    {
        ToolkitFixture::SetUp();
        node_ = engine::Sprite::create();
        scene()->addChild(node_);
    }
    Node* node_ = nullptr;
};

TEST_F(Effects, TapEffectLeavesTheNodesOtherActionsRunning)
{
    // The move covers 100 units in 1 s, so at 0.5 s it must stand at 50. The tap effect is over by
    // then, which leaves the move as the one running action.
    node_->runAction(engine::MoveTo::create(1.0f, {100, 0}));
    TapEffect(node_);
    advance(0.5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
}

TEST_F(Effects, TheDesignScaledPulsesCarryTheirTag)
{
    // ScaleInOutEffect also has an overload with a delay; the declared pointer type picks the one
    // that takes only a node.
    for (void (*effect)(Node*) :
         {&ScaleInOutEffect, &ScaleInOutEffect1, &ScaleInOutEffectOnce, &ScaleInOutEffectOnce1}) {
        effect(node_);
        EXPECT_NE(node_->getActionByTag(kScaleInOutTag), nullptr);
        node_->stopActionByTag(kScaleInOutTag);
        // Zero here shows that the effect added nothing beyond the tagged action, and it gives the
        // next effect an empty node.
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Effects, ScaleInOutEffectTwiceRunsTwoPulses)
{
    ScaleInOutEffect(node_);
    ScaleInOutEffect(node_);
    // The call without a delay does not look for a pulse already running, so the second one is
    // added beside the first.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
}

TEST_F(Effects, DelayedPulseDoesNothingOnANodeThatAlreadyPulses)
{
    ScaleInOutEffect(node_);
    // The overload with a delay behaves differently: it finds the pulse already on the node and
    // adds nothing.
    ScaleInOutEffect(node_, 0.5f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(Effects, DelayedPulseStartsAfterItsDelayFromTheScaleAtTheCall)
{
    node_->setScale(0.5f);
    ScaleInOutEffect(node_, 1.0f);
    advance(1.0);
    // Through the whole delay the scale stays at 0.5. The pulse then peaks at 0.6 at 1.5 s and is
    // back at 0.5 at 2.0 s.
    EXPECT_FLOAT_EQ(node_->getScaleX(), 0.5f);
    advance(0.5);
    EXPECT_NEAR(node_->getScaleX(), 0.6f, 1e-3);
    advance(0.5);
    EXPECT_NEAR(node_->getScaleX(), 0.5f, 1e-3);
    // Delay and endless pulse together count as one action on the node.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // The tag sits on the pulse inside, so the node's own actions show none.
    EXPECT_EQ(node_->getActionByTag(kScaleInOutTag), nullptr);
}

TEST_F(Effects, MoveToPositionWaitsThenArrives)
{
    node_->setPosition(10, 10);
    // The node waits 0.5 s and then moves for 1 s. The samples fall at 0.5 s, at 0.75 s on the way
    // and at 1.5 s on arrival.
    MoveToPositionEffect(node_, {100, 50}, 0.5f);
    advance(0.5);
    EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
    advance(0.25);  // back-out: 0.81741 of the way a quarter into the move (linear: 0.25)
    EXPECT_NEAR(node_->getPositionX(), 10 + 90 * 0.81741, 1e-2);
    EXPECT_NEAR(node_->getPositionY(), 10 + 40 * 0.81741, 1e-2);
    advance(0.75);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 50, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(Effects, ToolGoesHomeAndIsParkedAsItsRestingNodeAppears)
{
    Node* resting = engine::Sprite::create();
    scene()->addChild(resting);
    // Hidden by hand first, so that its visibility at the end can only come from the effect.
    resting->setVisible(false);
    node_->setPosition(500, 500);
    ToolBackToPositionEffect(node_, resting, {100, 200}, 0.5f);
    // 0.5 s of waiting and most of the journey home have passed. The resting node must stay hidden
    // until the tool has arrived, or both would be seen at once.
    advance(1.45);
    EXPECT_NEAR(node_->getPositionX(), 100, 2.0);  // sine-out: nearly there
    EXPECT_NEAR(node_->getPositionY(), 200, 2.0);
    EXPECT_FALSE(resting->isVisible());
    advance(0.1);
    // By 1.55 s the tool has been put far outside the window, in the same step in which the
    // resting node takes its place.
    EXPECT_EQ(node_->getPosition(), Vec2(200000, 200000));
    EXPECT_TRUE(resting->isVisible());
}

}  // namespace
