// The activity base driven through the input driver: each touch kind reaches the handlers of
// its kind (a subclass overriding one kind only compiles cleanly under -Woverloaded-virtual),
// the back key comes on after its delay, the Level and Next exits run their steps with each set
// of options, and the setting buttons stand where their layout says.

#include "game/toolkit/ActivityLayer.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/EaseCurves.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneFixture.hpp"
#include "game/toolkit/Globals.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// The back-key delay the next probe is built with.
float keyBackDelay = 1.0f;

// Hears one finger at a time and records what reached it; it has no cancel handler of its own.
class OneByOneProbe : public ActivityLayer {
  public:
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool init() override
    {
        if (!ActivityLayer::init()) return false;
        addInputListeners(TouchKind::OneByOne, keyBackDelay);
        return true;
    }
    bool onTouchesBegan(engine::Touch* touch, engine::Event*) override
    {
        heard.push_back("began 1 at " + std::to_string(static_cast<int>(storeTouchPoint(touch).x)));
        return true;
    }
    void onTouchesMoved(engine::Touch*, engine::Event*) override { heard.emplace_back("moved 1"); }
    void onTouchesEnded(engine::Touch*, engine::Event*) override { heard.emplace_back("ended 1"); }
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override { ++keys; }

    using ActivityLayer::addSettingButtons;
    using ActivityLayer::applyWideLayout;
    using ActivityLayer::leaveToLevelMap;
    using ActivityLayer::leaveToNextActivity;
    void tick(float) { ++ticks; }
    int ticks = 0;
    std::vector<std::string> heard;
    int keys = 0;
};

// Hears every finger of an event in one call; it has no cancel handler of its own.
class AllAtOnceProbe : public ActivityLayer {
  public:
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool init() override
    {
        if (!ActivityLayer::init()) return false;
        addInputListeners(TouchKind::AllAtOnce, keyBackDelay);
        return true;
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) override
    {
        heard.push_back("began " + std::to_string(touches.size()) + " at " +
                        std::to_string(static_cast<int>(layerPoint(touches.front()).x)));
    }
    void onTouchesMoved(const std::vector<engine::Touch*>& t, engine::Event*) override
    {
        heard.push_back("moved " + std::to_string(t.size()));
    }
    void onTouchesEnded(const std::vector<engine::Touch*>& t, engine::Event*) override
    {
        heard.push_back("ended " + std::to_string(t.size()));
    }
    std::vector<std::string> heard;
};

class ActivityLayerTest : public gametest::SceneFixture {
  protected:
    template <class Probe> Probe* add(float delay)
    {
        keyBackDelay = delay;
        Probe* probe = engine::createAutoreleased<Probe>();
        scene()->addChild(probe);
        advanceFrames(1);
        return probe;
    }
    // A one-by-one probe in a scene of its own, with a button, a pending 10-s step (such as a
    // voice line) and a callback scheduled every frame.
    OneByOneProbe* probeInNewScene(engine::Sprite** button)
    {
        director()->replaceScene(engine::Scene::create());
        advanceFrames(1);
        keyBackDelay = 1.0f;
        auto* probe = engine::createAutoreleased<OneByOneProbe>();
        director()->getRunningScene()->addChild(probe);
        *button = engine::Sprite::create();
        probe->addChild(*button);
        probe->runAction(engine::DelayTime::create(10.0f));
        probe->schedule(&OneByOneProbe::tick, 0.0f);
        advanceFrames(1);
        return probe;
    }
};

// A finger goes down, moves and lifts or is cancelled; each kind's handlers hear it, and a
// cancel reaches the ended handler of a layer that has no cancel handler.
TEST_F(ActivityLayerTest, EachKindHearsItsOwnHandlersAndACancelEndsTheTouch)
{
    for (const bool cancel : {false, true}) {
        auto* one = add<OneByOneProbe>(1.0f);
        input_.touchDown(0, 300, 200);
        input_.touchMove(0, 310, 200);
        cancel ? input_.cancel(0) : input_.touchUp(0, 310, 200);
        advanceFrames(2);
        EXPECT_EQ(one->heard, (std::vector<std::string>{"began 1 at 300", "moved 1", "ended 1"})) << cancel;
        one->removeFromParent();

        auto* all = add<AllAtOnceProbe>(1.0f);
        input_.touchDown(0, 400, 200);
        input_.touchMove(0, 410, 200);
        cancel ? input_.cancel(0) : input_.touchUp(0, 410, 200);
        advanceFrames(2);
        EXPECT_EQ(all->heard, (std::vector<std::string>{"began 1 at 400", "moved 1", "ended 1"})) << cancel;
        all->removeFromParent();
    }
}

// DisableTouch silences the touch listener of either kind until EnableTouch.
TEST_F(ActivityLayerTest, TouchSwitchesOffAndOn)
{
    auto* one = add<OneByOneProbe>(1.0f);
    auto* all = add<AllAtOnceProbe>(1.0f);
    one->DisableTouch();
    all->DisableTouch();
    input_.tap(100, 100);
    advanceFrames(2);
    EXPECT_TRUE(one->heard.empty());
    EXPECT_TRUE(all->heard.empty());
    one->EnableTouch();
    all->EnableTouch();
    input_.tap(100, 100);
    advanceFrames(2);
    EXPECT_EQ(one->heard.size(), 2u);
    EXPECT_EQ(all->heard.size(), 2u);
}

// The back key is off until its delay has run, then heard.
TEST_F(ActivityLayerTest, BackKeyComesOnAfterItsDelay)
{
    for (const float delay : {1.0f, 2.0f, 3.0f}) {
        auto* probe = add<OneByOneProbe>(delay);
        advance(static_cast<double>(delay) - 0.1);
        EXPECT_FALSE(probe->keyboardListener->isEnabled()) << delay;
        input_.pressBack();
        advanceFrames(2);
        EXPECT_EQ(probe->keys, 0) << delay;
        advance(0.2);
        EXPECT_TRUE(probe->keyboardListener->isEnabled()) << delay;
        input_.pressBack();
        advanceFrames(2);
        EXPECT_EQ(probe->keys, 1) << delay;
        probe->DisableKeyBack();
        EXPECT_FALSE(probe->keyboardListener->isEnabled());
        probe->removeFromParent();
    }
}

TEST_F(ActivityLayerTest, WideLayoutShrinksTheLayerInXOnly)
{
    auto* probe = add<OneByOneProbe>(1.0f);
    isIphone5 = false;  // as before the launch
    probe->applyWideLayout();
    EXPECT_FLOAT_EQ(probe->getScaleX(), 1.0f);
    isIphone5 = true;
    probe->applyWideLayout();
    EXPECT_FLOAT_EQ(probe->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(probe->getScaleY(), 1.0f);
}

// One set of an exit's options, named after the scenes that use it.
template <class Options> struct ExitCase {
    const char* name;
    Options options;
};

// The Level exit: what stops first, the exit sound, the listeners off for good (the pending
// back key included), the button's bounce, then after the delay the banner, the interstitial
// and a 0.1-s fade to the level map.
TEST_F(ActivityLayerTest, LevelExitRunsItsStepsWithEachSetOfOptions)
{
    const ExitCase<ActivityLayer::LevelExit> cases[] = {
        {"bath", {}},
        {"hand", {.stopActions = false, .stopEffects = false, .buttonScale = 0.8f}},
        {"foot", {.stopActions = true, .stopEffects = true, .buttonScale = 0.8f}},
        {"effects only", {.stopActions = false, .stopEffects = true, .buttonScale = 0.9f}},
        {"hair design",
         {.stopActions = false,
          .stopEffects = false,
          .buttonScale = 1.1f,
          .bounceSeconds = 0.3f,
          .delay = 0.6f,
          .sound = "common pick.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* button = nullptr;
        OneByOneProbe* probe = probeInNewScene(&button);
        const auto stopsBefore = audio_->records("stopAllEffects").size();
        const auto playsBefore = playedSince(0).size();
        const auto callsBefore = javaCalls().size();

        probe->leaveToLevelMap(button, c.options);
        EXPECT_TRUE(probe->isLeaving());
        EXPECT_EQ(audio_->records("stopAllEffects").size() - stopsBefore, c.options.stopEffects ? 1u : 0u);
        ASSERT_EQ(playedSince(0).size(), playsBefore + 1);
        EXPECT_EQ(playedSince(0).back(), c.options.sound);
        EXPECT_FALSE(probe->touchListener->isEnabled());
        EXPECT_FALSE(probe->keyboardListener->isEnabled());
        // Mid-way down, at the bottom, and (by the exit) back up; nothing leaves before the delay.
        const double bounce = static_cast<double>(c.options.bounceSeconds);
        advance(bounce / 2);
        EXPECT_NEAR(button->getScale(), (1.0f + c.options.buttonScale) / 2.0f, 0.01f);
        advance(bounce / 2);
        EXPECT_NEAR(button->getScale(), c.options.buttonScale, 0.01f);
        advance(static_cast<double>(c.options.delay) - bounce - kFrame);
        EXPECT_EQ(javaCalls().size(), callsBefore);
        // The delayed back key stays off; the pending step was stopped or runs on.
        EXPECT_FALSE(probe->keyboardListener->isEnabled());
        EXPECT_EQ(probe->getNumberOfRunningActions(), c.options.stopActions ? 1u : 2u);

        advanceFrames(2);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        const std::vector<std::string> calls = javaCalls();
        ASSERT_GE(calls.size(), callsBefore + 2);
        EXPECT_EQ(calls[callsBefore], "adshow");
        EXPECT_EQ(calls[callsBefore + 1], "showInterstitialAd");
        const auto replaces = trace_->events("replace");
        ASSERT_FALSE(replaces.empty());
        EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
        EXPECT_EQ(replaces.back().fieldText("transition"), "fade");
        EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
        EXPECT_FALSE(probe->keyboardListener->isEnabled());  // its 1 s has passed
        advance(1.0);
    }
}

// An exit at once: the whole event dispatch goes off, the banner, the interstitial and the fade
// come with the tap, the button bounces at its own pace, and the fade's end switches the
// dispatch on again for the level map.
TEST_F(ActivityLayerTest, LevelExitAtOnceSwitchesTheWholeDispatchOffUntilTheFadeEnds)
{
    auto* probe = engine::createAutoreleased<OneByOneProbe>();
    director()->getRunningScene()->addChild(probe);
    engine::Sprite* button = engine::Sprite::create();
    probe->addChild(button);
    probe->runAction(engine::DelayTime::create(10.0f));
    advanceFrames(1);
    const auto callsBefore = javaCalls().size();

    probe->leaveToLevelMap(button, {.stopActions = false,
                                    .stopEffects = true,
                                    .buttonScale = 1.1f,
                                    .bounceSeconds = 0.5f,
                                    .delay = 0.0f,
                                    .dispatchOff = true});
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    const std::vector<std::string> calls = javaCalls();
    ASSERT_GE(calls.size(), callsBefore + 2);
    EXPECT_EQ(calls[callsBefore], "adshow");
    EXPECT_EQ(calls[callsBefore + 1], "showInterstitialAd");
    const auto replaces = trace_->events("replace");
    ASSERT_FALSE(replaces.empty());
    EXPECT_EQ(replaces.back().fieldText("class"), "LevelScreen");
    EXPECT_EQ(replaces.back().fieldText("duration"), "0.1");
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);  // the pending step runs on

    advance(0.05);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    advance(0.2);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    ASSERT_FALSE(trace_->events("scene").empty());
    EXPECT_EQ(trace_->events("scene").back().fieldText("class"), "LevelScreen");
}

// As a Level exit that names them goes: its busy node has stayed busy since the tap, and the
// layer's actions, callbacks and the named voice line stop before every effect does, then the
// level map opens.
TEST_F(ActivityLayerTest, LevelExitStopsWhatItNamesAsItGoes)
{
    engine::Sprite* button = nullptr;
    OneByOneProbe* probe = probeInNewScene(&button);
    engine::Sprite* busy = engine::Sprite::create();
    probe->addChild(busy);
    unsigned int voice = engine::SimpleAudioEngine::getInstance()->playEffect("Other button.mp3");

    probe->leaveToLevelMap(button, {.stopActions = false,
                                    .stopEffects = false,
                                    .delay = 0.6f,
                                    .busyNode = busy,
                                    .clearOnGo = true,
                                    .voiceId = &voice});
    EXPECT_EQ(busy->getNumberOfRunningActions(), 1u);
    advance(0.5);
    EXPECT_GT(probe->ticks, 0);
    EXPECT_TRUE(audio_->records("stopEffect").empty());
    advance(0.15);
    const int ticks = probe->ticks;
    EXPECT_EQ(busy->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    const auto stops = audio_->records("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops.front().id, voice);
    EXPECT_EQ(audio_->records("stopAllEffects").size(), 1u);
    EXPECT_EQ(trace_->events("replace").back().fieldText("class"), "LevelScreen");
    advanceFrames(3);
    EXPECT_EQ(probe->ticks, ticks);
}

// An eased Level exit runs its whole bounce through the easing.
TEST_F(ActivityLayerTest, LevelExitEasesItsBounceWhenAsked)
{
    auto* probe = engine::createAutoreleased<OneByOneProbe>();
    director()->getRunningScene()->addChild(probe);
    engine::Sprite* button = engine::Sprite::create();
    probe->addChild(button);
    advanceFrames(1);
    probe->leaveToLevelMap(button, {.buttonScale = 0.8f, .easing = &easeWith<engine::EaseBounceInOut>});
    advance(0.1);
    // A quarter of the way through the eased 0.4 s: the first half, 0.2 s to 0.8, at its eased point.
    const float eased = engine::ease(engine::EaseKind::BounceInOut,
                                     engine::defaultEaseParameter(engine::EaseKind::BounceInOut), 0.25f);
    EXPECT_NEAR(button->getScale(), 1.0f - 0.2f * (eased / 0.5f), 0.02f);
    EXPECT_GT(std::abs(button->getScale() - 0.9f), 0.02f);  // not the plain bounce's midpoint
    advance(0.35);
    EXPECT_NEAR(button->getScale(), 1.0f, 0.01f);
}

// The Next exit: what stops first, the exit sound, the listeners (or the whole dispatch) off,
// RunningLevel raised at once, the button's bounce, and after the delay the next activity (from
// 99 the honeymoon menu) through a 1-s round fade.
TEST_F(ActivityLayerTest, NextExitRunsItsStepsWithEachSetOfOptions)
{
    const ExitCase<ActivityLayer::NextExit> cases[] = {
        {"honeymoon", {}},
        {"slush", {.stopActions = true, .delay = 0.4f, .sound = "Tap Button.mp3"}},
        {"picnic", {.dispatchOff = true, .bounceSeconds = 0.5f, .delay = 0.3f, .sound = "Tap Button.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* button = nullptr;
        OneByOneProbe* probe = probeInNewScene(&button);
        RunningLevel = 99;
        const auto stopsBefore = audio_->records("stopAllEffects").size();
        const auto playsBefore = playedSince(0).size();
        const auto replacesBefore = trace_->events("replace").size();

        probe->leaveToNextActivity(button, c.options);
        EXPECT_EQ(RunningLevel, 100);
        EXPECT_TRUE(probe->isLeaving());
        EXPECT_FALSE(probe->touchListener->isEnabled());
        EXPECT_FALSE(probe->keyboardListener->isEnabled());
        EXPECT_EQ(director()->getEventDispatcher()->isEnabled(), !c.options.dispatchOff);
        EXPECT_EQ(audio_->records("stopAllEffects").size() - stopsBefore, c.options.stopEffects ? 1u : 0u);
        ASSERT_EQ(playedSince(0).size(), playsBefore + 1);
        EXPECT_EQ(playedSince(0).back(), c.options.sound);
        // The pending step and the scheduled callback stop only where the options say so.
        const int ticks = probe->ticks;
        advance(static_cast<double>(c.options.bounceSeconds) / 2);
        EXPECT_EQ(probe->ticks > ticks, !c.options.stopActions);
        EXPECT_NEAR(button->getScale(), (1.0f + c.options.buttonScale) / 2.0f, 0.01f);
        const double rest = static_cast<double>(c.options.delay - c.options.bounceSeconds / 2);
        advance(rest - kFrame);
        EXPECT_EQ(trace_->events("replace").size(), replacesBefore);
        EXPECT_EQ(probe->getNumberOfRunningActions(), c.options.stopActions ? 1u : 2u);  // and the exit's

        advanceFrames(2);
        const auto replaces = trace_->events("replace");
        ASSERT_EQ(replaces.size(), replacesBefore + 1);
        EXPECT_EQ(replaces.back().fieldText("class"), "SubLevelScreen");
        EXPECT_EQ(replaces.back().fieldText("transition"), "roundFade");
        EXPECT_EQ(replaces.back().fieldText("duration"), "1");
        advance(1.1);  // the fade ends
    }
}

// The setting buttons: their files, where the layout puts each one (parked where it gives no
// place), their z and parent, no Next where the scene has none; and one call shows or hides all.
TEST_F(ActivityLayerTest, SettingButtonsStandWhereTheirLayoutSays)
{
    auto* probe = engine::createAutoreleased<OneByOneProbe>();
    director()->getRunningScene()->addChild(probe);
    engine::Layer* top = engine::Layer::create();
    probe->addChild(top);
    auto file = [](const engine::Sprite* s) {
        return std::filesystem::path(s->getTexture()->getPath()).filename().string();
    };

    probe->addSettingButtons({.level = {60, 705}, .levelZ = 10, .next = {964, 705}, .nextZ = 3, .backZ = 2});
    ASSERT_NE(probe->nextButton, nullptr);
    EXPECT_EQ(file(probe->levelButton), "SettingLevel.png");
    EXPECT_EQ(file(probe->nextButton), "SettingNext.png");
    EXPECT_EQ(file(probe->backButton), "LS_back.png");
    EXPECT_EQ(probe->levelButton->getPosition(), Vec2(60, 705));
    EXPECT_EQ(probe->nextButton->getPosition(), Vec2(964, 705));
    EXPECT_EQ(probe->backButton->getPosition(), OffscreenPosition);
    EXPECT_EQ(probe->levelButton->getLocalZOrder(), 10);
    EXPECT_EQ(probe->nextButton->getLocalZOrder(), 3);
    EXPECT_EQ(probe->backButton->getLocalZOrder(), 2);
    EXPECT_EQ(probe->levelButton->getParent(), probe);

    probe->setSettingButtonsVisible(false);
    for (const engine::Sprite* b : {probe->levelButton, probe->nextButton, probe->backButton})
        EXPECT_FALSE(b->isVisible());
    probe->setSettingButtonsVisible(true);
    for (const engine::Sprite* b : {probe->levelButton, probe->nextButton, probe->backButton})
        EXPECT_TRUE(b->isVisible());

    probe->nextButton = nullptr;
    probe->addSettingButtons({.parent = top, .level = {50, 705}, .hasNext = false, .designScaled = false});
    EXPECT_EQ(probe->nextButton, nullptr);
    EXPECT_EQ(probe->levelButton->getParent(), top);
    EXPECT_EQ(probe->backButton->getPosition(), OffscreenPosition);
    probe->setSettingButtonsVisible(false);  // no Next to hide: nothing breaks
    EXPECT_FALSE(probe->levelButton->isVisible());
}

}  // namespace
