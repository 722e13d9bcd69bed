/*
 * Pins down when scheduled callbacks fire, by frame number. mark builds a callback that appends
 * its name and the current frame to marks; the tests advance the clock and compare the list, which
 * shows order, timing and missing calls at once. A due time of s seconds means frame 1 + 60 * s,
 * so 0.5 s is frame 31. Replacing, cancelling and adding timers is covered as well, partly from
 * inside running callbacks.
 */
#include "engine/director/Scheduler.hpp"

#include "engine/action/InstantActions.hpp"
#include "engine/scene/EngineFixture.hpp"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Frame 1 is t = 0 (the fixture's set-up frame); frame 1 + n is n/60 s later.
class SchedulerTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        node = Node::create();
        scene()->addChild(node);
    }

    std::uint64_t frame() const { return director()->getTotalFrames(); }
    // A callback that writes down "name@frame".
    Node::Callback mark(const std::string& name)
    {
        // The name is captured by value because the callback outlives this call; the frame is read
        // when it fires, not when it is made.
        return [this, name](float) { marks.push_back(name + "@" + std::to_string(frame())); };
    }

    Node* node = nullptr;
    std::vector<std::string> marks;
};

// A node with member selectors.
class Ticker : public Node {
  public:
    void tick(float) { ++ticks; }
    void once(float) { ++onces; }
    int ticks = 0;
    int onces = 0;
};

TEST_F(SchedulerTest, TimersFireAtTheirTimes)
{
    struct Case {
        std::string name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<std::string> marks;  // within 2 s
    };
    // The repeat number counts the firings after the first, so 2 gives three. A delay takes the
    // place of the first interval: 1 s and then 0.5 s give frames 61 and 91. With interval and
    // delay both zero the first firing is on the next frame.
    const std::vector<Case> cases = {
        {"every 0.5 s, 2 repeats", 0.5f, 2, 0.0f, {"t@31", "t@61", "t@91"}},
        {"after a 1-s delay, every 0.5 s", 0.5f, 1, 1.0f, {"t@61", "t@91"}},
        {"once after 0.25 s", 0.0f, 0, 0.25f, {"t@16"}},
        {"once at once", 0.0f, 0, 0.0f, {"t@2"}},
        {"every frame, 3 times", 0.0f, 2, 0.0f, {"t@2", "t@3", "t@4"}},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh director, scene and node for each case
        // SetUp leaves the list alone, so the entries of the previous case have to go here.
        marks.clear();
        node->schedule(mark("t"), c.interval, c.repeat, c.delay, "timer");
        advance(2.0);
        EXPECT_EQ(marks, c.marks) << c.name;
    }
}

TEST_F(SchedulerTest, ReschedulingUpdatesTheTimerInsteadOfAddingOne)
{
    node->schedule(mark("old"), 0.5f, "k");
    advance(0.25);
    node->schedule(mark("new"), 1.0f, "k");  // counts from t = 0.25
    advance(1.5);
    // Due at 0.25 + 1 = 1.25 s, which is 75 frames after frame 1. The old timer would have fired
    // on frame 31.
    EXPECT_EQ(marks, (std::vector<std::string>{"new@76"}));

    auto* ticker = new Ticker();
    ticker->autorelease();
    scene()->addChild(ticker);
    ticker->schedule(&Ticker::tick, 0.5f);
    ticker->schedule(&Ticker::tick, 0.5f);
    advance(1.0);
    // Two separate timers would give 4 ticks in this second.
    EXPECT_EQ(ticker->ticks, 2);
}

TEST_F(SchedulerTest, KeyedOneShotReplacesThePendingOne)
{
    node->scheduleOnce(mark("first"), 2.0f, "burst");
    advance(1.0);
    node->scheduleOnce(mark("second"), 1.0f, "burst");
    advance(3.0);
    // Both one-shots would be due at 2 s, on frame 121, so it is the missing first entry that
    // proves the replacement.
    EXPECT_EQ(marks, (std::vector<std::string>{"second@121"}));

    auto* ticker = new Ticker();
    ticker->autorelease();
    scene()->addChild(ticker);
    ticker->scheduleOnce(&Ticker::once, 0.5f);
    ticker->scheduleOnce(&Ticker::once, 0.5f);
    advance(1.0);
    EXPECT_EQ(ticker->onces, 1);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::once));
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackIsSafe)
{
    int fired = 0;
    node->schedule(
        [&](float) {
            if (++fired == 3) node->unschedule("self");
        },
        0.1f, "self");
    // Both due in the same frame: the first cancels the second.
    node->scheduleOnce([&](float) { node->unschedule("victim"); }, 0.5f, "killer");
    node->scheduleOnce(mark("victim"), 0.5f, "victim");
    // A callback that cancels everything of its node, itself included.
    Node* other = Node::create();
    scene()->addChild(other);
    other->schedule(
        [&](float) {
            // The callback goes on after removing itself and still uses its captures, so it has to
            // stay alive until it returns. The timer b, due in the same frame, must not run any
            // more.
            other->unscheduleAllCallbacks();
            marks.push_back("all");
        },
        0.0f, "a");
    other->schedule(mark("b"), 0.0f, "b");
    advance(1.0);
    // The timer stops itself at 0.3 s; left alone it would fire about ten times in this second.
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(marks, (std::vector<std::string>{"all"}));
}

TEST_F(SchedulerTest, SchedulingInsideACallbackTicksFromTheNextFrame)
{
    node->scheduleOnce([&](float) { node->scheduleOnce(mark("inner"), 0.0f, "inner"); }, 0.0f, "outer");
    advance(0.1);
    // The outer callback fires on frame 2. The inner one has no delay but still waits for frame 3,
    // so a callback that schedules another cannot loop within one frame.
    EXPECT_EQ(marks, (std::vector<std::string>{"inner@3"}));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndResumeWhereTheyWere)
{
    node->schedule(mark("t"), 1.0f, "t");
    advance(0.5);
    node->pause();
    advance(2.0);
    EXPECT_TRUE(marks.empty());
    node->resume();
    advance(0.5);
    // Half a second of running, 2 s of pause and another half second make 180 frames; the pause
    // adds nothing to the timer's one second.
    EXPECT_EQ(marks, (std::vector<std::string>{"t@181"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAfterTheActions)
{
    struct Updater : Node {
        void update(float) override { log->push_back(getName()); }
        std::vector<std::string>* log = nullptr;
    };
    // The nodes are added out of order, so the result shows the sorting: lower priorities go
    // first, and the two zeros keep their order of arrival.
    for (const auto& [name, priority] :
         std::vector<std::pair<std::string, int>>{{"five", 5}, {"minus", -1}, {"zero", 0}, {"zero2", 0}}) {
        auto* u = new Updater();
        u->autorelease();
        u->setName(name);
        u->log = &marks;
        scene()->addChild(u);
        u->scheduleUpdateWithPriority(priority);
    }
    node->runAction(CallFunc::create([this] { marks.push_back("action"); }));
    advanceFrames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"action", "minus", "zero", "zero2", "five"}));
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItsLastFiring)
{
    std::vector<float> gaps;
    node->schedule([&](float dt) { gaps.push_back(dt); }, 0.25f, 1, 0.5f, "t");
    advance(1.0);
    ASSERT_EQ(gaps.size(), 2u);
    // The callback gets the whole wait, first the 0.5 s delay and then the 0.25 s interval, not
    // the length of a frame.
    EXPECT_NEAR(gaps[0], 0.5f, 1e-4f);
    EXPECT_NEAR(gaps[1], 0.25f, 1e-4f);
}

TEST_F(SchedulerTest, UnscheduleAllKeepsTheActionManager)
{
    node->schedule(mark("t"), 0.0f, "t");
    node->runAction(CallFunc::create([this] { marks.push_back("action"); }));
    director()->getScheduler()->unscheduleAll();
    advanceFrames(1);
    // The timer is gone, yet the action started before unscheduleAll still runs.
    EXPECT_EQ(marks, (std::vector<std::string>{"action"}));
}

}  // namespace
