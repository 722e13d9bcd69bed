#include "engine/director/Transition.hpp"

#include "engine/action/MoveActions.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/scene/Layer.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using enginetest::Lines;

class LevelScreen : public Layer {};

namespace {

class TransitionTest : public enginetest::InputFixture {
  public:
    // A scene holding one LevelScreen layer (what the trace names) that listens to fingers as `name`.
    Scene* makeScene(const std::string& name)
    {
        Scene* made = Scene::create();
        auto* layer = new LevelScreen();
        layer->init();
        layer->autorelease();
        made->addChild(layer);
        listenOneByOne(layer, name);
        return made;
    }

    using Maker = std::function<Scene*(float, Scene*)>;
    static Scene* fade(float duration, Scene* scene) { return TransitionFade::create(duration, scene); }
    static Scene* roundFade(float duration, Scene* scene)
    {
        return TransitionRoundFade::create(duration, scene);
    }

    // Steps frames until `scene` runs; the virtual time at which it does (-1: not within `limit` seconds).
    double runUntilRunning(const Scene* scene, double limit = 5.0)
    {
        while (now() < limit) {
            advanceFrames(1);
            if (director()->getRunningScene() == scene) return now();
        }
        return -1.0;
    }
};

// A transition that becomes running at the frame boundary after the request
// (one frame after t = 0 here) hands over exactly its duration later.
TEST_F(TransitionTest, HandsOverExactlyItsDurationAfterItStarts)
{
    struct Case {
        const char* kind;
        Maker make;
        float duration;
    };
    const Case cases[] = {
        {"fade", fade, 0.1f},           {"fade", fade, 0.5f},           {"fade", fade, 1.0f},
        {"roundFade", roundFade, 0.6f}, {"roundFade", roundFade, 1.0f}, {"roundFade", roundFade, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.duration);
        restart();
        TraceCapture trace;
        Scene* next = makeScene("next");
        director()->replaceScene(c.make(c.duration, next));
        advanceFrames(1);
        ASSERT_TRUE(director()->getRunningScene()->isTransition());
        EXPECT_NEAR(runUntilRunning(next), kFrame + static_cast<double>(c.duration), 1e-6);

        const std::vector<TraceEvent> replaces = trace.events("replace");
        ASSERT_EQ(replaces.size(), 1u);
        EXPECT_EQ(replaces[0].fieldText("class"), "LevelScreen");
        EXPECT_EQ(replaces[0].fieldText("transition"), c.kind);
        EXPECT_NEAR(std::stod(replaces[0].fieldText("duration")), static_cast<double>(c.duration), 1e-6);
        const std::vector<TraceEvent> scenes = trace.events("scene");
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].fieldText("class"), "LevelScreen");
    }
}

// Fingers reported before the frame that starts the transition reach the outgoing
// scene; from then until the hand-over nobody hears; from the hand-over frame on
// the incoming scene does, even though the outgoing scene had switched dispatch off.
TEST_F(TransitionTest, NoInputIsDeliveredWhileItRuns)
{
    struct Case {
        int frame;  // the tap is pushed just before this frame (1 starts the transition)
        Lines heard;
    };
    const int handOver = 1 + static_cast<int>(std::lround(0.5 / kFrame));
    const Case cases[] = {
        {1, {"out began 0", "out ended 0"}},
        {2, {}},
        {handOver - 1, {}},
        {handOver, {"in began 0", "in ended 0"}},
        {handOver + 1, {"in began 0", "in ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        restart();
        listenOneByOne(addNode(), "out");
        Scene* next = makeScene("in");
        director()->replaceScene(TransitionFade::create(0.5f, next));
        for (int frame = 1; frame <= handOver + 1; ++frame) {
            if (frame == c.frame) input.tap(10, 10);
            if (frame == 2) dispatcher()->setEnabled(false);  // as a scene leaving does
            advanceFrames(1);
        }
        EXPECT_EQ(takeHeard(), c.heard);
        EXPECT_TRUE(dispatcher()->isEnabled());
    }
}

TEST_F(TransitionTest, OutgoingSceneKeepsRunningUntilTheHandOver)
{
    Node* old = addNode();
    int oldTicks = 0;
    old->schedule([&](float) { ++oldTicks; }, "tick");
    Scene* next = makeScene("in");
    Node* arriving = Node::create();
    next->addChild(arriving);
    arriving->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    director()->replaceScene(TransitionRoundFade::create(1.0f, next));
    advance(0.5);
    EXPECT_GT(oldTicks, 25);
    EXPECT_TRUE(old->isRunning());
    // The incoming scene entered with the transition: its actions already run.
    EXPECT_NEAR(arriving->getPositionX(), 29.0f, 1.01f);
    advance(0.6);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_FLOAT_EQ(arriving->getPositionX(), 60.0f);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);  // the outgoing scene's listener went with it
}

TEST_F(TransitionTest, ReplacementAskedForDuringATransitionIsDropped)
{
    Scene* next = makeScene("next");
    director()->replaceScene(TransitionFade::create(1.0f, next));
    advance(0.5);
    LogCapture log;
    TraceCapture trace;
    director()->replaceScene(makeScene("late"));
    director()->replaceScene(TransitionRoundFade::create(1.0f, makeScene("later")));
    EXPECT_EQ(log.count("dropped"), 2u);
    EXPECT_TRUE(trace.events("replace").empty());
    advance(1.0);
    EXPECT_EQ(director()->getRunningScene(), next);
    // Once it has handed over, a replacement is taken again.
    Scene* after = makeScene("after");
    director()->replaceScene(after);
    advanceFrames(1);
    EXPECT_EQ(director()->getRunningScene(), after);
}

TEST_F(TransitionTest, LastOfSeveralReplacementsInOneFrameWins)
{
    Scene* first = makeScene("first");
    Node* busy = Node::create();
    first->addChild(busy);
    busy->runAction(MoveBy::create(5.0f, Vec2(10, 0)));
    Scene* second = makeScene("second");
    Scene* last = makeScene("last");
    director()->replaceScene(TransitionFade::create(1.0f, first));
    director()->replaceScene(second);
    director()->replaceScene(TransitionRoundFade::create(0.5f, last));
    // The scenes that lost their place stop what they started.
    EXPECT_EQ(busy->getNumberOfRunningActions(), 0u);
    advanceFrames(1);
    auto* transition = dynamic_cast<TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getInScene(), last);
    EXPECT_STREQ(transition->getTransitionName(), "roundFade");
    EXPECT_EQ(runUntilRunning(last) > 0.0, true);
}

// The scene-change hook sees each change once: the outgoing scene and the incoming
// one when the transition starts, and nothing at the hand-over.
TEST_F(TransitionTest, SceneChangeHookRunsOnceAtTheStart)
{
    std::vector<std::pair<Scene*, Scene*>> changes;
    director()->setSceneChangeHook([&](Scene* outgoing, Scene* incoming) {
        changes.emplace_back(outgoing, incoming);
        if (outgoing) outgoing->setScaleY(1.0f);
        incoming->setScaleY(0.75f);
    });
    Scene* old = scene();
    Scene* next = makeScene("next");
    director()->replaceScene(TransitionFade::create(0.5f, next));
    runUntilRunning(next);
    advanceFrames(2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, old);
    EXPECT_EQ(changes[0].second, next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.75f);
}

// Pausing freezes the scheduler, the actions and a running transition; tasks from
// other threads are still run; resuming goes on where things stood.
TEST_F(TransitionTest, PauseFreezesTimeButNotTasks)
{
    Node* mover = addNode();
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int ticks = 0;
    mover->schedule([&](float) { ++ticks; }, "tick");
    Scene* next = makeScene("next");
    director()->replaceScene(TransitionFade::create(1.0f, next));
    advance(0.5);
    const float x = mover->getPositionX();
    const int ticksBefore = ticks;
    director()->pause();
    int tasks = 0;
    TaskQueue::getInstance()->post([&] { ++tasks; });
    advance(2.0);
    EXPECT_EQ(tasks, 1);
    EXPECT_FLOAT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    director()->resume();
    // Half of the transition was left: it hands over half a second after resuming.
    const double resumed = now();
    EXPECT_NEAR(runUntilRunning(next, 10.0) - resumed, 0.5 + kFrame, 1e-6);
}

TEST_F(TransitionTest, ResetDuringATransitionLetsBothScenesGo)
{
    Node* old = addNode();
    Scene* next = makeScene("next");
    Node* arriving = Node::create();
    next->addChild(arriving);
    director()->replaceScene(TransitionRoundFade::create(1.0f, next));
    advance(0.3);
    ASSERT_TRUE(arriving->isRunning());
    RefPtr<Node> keepOld(old);
    RefPtr<Node> keepArriving(arriving);
    director()->reset();
    EXPECT_FALSE(old->isRunning());
    EXPECT_FALSE(arriving->isRunning());
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(TransitionTest, BadTransitionsAreRefusedWithALogLine)
{
    LogCapture log;
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(TransitionRoundFade::create(1.0f, scene()), nullptr);
    auto* negative = dynamic_cast<TransitionScene*>(TransitionFade::create(-2.0f, makeScene("next")));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getTransitionDuration(), 0.0f);
    EXPECT_EQ(log.records().size(), 3u);
}

}  // namespace
