/*
 * Routes engine input to virtual handlers and takes a layer through its one-way exit.
 * addInputListeners() registers one keyboard and one touch listener, whose callbacks call the
 * handlers, so subclass overrides are reached. beginLeave() sets the leaving flag and turns both
 * listeners off without stopping actions, which lets the exit wait as an action of the layer
 * itself. GoToLevelScreen() then finds the level map by name in the scene registry and fades to
 * it.
 */
#include "game/toolkit/ActivityLayer.hpp"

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
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/SoundHelpers.hpp"

namespace {

constexpr float kWideScaleX = 0.8f;
constexpr float kLevelMapFade = 0.1f;
// The level map's key in SceneRegistry, matched at run time, so a change of the registered name
// must be made here too.
constexpr const char* kLevelMapClass = "LevelScreen";

}  // namespace

bool ActivityLayer::onTouchesBegan(engine::Touch*, engine::Event*) { return true; }
void ActivityLayer::onTouchesMoved(engine::Touch*, engine::Event*) {}
void ActivityLayer::onTouchesEnded(engine::Touch*, engine::Event*) {}
void ActivityLayer::onTouchesCancelled(engine::Touch* touch, engine::Event* event)
{
    // A virtual call, so a subclass that overrides only the ended handler also gets its cancelled
    // touches.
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
    // The pointer is null until addInputListeners() has run; before that, the four switches here
    // do nothing.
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

void ActivityLayer::addInputListeners(TouchKind kind, float keyBackDelay)
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    keyboardListener = engine::EventListenerKeyboard::create();
    // The callback holds a plain `this`, so the listener must not outlive the layer; registering
    // it with the layer as its node ties the two together.
    keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    keyboardListener->setEnabled(false);
    scheduleOnce(&ActivityLayer::EnabledKeyBack, keyBackDelay);

    if (kind == TouchKind::OneByOne) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The handler's result goes back to the dispatcher: true claims the finger for the later
        // moved and ended calls.
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchesCancelled(t, e); };
        touchListener = listener;
    } else {
        using Touches = std::vector<engine::Touch*>;
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        // The same method names as in the other branch; the vector argument selects the
        // all-at-once overloads.
        listener->onTouchesBegan = [this](const Touches& t, engine::Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const Touches& t, engine::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const Touches& t, engine::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const Touches& t, engine::Event* e) {
            onTouchesCancelled(t, e);
        };
        touchListener = listener;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    // This switch covers every listener, not just the layer's two. An exit with dispatchOff may
    // have left it off, and the new layer would then hear nothing.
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
    // Without this, a leave at 0.4 s with a delay of 1 s would have the back key switched on again
    // at 1 s.
    unschedule(&ActivityLayer::EnabledKeyBack);
    disableInput();
}

void ActivityLayer::leaveToLevelMap(engine::Node* button, const LevelExit& exit)
{
    // Has to come before the exit's own wait is started below, which is also an action of this
    // layer and would be stopped with the rest.
    if (exit.stopActions) stopAllActions();
    if (exit.stopEffects) engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(exit.sound);
    beginLeave();
    // Off again once the level map is built, since a new screen switches the dispatch on.
    const bool dispatchOff = exit.dispatchOff;
    // The flag is copied because `exit` is a reference, and the overload without options passes a
    // temporary that is gone before the delay ends.
    auto setDispatch = [dispatchOff] {
        if (dispatchOff) engine::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    };
    setDispatch();
    // Without a button only the bounce is left out. With the default options it takes 0.2 + 0.2 =
    // 0.4 s and so ends within the 0.5 s wait.
    if (button) {
        button->runAction(
            engine::Sequence::create(engine::ScaleTo::create(exit.bounceSeconds, exit.buttonScale),
                                     engine::ScaleTo::create(exit.bounceSeconds, 1.0f)));
    }
    auto go = [this, setDispatch] {
        GoToLevelScreen();
        setDispatch();
    };
    if (exit.delay <= 0.0f) {
        go();
        return;
    }
    // The layer runs this wait, so stopping its actions now would cancel the exit while input
    // stays off.
    runAction(engine::Sequence::create(engine::DelayTime::create(exit.delay), engine::CallFunc::create(go)));
}

void ActivityLayer::GoToLevelScreen()
{
    demoClass::Show_Banner();
    demoClass::ShowFullScreenAd();
    engine::Scene* levelMap = SceneRegistry::createScene(kLevelMapClass);
    // With no scene for the name, the current one stays.
    if (!levelMap) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kLevelMapFade, levelMap));
}

void ActivityLayer::announceScreen(const std::string& screenName)
{
    GoogleAnalytics::sendScreen(screenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    // Hidden at the start; a screen that wants the button shows it later, as SubLevelScreen does
    // after 1 s.
    demoClass::VyxPromotion_HideMoreButton();
}

engine::Vec2 ActivityLayer::layerPoint(const engine::Touch* touch) const
{
    // Undoes the layer's own scale: under the wide layout, 80 units across the screen are 80 / 0.8
    // = 100 in the layer.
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

bool ActivityLayer::contains(const engine::Node* node, const engine::Vec2& point)
{
    // A null node counts as a miss. The box is in the parent's coordinates, so a layer point fits
    // only the layer's direct children.
    return node && node->getBoundingBox().containsPoint(point);
}

engine::Vec2 ActivityLayer::contentCentre(const engine::Node* node)
{
    // The unscaled size in the node's own space: 200 by 100 gives (100, 50) at any scale.
    const engine::Size& size = node->getContentSize();
    return {size.width / 2.0f, size.height / 2.0f};
}

void ActivityLayer::playSound(const std::string& file) { playSFX(file); }
