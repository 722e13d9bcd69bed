/*
 * Runs actions on nodes frame by frame and checks where the nodes end up, which actions still run
 * and when nodes are freed. SetUp puts one node into the running scene, since an action on a node
 * outside it waits paused. The tests then start, stop, pause or tag actions through the node and
 * step the director, whose frame updates the actions and drains the autorelease pool. Tests about
 * lifetime use WatchedNode, whose destructor sets a flag.
 */
#include "engine/action/ActionManager.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionManagerTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        // The base must run first: it resets the director and creates the scene that the node is
        // added to.
        EngineFixture::SetUp();
        node = Node::create();
        scene()->addChild(node);
    }

    // Not released here; the scene it is added to holds it for the length of the test.
    Node* node = nullptr;
};

// A node that says when it is destroyed.
class WatchedNode : public Node {
  public:
    // The destructor writes through this pointer, so the flag has to outlive the node. Null turns
    // the report off.
    explicit WatchedNode(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~WatchedNode() override
    {
        if (destroyed_) *destroyed_ = true;
    }
    bool* destroyed_;
};

TEST_F(ActionManagerTest, MoveIsAtItsPlaceAtChosenFrames)
{
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    struct Case {
        long frame;
        float x;
    };
    // The move covers 60 units in 60 frames, so x equals the frame number. Frame 61 shows that a
    // finished move does not overshoot.
    const Case cases[] = {{0, 0.0f}, {1, 1.0f}, {30, 30.0f}, {59, 59.0f}, {60, 60.0f}, {61, 60.0f}};
    long at = 0;
    for (const Case& c : cases) {
        // Case frames are absolute, so only the difference is stepped, for example 30 - 1 = 29.
        // They must rise, because a negative count would step nothing.
        advanceFrames(c.frame - at);
        at = c.frame;
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x) << "frame " << c.frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, FinishedMoveLandsExactlyOnItsEnd)
{
    // These decimals have no exact float form, so start plus distance could miss the end by a
    // rounding error. The exact comparison below needs the last step to land on the given end
    // itself.
    node->setPosition(0.1f, 0.7f);
    node->runAction(MoveTo::create(0.3f, Vec2(0.3f, 123.456f)));
    advance(0.3);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 123.456f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionStartedThisFrameFirstStepsNextFrame)
{
    // Wherever in a frame an action starts, the frame it starts in does not move it.
    const std::vector<std::pair<std::string, std::function<void(Action*)>>> starters = {
        {"directly", [&](Action* move) { node->runAction(move); }},
        {"from a timer",
         [&](Action* move) {
             // An interval of zero makes the timer fire in the next frame stepped, so the move
             // starts in the middle of that frame.
             node->scheduleOnce([this, move](float) { node->runAction(move); }, 0.0f, "go");
         }},
        {"from an action",
         [&](Action* move) { node->runAction(CallFunc::create([this, move] { node->runAction(move); })); }},
    };
    for (const auto& [how, start] : starters) {
        // The three rounds share one node. A move left from the round before would add its own
        // unit per frame to the new one.
        node->stopAllActions();
        node->setPosition(0.0f, 0.0f);
        // Holds a reference for the whole round, because the timer and the callback capture only
        // the raw pointer.
        auto move = RefPtr<Action>(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
        start(move.get());
        if (how != "directly") advanceFrames(1);  // the frame in which the timer or callback runs
        EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f) << how;
        advanceFrames(1);
        EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f) << how;
    }
}

TEST_F(ActionManagerTest, ZeroLengthActionsFinishOnTheirFirstStep)
{
    node->runAction(MoveTo::create(0.0f, Vec2(5.0f, 6.0f)));
    node->runAction(ScaleTo::create(0.0f, 3.0f));
    node->runAction(DelayTime::create(0.0f));
    // An empty sequence is accepted and counts as an action of zero length.
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    // Even with no duration nothing is applied or finished inside runAction; all four wait for
    // their first step.
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TwoMovesOnOneNodeAddUp)
{
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    node->runAction(MoveBy::create(0.5f, Vec2(30.0f, 12.0f)));
    advance(0.5);
    // At half a second the first move has given 30 and the second, now complete, its full 30. The
    // last half second adds only the first move's other 30, which makes 90.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 12.0f);
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 90.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 12.0f);
}

TEST_F(ActionManagerTest, TheLaterOfTwoScalesWins)
{
    node->runAction(ScaleTo::create(1.0f, 2.0f));
    node->runAction(ScaleTo::create(1.0f, 3.0f));
    advance(0.5);
    // From a scale of 1, halfway to 2 is 1.5 and halfway to 3 is 2.0. Both actions write the scale
    // in each frame, and the one started later writes last.
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    advance(0.5);
    EXPECT_EQ(node->getScale(), 3.0f);
}

TEST_F(ActionManagerTest, StoppingFromInsideACallbackEndsTheRestAtOnce)
{
    const std::vector<std::pair<std::string, std::function<void(Action*)>>> stoppers = {
        {"stopAllActions", [&](Action*) { node->stopAllActions(); }},
        {"stopAction", [&](Action* self) { node->stopAction(self); }},
        {"stopActionByTag", [&](Action*) { node->stopActionByTag(7); }},
    };
    for (const auto& [how, stopper] : stoppers) {
        int after = 0;
        // Declared before it is assigned so that the callback can capture it by reference. The
        // callback runs only once frames are stepped, when runAction has already filled it in.
        Action* sequence = nullptr;
        sequence = node->runAction(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { stopper(sequence); }),
                             CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, Vec2(10.0f, 0.0f))));
        sequence->setTag(7);
        node->setPosition(0.0f, 0.0f);
        // The whole sequence lasts 0.2 s, so by 0.5 s the second callback and the move would have
        // shown themselves if the stop had left them running.
        advance(0.5);
        EXPECT_EQ(after, 0) << how;
        EXPECT_EQ(node->getPositionX(), 0.0f) << how;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << how;
    }
}

TEST_F(ActionManagerTest, CallbackThatStopsItsOwnNodesActionsFinishesAndMayStartNewOnes)
{
    // A scene's last step: a callback of a sequence on a layer stops every action of that layer
    // and of another node, then starts a new action on the layer and carries on with what it
    // captured. Nothing it runs in may be freed under it, and what it starts runs.
    Node* other = Node::create();
    scene()->addChild(other);
    other->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(0.0f, 10.0f))));
    // The use count tells whether the callback is still alive: one reference is held here and one
    // by the callback's own copy. Reading 2 after the stop means the running callback was not
    // destroyed by it.
    auto captured = std::make_shared<int>(0);
    long capturesAfterStop = 0;
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&, captured] {
                                         other->stopAllActions();
                                         node->stopAllActions();
                                         capturesAfterStop =
                                             captured.use_count();  // the callback's copy lives
                                         *captured = 7;
                                         node->runAction(MoveBy::create(0.5f, Vec2(20.0f, 0.0f)));
                                     }),
                                     CallFunc::create([&] { ++after; })));
    advance(0.1);
    EXPECT_EQ(capturesAfterStop, 2);
    EXPECT_EQ(*captured, 7);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The repeating move had raised the node until the callback stopped it, so y is not zero here.
    // It has to stay at this value while the new move changes x alone.
    const float y = node->getPositionY();
    // The new move began during the frame just finished and takes its first step in the next one,
    // so these 30 frames cover its 0.5 s exactly.
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(node->getPositionY(), y);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(captured.use_count(), 1);  // the stopped sequence went with the frame's pool
}

TEST_F(ActionManagerTest, NodeRemovedInsideItsOwnCallbackIsReleasedAndHearsNothingMore)
{
    bool destroyed = false;
    auto* watched = new WatchedNode(&destroyed);
    // Gives the reference from new to the frame's pool. After the first frame only the scene and
    // the running actions keep the node alive.
    watched->autorelease();
    scene()->addChild(watched);
    int after = 0;
    watched->runAction(Sequence::create(CallFunc::create([watched] { watched->removeFromParent(); }),
                                        CallFunc::create([&] { ++after; })));
    watched->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    advanceFrames(1);
    EXPECT_TRUE(destroyed);
    advance(1.0);
    EXPECT_EQ(after, 0);
    // Asks the manager rather than the node, which no longer exists. Zero covers both the sequence
    // and the move that ran beside it.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndStopsItsOtherActions)
{
    bool destroyed = false;
    auto* watched = new WatchedNode(&destroyed);
    watched->autorelease();
    scene()->addChild(watched);
    watched->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // This action never ends by itself and a running action holds its target, so the node can be
    // destroyed only if RemoveSelf also stops this one.
    watched->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(10.0f, 0.0f))));
    advance(0.1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);  // the fixture's node
}

TEST_F(ActionManagerTest, RunningActionsKeepTheirTargetAlive)
{
    bool destroyed = false;
    auto* watched = new WatchedNode(&destroyed);
    watched->autorelease();
    scene()->addChild(watched);
    watched->runAction(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)));
    watched->removeFromParentAndCleanup(false);  // no cleanup: the move stays (paused)
    advanceFrames(1);
    EXPECT_FALSE(destroyed);
    // The pointer is still valid because the paused move holds the node. Stopping the move drops
    // that last hold, and the node is gone by the end of the next frame.
    watched->stopAllActions();
    advanceFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, TagsFindTopLevelActionsOnly)
{
    auto* inner = DelayTime::create(1.0f);
    inner->setTag(3);
    auto* outer = Sequence::create(inner, DelayTime::create(1.0f));
    outer->setTag(4);
    node->runAction(outer);
    auto* other = node->runAction(DelayTime::create(1.0f));
    other->setTag(4);
    // Two running actions carry tag 4, and the lookup gives the one started first. Tag 3 sits on
    // an action inside the sequence, which the lookup does not enter.
    EXPECT_EQ(node->getActionByTag(4), outer);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    // Stops just the first match, so the later action with the same tag is then found.
    // stopAllActionsByTag below takes every match, here two.
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), other);
    node->runAction(DelayTime::create(1.0f))->setTag(4);
    node->stopAllActionsByTag(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedNodeKeepsItsActionsWhereTheyAre)
{
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    advance(0.25);
    node->pause();
    advance(1.0);
    // The 15 frames before the pause gave 15 units, and the 60 paused frames gave none. The move
    // then goes on from there and does not catch up.
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
    node->resume();
    advance(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionManagerTest, NodeOutsideTheRunningSceneStartsPausedUntilItEnters)
{
    Node* orphan = Node::create();
    // The move holds the orphan too, which has no parent to keep it through the frames before it
    // is added.
    orphan->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    advance(0.5);
    EXPECT_EQ(orphan->getPositionX(), 0.0f);
    scene()->addChild(orphan);
    advance(0.5);
    // Only the 30 frames after entering count, so x is 30; counting the wait as well would have
    // given 60.
    EXPECT_FLOAT_EQ(orphan->getPositionX(), 30.0f);
}

TEST_F(ActionManagerTest, PausedDirectorFreezesActions)
{
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    advance(0.5);
    director()->pause();
    advance(1.0);
    // Frames are still stepped while the director is paused, but actions get no time from them.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    director()->resume();
    advance(0.5);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

}  // namespace
