/*
 * Checks how Sequence and Spawn share out time among their children, in steps of one sixtieth of a
 * second. Time left over from one child of a sequence goes to the next within the same step, so
 * short and instant children can act together in one frame. Easing around a sequence can push its
 * progress below 0, above 1 or backwards, and the tests follow how that reaches the children.
 * Results are read from the node's position and scale and from marks, which pairs a name with a
 * frame number.
 */
#include "engine/action/Sequence.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        node = Node::create();
        scene()->addChild(node);
    }

    // A callback that writes down the frame it ran in.
    CallFunc* mark(const std::string& name)
    {
        return CallFunc::create(
            [this, name] { marks.push_back(name + "@" + std::to_string(director()->getTotalFrames())); });
    }

    Node* node = nullptr;
    std::vector<std::string> marks;
};

TEST_F(SequenceTest, TimeLeftOverWhenOneActionEndsFlowsIntoTheNext)
{
    // 0.105 s ends between frames 6 and 7: frame 7 carries 1/60 - 0.105 into the rise.
    node->runAction(
        Sequence::create(MoveBy::create(0.105f, Vec2(60.0f, 0.0f)), MoveBy::create(0.2f, Vec2(0.0f, 60.0f))));
    advanceFrames(6);
    // At 0.1 s the move has done 0.1 / 0.105 of its 60 units, about 57.14.
    EXPECT_NEAR(node->getPositionX(), 60.0f * (6.0f / 60.0f) / 0.105f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    advanceFrames(1);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    // The clock is at 7/60 s, about 0.0117 s past the end of the first move, so the rise is 60 *
    // 0.0117 / 0.2 = 3.5.
    EXPECT_NEAR(node->getPositionY(), 60.0f * (7.0f / 60.0f - 0.105f) / 0.2f, 1e-3f);
}

TEST_F(SequenceTest, CallbacksFireInOrderAtTheirTimes)
{
    // Frame 1 is t = 0; frame 1 + n is n/60 s later.
    node->runAction(Sequence::create(mark("start"), DelayTime::create(0.1f), mark("a"), mark("b"),
                                     DelayTime::create(0.25f), mark("c"), DelayTime::create(0.0f),
                                     mark("d")));
    advance(1.0);
    // 0.1 s is 6 frames after frame 1, and 0.1 + 0.25 s is 21 frames after it. The delay of zero
    // length does not cost the last callback a frame.
    const std::vector<std::string> expected = {"start@2", "a@7", "b@7", "c@22", "d@22"};
    EXPECT_EQ(marks, expected);
}

TEST_F(SequenceTest, ZeroLengthActionsActInOrderOnTheFirstStep)
{
    node->runAction(Sequence::create(MoveTo::create(0.0f, Vec2(10.0f, 0.0f)), mark("one"),
                                     MoveTo::create(0.0f, Vec2(20.0f, 0.0f)), mark("two"),
                                     Place::create(Vec2(30.0f, 5.0f))));
    advanceFrames(1);
    // Each placement overwrites the one before, so the final position shows that the last one
    // acted last.
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 5.0f));
    EXPECT_EQ(marks, (std::vector<std::string>{"one@2", "two@2"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, EasedTimePassesThroughTheChildren)
{
    // bounceOut(0.25) = 0.47265625 (still in the delay), bounceOut(0.5) = 0.765625;
    // backOut(0.5) = 1.0876975 drives the move past its end; backIn(0.5) = -0.0876975
    // drives the first move backwards.
    struct Case {
        std::string name;
        // A factory, so that an action is built only when its case runs.
        std::function<ActionInterval*()> make;
        long frame;
        float value;  // scale for the bounce, x otherwise
    };
    // Each child takes half of the sequence, so eased progress e becomes e / 0.5 in the first and
    // (e - 0.5) / 0.5 in the second: 0.765625 gives 0.53125 and scale 1.53125, 1.0876975 gives
    // 1.175395 and x = 117.5395, and -0.0876975 gives -0.175395 and x = -17.5395.
    const std::vector<Case> cases = {
        {"bounce, in the delay",
         [] {
             return EaseBounceOut::create(
                 Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 2.0f)));
         },
         15, 1.0f},
        {"bounce, in the scale",
         [] {
             return EaseBounceOut::create(
                 Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 2.0f)));
         },
         30, 1.53125f},
        {"bounce, at the end",
         [] {
             return EaseBounceOut::create(
                 Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 2.0f)));
         },
         60, 2.0f},
        {"back out overshoots",
         [] {
             return EaseBackOut::create(
                 Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(100.0f, 0.0f))));
         },
         30, 117.5395f},
        {"back out settles",
         [] {
             return EaseBackOut::create(
                 Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(100.0f, 0.0f))));
         },
         60, 100.0f},
        {"back in pulls back",
         [] {
             return EaseBackIn::create(
                 Sequence::create(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), DelayTime::create(0.5f)));
         },
         30, -17.5395f},
    };
    for (const Case& c : cases) {
        node->stopAllActions();
        // The node is shared by the cases and MoveBy starts from where it stands, so position and
        // scale go back to their start values first.
        node->setPosition(0.0f, 0.0f);
        node->setScale(1.0f);
        node->runAction(c.make());
        advanceFrames(c.frame);
        // The name decides what is read: a case that checks the scale has to begin with "bounce".
        const float value = c.name.starts_with("bounce") ? node->getScale() : node->getPositionX();
        EXPECT_NEAR(value, c.value, 2e-3f) << c.name;
    }
}

TEST_F(SequenceTest, EasedTimeGoingBackAcrossASplitRewindsTheLaterChild)
{
    // bounceOut reaches 1 at t = 1/2.75 and dips to 0.75 at t = 1.5/2.75: with the
    // split at 0.8 the scale starts, then rewinds to its start, then runs again.
    node->runAction(
        EaseBounceOut::create(Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.2f, 2.0f))));
    advanceFrames(22);  // t = 0.3667: eased 0.991736, local (0.991736 - 0.8) / 0.2
    EXPECT_NEAR(node->getScale(), 1.95868f, 1e-3f);
    advanceFrames(11);  // t = 0.55: eased 0.75016
    // The eased time now lies before the split at 0.8, so the scale must return to exactly 1
    // instead of keeping the last value it had.
    EXPECT_EQ(node->getScale(), 1.0f);
    advanceFrames(27);
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(SequenceTest, ChildrenPassedOverInOneStepActInFull)
{
    node->runAction(Sequence::create(MoveBy::create(0.001f, Vec2(5.0f, 0.0f)),
                                     MoveBy::create(0.002f, Vec2(0.0f, 7.0f)), mark("end"),
                                     DelayTime::create(1.0f)));
    // One frame is about 0.0167 s, longer than the 0.003 s of both moves together, so this step
    // has to finish both, fire the callback once and enter the delay.
    advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 7.0f));
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(SequenceTest, MissingActionsInTheListAreSkipped)
{
    // A null in the middle does not end the list: the callback after it still runs. The cast gives
    // that null the type of an action pointer.
    node->runAction(Sequence::create(mark("a"), static_cast<FiniteTimeAction*>(nullptr), mark("b"), nullptr));
    advanceFrames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"a@2", "b@2"}));
}

TEST_F(SequenceTest, SpawnRunsChildrenTogetherAndEndsEachOnTime)
{
    node->runAction(
        Spawn::create(MoveBy::create(0.5f, Vec2(50.0f, 0.0f)), ScaleTo::create(1.0f, 3.0f), mark("now")));
    advance(0.5);
    EXPECT_EQ(node->getPositionX(), 50.0f);
    // The shorter move is over while the scale is halfway from 1 to 3.
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    advance(0.5);
    EXPECT_EQ(node->getScale(), 3.0f);
    // The callback fires when the spawn starts, on frame 2, and not again when the longer children
    // end.
    EXPECT_EQ(marks, (std::vector<std::string>{"now@2"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, StoppingASequenceStopsItsRunningChild)
{
    struct Stopped : ActionInterval {
        static Stopped* create(int* count)
        {
            auto* a = createAutoreleased<Stopped>(1.0f);
            // Set before the action can run, because stop writes through this pointer.
            a->count = count;
            return a;
        }
        bool init(float d) { return initWithDuration(d); }
        void stop() override
        {
            ++*count;
            ActionInterval::stop();
        }
        int* count = nullptr;
    };
    int stops = 0;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), Stopped::create(&stops), DelayTime::create(1.0f)));
    // At 0.5 s the child that began at 0.1 s is in the middle of its 1 s, so it is the one that
    // stopping the sequence must reach.
    advance(0.5);
    EXPECT_EQ(stops, 0);
    node->stopAllActions();
    EXPECT_EQ(stops, 1);
}

}  // namespace
