#include "game/shell/ScreenLayer.hpp"

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Application.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/MoreAppBTNCommon.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/shell/Globals.hpp"

namespace {

constexpr float kKeyBackDelay = 1.0f;
constexpr float kWideScaleX = 0.8f;
constexpr int kPromotionZOrder = 100;
const engine::Vec2 kPromotionImagePosition{60.0f, 80.0f};

}  // namespace

bool ScreenLayer::onTouchesBegan(engine::Touch*, engine::Event*) { return true; }

void ScreenLayer::onTouchesMoved(engine::Touch*, engine::Event*) {}

void ScreenLayer::onTouchesEnded(engine::Touch*, engine::Event*) {}

void ScreenLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ScreenLayer::EnabledKeyBack(float)
{
    if (keyboardListener) keyboardListener->setEnabled(true);
}

void ScreenLayer::addInputListeners()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    keyboardListener = engine::EventListenerKeyboard::create();
    keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    keyboardListener->setEnabled(false);
    scheduleOnce(&ScreenLayer::EnabledKeyBack, kKeyBackDelay);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchesBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchesMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchesEnded(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    dispatcher->setEnabled(true);
}

void ScreenLayer::disableInput()
{
    if (touchListener) touchListener->setEnabled(false);
    if (keyboardListener) keyboardListener->setEnabled(false);
}

void ScreenLayer::beginLeave()
{
    leaving_ = true;
    unschedule(&ScreenLayer::EnabledKeyBack);
    disableInput();
}

engine::Vec2 ScreenLayer::storeTouchPoint(const engine::Touch* touch)
{
    touchPoint = convertToNodeSpace(touch->getLocation());
    return touchPoint;
}

void ScreenLayer::applyWideLayout() { setScaleX(isIphone5 ? kWideScaleX : 1.0f); }

void ScreenLayer::addPromotionButton()
{
    auto* promotion = engine::createAutoreleased<MoreAppBTNCommon>();
    if (!promotion) return;
    addChild(promotion, kPromotionZOrder);
    promotion->moreAppSprite->setPosition(kPromotionImagePosition);
}

void ScreenLayer::announceScreen(const std::string& screenName)
{
    GoogleAnalytics::sendScreen(screenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();
}

engine::Sprite* ScreenLayer::addUnscaledSprite(engine::Node* parent, const std::string& file,
                                               const engine::Vec2& pos)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(pos);
    parent->addChild(sprite);
    return sprite;
}

bool ScreenLayer::contains(const engine::Node* node, const engine::Vec2& point)
{
    return node && node->getBoundingBox().containsPoint(point);
}

engine::Vec2 ScreenLayer::contentCentre(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return {size.width / 2.0f, size.height / 2.0f};
}

void ScreenLayer::playSound(const std::string& file)
{
    engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void ScreenLayer::openLink(const std::string& url)
{
    if (engine::Application* app = engine::Application::getInstance()) {
        app->openURL(url);
        return;
    }
    engine::logf(engine::LogLevel::Warning, "screens", "no application object to open %s", url.c_str());
}
