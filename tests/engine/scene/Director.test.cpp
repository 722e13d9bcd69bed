/*
 * Checks what the director does within a frame and between scenes: when a requested replacement
 * takes effect, in which order tasks, input, scene change and timers run, and how window points
 * map to design points. WatchedScene writes its entry, exit and destruction to a log shared with
 * the test, so the order of events can be compared as a list. TraceCapture collects the trace
 * events of the same changes. SetUp has already stepped one frame of zero time, which the frame
 * counts include.
 */
#include "engine/director/Director.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/Layer.hpp"

#include <string>
#include <vector>

using namespace engine;

// A trace test below compares with this class name as text, so renaming the class changes what
// that test must expect.
class TitleScreen : public Layer {};

namespace {

class DirectorTest : public enginetest::EngineFixture {
  protected:
    // Outlives the scenes, which the fixture's tear-down releases.
    std::vector<std::string> log;
};

// A scene that writes down when it enters and when it is destroyed.
class WatchedScene : public Scene {
  public:
    // The log is borrowed and written to even by the destructor, so it has to outlive the scene.
    WatchedScene(std::string name, std::vector<std::string>* log) : log_(log) { setName(std::move(name)); }
    ~WatchedScene() override { log_->push_back("gone " + getName()); }
    void onEnter() override
    {
        Scene::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override
    {
        // Written before the base call, the reverse of onEnter, so both lines are logged while the
        // scene is still entered.
        log_->push_back("exit " + getName());
        Scene::onExit();
    }

  private:
    std::vector<std::string>* log_;
};

WatchedScene* watchedScene(const std::string& name, std::vector<std::string>* log)
{
    auto* scene = new WatchedScene(name, log);
    scene->init();
    // The caller gets no reference of its own. A scene that the director does not take up is
    // destroyed when the next frame's pool drains.
    scene->autorelease();
    return scene;
}

TEST_F(DirectorTest, ReplacementHappensAtTheNextFrameBoundary)
{
    Scene* next = watchedScene("next", &log);
    Scene* first = scene();
    // Asked for from a timer: the frame that asks still runs the old scene.
    first->scheduleOnce([&](float) { director()->replaceScene(next); }, 0.0f, "go");
    // The scheduler runs after the frame's scene-change step, so a request made by a timer comes
    // too late for this frame and stays pending as the next scene.
    advanceFrames(1);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(director()->getNextScene(), next);
    advanceFrames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The outgoing scene is the fixture's plain one, which writes nothing to the log.
    EXPECT_EQ(log, std::vector<std::string>{"enter next"});
}

TEST_F(DirectorTest, OfSeveralReplacementsInOneFrameTheLastWins)
{
    TraceCapture trace;
    director()->replaceScene(watchedScene("a", &log));
    director()->replaceScene(watchedScene("b", &log));
    advanceFrames(1);
    // Stops the test here if no scene runs, because the next line reads through the pointer.
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "gone a"}));  // a goes with the frame's pool
    // A replace event is traced for each request, even one that is overruled, while a scene event
    // is traced only for the scene that really enters.
    ASSERT_EQ(trace.events("replace").size(), 2u);
    EXPECT_EQ(trace.events("replace")[0].fieldText("class"), "a");
    const std::vector<TraceEvent> entered = trace.events("scene");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].fieldText("class"), "b");
}

TEST_F(DirectorTest, TheOutgoingSceneLeavesIsCleanedUpAndReleased)
{
    director()->replaceScene(watchedScene("old", &log));
    // This frame makes the old scene the running one, so that the walker's action below is not
    // left paused.
    advanceFrames(1);
    Node* walker = Node::create();
    director()->getRunningScene()->addChild(walker);
    int fired = 0;
    walker->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
    director()->replaceScene(Scene::create());
    advanceFrames(1);
    // Twice the delay of the walker's sequence, so its callback would have fired by now if the
    // action had outlived the scene.
    advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"enter old", "exit old", "gone old"}));
}

TEST_F(DirectorTest, ReplaceAndSceneTraceTheClassOfTheScenesFirstLayer)
{
    TraceCapture trace;
    Scene* next = Scene::create();
    next->addChild(Node::create());
    auto* title = new TitleScreen();
    title->init();
    title->autorelease();
    // TitleScreen comes before the other layer both in order of adding and in z order, and the
    // plain Node is not a Layer. The expected class is therefore the same whichever order the
    // search follows.
    next->addChild(title, -5);
    next->addChild(Layer::create());
    director()->replaceScene(next);
    advanceFrames(1);
    const std::vector<TraceEvent> replaced = trace.events("replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].fieldText("class"), "TitleScreen");
    EXPECT_EQ(replaced[0].fieldText("transition"), "none");
    EXPECT_EQ(replaced[0].fieldText("duration"), "0");
    ASSERT_EQ(trace.events("scene").size(), 1u);
    EXPECT_EQ(trace.events("scene")[0].fieldText("class"), "TitleScreen");

    // With no layer to name, the trace name falls back to the scene's own name, or to "Scene" when
    // none is set. That is why the scenes named a and b are traced by those names in the test
    // above.
    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getTraceName(), "Scene");
    plain->setName("Splash");
    EXPECT_EQ(plain->getTraceName(), "Splash");
}

TEST_F(DirectorTest, SceneChangeHookSeesOutgoingAndIncoming)
{
    std::vector<std::pair<Scene*, Scene*>> changes;
    director()->setSceneChangeHook([&](Scene* out, Scene* in) { changes.emplace_back(out, in); });
    Scene* first = scene();
    Scene* next = Scene::create();
    director()->replaceScene(next);
    advanceFrames(1);
    ASSERT_EQ(changes.size(), 1u);
    // The fixture still holds a reference to the old scene, so its address cannot have been reused
    // by another one.
    EXPECT_EQ(changes[0].first, first);
    EXPECT_EQ(changes[0].second, next);
}

TEST_F(DirectorTest, PausedFramesStillDrainTasksDispatchInputAndChangeScenes)
{
    std::vector<std::string> order;
    director()->setInputDispatchHook([&] { order.push_back("input"); });
    Node* node = Node::create();
    scene()->addChild(node);
    node->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    director()->pause();
    TaskQueue::getInstance()->post([&] { order.push_back("task"); });
    Scene* next = Scene::create();
    director()->replaceScene(next);
    advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "input"}));
    EXPECT_EQ(director()->getRunningScene(), next);
    director()->resume();
    // The hook captures a local vector by reference, so it is taken off before that vector goes
    // out of scope.
    director()->setInputDispatchHook(nullptr);
}

TEST_F(DirectorTest, FrameRunsTasksThenInputThenTheSceneChangeThenTheScheduler)
{
    std::vector<std::string> order;
    Scene* next = Scene::create();
    director()->setInputDispatchHook([&] {
        order.push_back("input");
        // The task is the first entry and this frame's input the second, so the size is 2 in this
        // frame alone and the replacement is asked for once.
        if (order.size() == 2) director()->replaceScene(next);  // applied in this frame's step 3
    });
    TaskQueue::getInstance()->post([&] { order.push_back("task"); });
    Node* node = Node::create();
    // The node's timer is set up while its scene is not yet running and starts to fire once that
    // scene enters.
    next->addChild(node);
    node->schedule(
        [&](float) { order.push_back(director()->getRunningScene() == next ? "timer in next" : "timer"); },
        0.0f, "t");
    advanceFrames(1);
    director()->setInputDispatchHook(nullptr);
    // The timer of the new scene fires in the same frame as the request, which is possible only if
    // the change is applied between input and the scheduler.
    EXPECT_EQ(order, (std::vector<std::string>{"task", "input", "timer in next"}));
}

TEST_F(DirectorTest, VirtualClockCountsFramesAndSeconds)
{
    // The fixture's first frame counts as a frame but adds no time. Thirty more give 31 frames and
    // 0.5 s.
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_EQ(now(), 0.0);
    advance(0.5);
    EXPECT_EQ(director()->getTotalFrames(), 31u);
    EXPECT_NEAR(now(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    // Steps one animation interval by itself, so the clock moves on by exactly a sixtieth of a
    // second however long the test really takes.
    director()->mainLoop();
    EXPECT_NEAR(now(), 0.5 + 1.0 / 60.0, 1e-9);
}

TEST_F(DirectorTest, ExactFitStretchesTheDesignOverTheWindow)
{
    struct Case {
        Size frame;
        Vec2 view;
        Vec2 gl;
    };
    // Window y runs down and GL y runs up, so the window's top left (0, 0) becomes (0, 768). In a
    // 1280x600 window the scales are 1.25 and 0.78125: (640, 300) gives 640 / 1.25 = 512 and 768 -
    // 300 / 0.78125 = 384.
    const Case cases[] = {
        {{1024, 768}, {0, 0}, {0, 768}},        {{1024, 768}, {512, 384}, {512, 384}},
        {{2048, 1536}, {2048, 0}, {1024, 768}}, {{1280, 600}, {640, 300}, {512, 384}},
        {{1280, 600}, {1280, 600}, {1024, 0}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame.width, c.frame.height);
        director()->setDesignResolutionSize(1024.0f, 768.0f, ResolutionPolicy::EXACT_FIT);
        EXPECT_EQ(director()->getWinSize(), Size(1024.0f, 768.0f));
        EXPECT_EQ(director()->getVisibleSize(), Size(1024.0f, 768.0f));
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0.0f, 0.0f));
        const Vec2 gl = director()->convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3f);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3f);
        const Vec2 back = director()->convertToUI(gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3f);
        EXPECT_NEAR(back.y, c.view.y, 1e-3f);
    }
    // The view still has the last case's window size, so the scales are 1280 / 1024 and 600 / 768.
    EXPECT_FLOAT_EQ(director()->getOpenGLView()->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(director()->getOpenGLView()->getScaleY(), 600.0f / 768.0f);
}

TEST_F(DirectorTest, OtherPoliciesKeepTheAspect)
{
    struct Case {
        ResolutionPolicy policy;
        Size win;
        Size visible;
    };
    // The window is 2048x960 against a 1024x768 design, so the scales are 2 across and 1.25 down.
    // SHOW_ALL takes the smaller and NO_BORDER the larger, which leaves 960 / 2 = 480 units of
    // height visible. FIXED_HEIGHT keeps 768 and widens to 2048 / 1.25 = 1638.4; FIXED_WIDTH keeps
    // 1024 and lowers the height to 960 / 2 = 480.
    const Case cases[] = {
        {ResolutionPolicy::SHOW_ALL, {1024, 768}, {1024, 768}},
        {ResolutionPolicy::NO_BORDER, {1024, 768}, {1024, 480}},
        {ResolutionPolicy::FIXED_HEIGHT, {1638.4f, 768}, {1638.4f, 768}},
        {ResolutionPolicy::FIXED_WIDTH, {1024, 480}, {1024, 480}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(2048.0f, 960.0f);
        director()->setDesignResolutionSize(1024.0f, 768.0f, c.policy);
        EXPECT_TRUE(director()->getWinSize().equals(c.win, 1e-2f)) << static_cast<int>(c.policy);
        EXPECT_TRUE(director()->getVisibleSize().equals(c.visible, 1e-2f)) << static_cast<int>(c.policy);
    }
}

TEST_F(DirectorTest, ResetDropsScenesActionsAndTimers)
{
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(1.0f, 0.0f)));
    node->schedule([](float) {}, 0.0f, "t");
    // Turned on first so that the check below sees reset turn it off.
    director()->setDisplayStats(true);
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director()->isDisplayStats());
    // Zero, not the 1 seen after SetUp, because no frame has been stepped since this reset.
    // TearDown resets once more, so a second reset in a row has to work too.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
}

}  // namespace
