/*
 * Gives activities and menus their common input, exits and helpers. addInputListeners() routes
 * engine events to handlers that derived classes override; beginLeave() closes that input and sets
 * the flag that pending callbacks can test. Both exits silence the scene as their options ask,
 * play a sound, bounce the button and change scene after a delay. That delay is an action on the
 * layer, so the order of stopping and starting actions matters. Touch points and hit tests share
 * the layer's own coordinates, which keeps them right under the wide layout's scale.
 */
#include "game/toolkit/ActivityLayer.hpp"

#include "engine/action/ActionInterval.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/SceneRegistry.hpp"
#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <functional>
#include <utility>

namespace {

constexpr float kWideScaleX = 0.8f;
constexpr float kLevelMapFade = 0.1f;
// Looked up by name in SceneRegistry, so this code needs no header of the level map.
constexpr const char* kLevelMapClass = "LevelScreen";
constexpr float kBusyForGood = 100.0f;
constexpr const char* kLevelButtonFile = "SettingLevel.png";
constexpr const char* kNextButtonFile = "SettingNext.png";
constexpr const char* kBackButtonFile = "LS_back.png";

}  // namespace

bool ActivityLayer::onTouchesBegan(engine::Touch*, engine::Event*) { return true; }
void ActivityLayer::onTouchesMoved(engine::Touch*, engine::Event*) {}
void ActivityLayer::onTouchesEnded(engine::Touch*, engine::Event*) {}
// A cancelled touch ends like a lifted one, so a drag interrupted by the system is still finished.
void ActivityLayer::onTouchesCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchesEnded(touch, event);
}

void ActivityLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
void ActivityLayer::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
void ActivityLayer::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
void ActivityLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    onTouchesEnded(touches, event);
}

void ActivityLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ActivityLayer::EnabledKeyBack(float)
{
    if (keyboardListener) keyboardListener->setEnabled(true);
}

void ActivityLayer::DisableKeyBack()
{
    if (keyboardListener) keyboardListener->setEnabled(false);
}

void ActivityLayer::EnableTouch()
{
    if (touchListener) touchListener->setEnabled(true);
}

void ActivityLayer::DisableTouch()
{
    if (touchListener) touchListener->setEnabled(false);
}

// Call it once per layer: a second call would overwrite the two listener pointers, and the enable
// and disable methods would no longer reach the first pair.
void ActivityLayer::addInputListeners(TouchKind kind, float keyBackDelay)
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    keyboardListener = engine::EventListenerKeyboard::create();
    keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    // Off until the delayed EnabledKeyBack() turns it on, so a key released in the first moments
    // of the screen does nothing.
    keyboardListener->setEnabled(false);
    scheduleOnce(&ActivityLayer::EnabledKeyBack, keyBackDelay);

    if (kind == TouchKind::OneByOne) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchesCancelled(t, e); };
        touchListener = listener;
    } else {
        using Touches = std::vector<engine::Touch*>;
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const Touches& t, engine::Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const Touches& t, engine::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const Touches& t, engine::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const Touches& t, engine::Event* e) {
            onTouchesCancelled(t, e);
        };
        touchListener = listener;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    // The dispatcher is shared by all scenes, and an exit with dispatchOff leaves it off; without
    // this line the next screen would get no input.
    dispatcher->setEnabled(true);
}

void ActivityLayer::disableInput()
{
    DisableTouch();
    DisableKeyBack();
}

void ActivityLayer::beginLeave()
{
    leaving_ = true;
    // Without this, a leave at 0.4 s with a 1-s key delay would have the back key switched on
    // again at 1 s.
    unschedule(&ActivityLayer::EnabledKeyBack);
    disableInput();
}

namespace {

// The button's bounce: to `scale` and back to 1, `seconds` each half, eased when asked.
void bounce(engine::Node* button, float scale, float seconds,
            engine::ActionInterval* (*easing)(engine::ActionInterval*) = nullptr)
{
    if (!button) return;
    engine::ActionInterval* run = engine::Sequence::create(engine::ScaleTo::create(seconds, scale),
                                                           engine::ScaleTo::create(seconds, 1.0f));
    // Wraps both halves together, so the curve runs over 2 * seconds.
    if (easing) run = easing(run);
    button->runAction(run);
}

// Keeps `node` busy (a running action) long after the scene has gone.
void keepBusy(engine::Node* node)
{
    if (!node) return;
    // Other actions go first, so a bounce or movement stops where it is and only the wait remains.
    node->stopAllActions();
    node->runAction(engine::DelayTime::create(kBusyForGood));
}

// Acts on every listener of the director's dispatcher, unlike disableInput(), which switches off
// only this layer's two.
void setDispatchEnabled(bool enabled)
{
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

}  // namespace

// Without a delay the step runs before runAfter() returns. Otherwise it hangs on this layer's
// actions, so a later stopAllActions() cancels it.
void ActivityLayer::runAfter(float delay, std::function<void()> step)
{
    if (delay <= 0.0f) {
        step();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create(std::move(step))));
}

void ActivityLayer::leaveToLevelMap(engine::Node* button, const LevelExit& exit)
{
    keepBusy(exit.busyNode);
    // Must stay ahead of runAfter(): placed after it, this would delete the pending scene change.
    if (exit.stopActions) stopAllActions();
    if (exit.stopEffects) engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(exit.sound);
    beginLeave();
    // Off again once the level map is built, since a new screen switches the dispatch on.
    if (exit.dispatchOff) setDispatchEnabled(false);
    bounce(button, exit.buttonScale, exit.bounceSeconds, exit.easing);
    // The options are copied into the callback, since the caller's object may be gone when the
    // delay ends.
    runAfter(exit.delay, [this, options = exit] {
        // A copy of its own: clearing the actions may free this callback.
        const LevelExit going = options;
        // Starts the 100 s afresh and drops any action the node was given during the delay.
        keepBusy(going.busyNode);
        if (going.clearOnGo) {
            stopAllActions();  // the exit's own delay among them
            unscheduleAllCallbacks();
            unscheduleUpdate();
            if (going.voiceId) engine::SimpleAudioEngine::getInstance()->stopEffect(*going.voiceId);
            engine::SimpleAudioEngine::getInstance()->stopAllEffects();
        }
        GoToLevelScreen();
        if (going.dispatchOff) setDispatchEnabled(false);
    });
}

void ActivityLayer::leaveToNextActivity(engine::Node* button, const NextExit& exit)
{
    if (exit.stopActions) {
        stopAllActions();
        unscheduleAllCallbacks();
    }
    if (exit.dispatchOff) setDispatchEnabled(false);
    if (exit.stopEffects) engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(exit.sound);
    beginLeave();
    // Raised at the tap, not when the delay ends: leaving level 4 sets 5 at once, and
    // openRunningLevel() runs after that. Each call adds one, so a leave must come through here
    // only once.
    ++RunningLevel;
    bounce(button, exit.buttonScale, exit.bounceSeconds);
    runAfter(exit.delay, [] { SceneRegistry::openRunningLevel(); });
}

void ActivityLayer::addSettingButtons(const SettingButtonLayout& layout)
{
    engine::Node* parent = layout.parent ? layout.parent : this;
    auto add = [&](const char* file, const engine::Vec2& position, int z) {
        if (layout.designScaled) return createSprite(parent, file, position, z);
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setPosition(position);
        parent->addChild(sprite, z);
        return sprite;
    };
    levelButton = add(kLevelButtonFile, layout.level, layout.levelZ);
    if (layout.hasNext) nextButton = add(kNextButtonFile, layout.next, layout.nextZ);
    backButton = add(kBackButtonFile, layout.back, layout.backZ);
}

// With a DesignScaleX() of 1 and an I5_Width of 40, x = 60 gives 20. I5_Width is taken off after
// the scaling, so it is not scaled itself.
engine::Vec2 ActivityLayer::levelButtonPoint(float x, float y)
{
    return {x * DesignScaleX() - static_cast<float>(I5_Width), y * DesignScaleY()};
}

void ActivityLayer::setSettingButtonsVisible(bool visible)
{
    for (engine::Sprite* button : {levelButton, nextButton, backButton})
        if (button) button->setVisible(visible);
}

void ActivityLayer::GoToLevelScreen()
{
    demoClass::Show_Banner();
    demoClass::ShowFullScreenAd();
    engine::Scene* levelMap = SceneRegistry::createScene(kLevelMapClass);
    if (!levelMap) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kLevelMapFade, levelMap));
}

void ActivityLayer::announceScreen(const std::string& screenName)
{
    GoogleAnalytics::sendScreen(screenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();
}

// Undoes the layer's own scale too: at 0.8 across, a touch 80 units right of the layer's origin
// becomes x = 100, in the space where its children are placed.
engine::Vec2 ActivityLayer::layerPoint(const engine::Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

engine::Vec2 ActivityLayer::storeTouchPoint(const engine::Touch* touch)
{
    touchPoint = layerPoint(touch);
    return touchPoint;
}

void ActivityLayer::applyWideLayout() { setScaleX(isIphone5 ? kWideScaleX : 1.0f); }

engine::Sprite* ActivityLayer::addUnscaledSprite(engine::Node* parent, const std::string& file,
                                                 const engine::Vec2& pos)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(pos);
    parent->addChild(sprite);
    return sprite;
}

// The point must be in the space of the node's parent, which for direct children of this layer is
// what layerPoint() returns. Null is never hit. Visibility is not checked, so a hidden button can
// still match.
bool ActivityLayer::contains(const engine::Node* node, const engine::Vec2& point)
{
    return node && node->getBoundingBox().containsPoint(point);
}

// The result is in the node's own space, before its scale: a size of 200 by 80 gives (100, 40).
// The node must not be null.
engine::Vec2 ActivityLayer::contentCentre(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return {size.width / 2.0f, size.height / 2.0f};
}

void ActivityLayer::playSound(const std::string& file) { playSFX(file); }
