/*
 * Checks how Repeat and RepeatForever turn one inner action into cycles: how often it runs, how
 * time carries over between cycles, and what limits a cycle that takes no time. The fixture gives
 * each test a running node and a counter, which countingCycle raises at the start of each 0.1 s
 * cycle. The tests step the clock and then read the counter, the position or the number of running
 * actions.
 */
#include "engine/action/Repeat.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/EngineFixture.hpp"

using namespace engine;

namespace {

class RepeatTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        node = Node::create();
        scene()->addChild(node);
    }

    // One cycle: count, then wait 0.1 s.
    FiniteTimeAction* countingCycle()
    {
        return Sequence::create(CallFunc::create([this] { ++count; }), DelayTime::create(0.1f));
    }

    Node* node = nullptr;
    int count = 0;
};

TEST_F(RepeatTest, CountsRunThatManyCycles)
{
    struct Case {
        unsigned times;
        double seconds;
        int count;
        bool running;
    };
    // The times at which an action still runs lie inside a cycle, away from its borders, so
    // rounding cannot change the count: 0.95 s covers the starts at 0, 0.1 and so on up to 0.9,
    // which makes 10.
    const Case cases[] = {
        {0, 0.5, 0, false},  // nothing runs, done at once
        {1, 0.05, 1, true}, {1, 0.5, 1, false},
        {4, 0.25, 3, true},                                 // cycles start at 0, 0.1, 0.2
        {4, 1.0, 4, false}, {4294967295u, 0.95, 10, true},  // just a big count
    };
    for (const Case& c : cases) {
        // Clears the action an unfinished case leaves behind, which would otherwise go on raising
        // the shared counter.
        node->stopAllActions();
        count = 0;
        node->runAction(Repeat::create(countingCycle(), c.times));
        advance(c.seconds);
        EXPECT_EQ(count, c.count) << c.times << " times, " << c.seconds << " s";
        EXPECT_EQ(node->getNumberOfRunningActions(), c.running ? 1u : 0u)
            << c.times << " times, " << c.seconds << " s";
    }
}

TEST_F(RepeatTest, ZeroCountNeverStartsTheInnerAction)
{
    struct Starter : ActionInterval {
        bool init(int* s)
        {
            starts = s;
            return initWithDuration(0.1f);
        }
        // Counts starts rather than progress, so even a start that is followed by no step would
        // show.
        void startWithTarget(Node* target) override
        {
            ++*starts;
            ActionInterval::startWithTarget(target);
        }
        int* starts = nullptr;
    };
    int starts = 0;
    node->runAction(Repeat::create(createAutoreleased<Starter>(&starts), 0));
    advanceFrames(2);
    EXPECT_EQ(starts, 0);
}

TEST_F(RepeatTest, LeftOverTimeCarriesIntoTheNextCycle)
{
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)), 3));
    advanceFrames(7);  // 0.1167 s
    // Seven frames hold one whole cycle, worth 10, and 0.0167 s of the next, worth 10 * 0.0167 /
    // 0.1: about 11.67 in all.
    EXPECT_NEAR(node->getPositionX(), 10.0f + 10.0f * (7.0f / 60.0f - 0.1f) / 0.1f, 1e-3f);
    advance(1.0);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(RepeatTest, RepeatForeverRunsUntilStopped)
{
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), CallFunc::create([this] { ++count; }))));
    advance(2.0);
    EXPECT_EQ(count, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    advance(1.0);
    EXPECT_EQ(count, 4);
}

TEST_F(RepeatTest, InstantCyclesAreCapped)
{
    LogCapture logs;
    // A callback takes no time, so its cycles never use up a frame; without the cap a single step
    // would have to run all 4294967295 of them.
    node->runAction(Repeat::create(CallFunc::create([this] { ++count; }), 4294967295u));
    advanceFrames(1);
    EXPECT_EQ(count, static_cast<int>(Repeat::kMaxInstantCycles));
    EXPECT_TRUE(logs.contains("cut to"));
}

}  // namespace
