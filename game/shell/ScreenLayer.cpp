/*
 * Fixes the touch kind and the back-key delay for the menu screens, adds the promotion layer and
 * passes web links to the platform's application object.
 */
#include "game/shell/ScreenLayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/MoreAppBTNCommon.hpp"

namespace {

constexpr float kKeyBackDelay = 1.0f;
constexpr int kPromotionZOrder = 100;
const engine::Vec2 kPromotionImagePosition{60.0f, 80.0f};

}  // namespace

void ScreenLayer::addInputListeners()
{
    // The base class is named because this class's method of the same name hides the two-argument
    // one.
    ActivityLayer::addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
}

void ScreenLayer::addPromotionButton()
{
    auto* promotion = engine::createAutoreleased<MoreAppBTNCommon>();
    if (!promotion) return;
    addChild(promotion, kPromotionZOrder);
    promotion->moreAppSprite->setPosition(kPromotionImagePosition);
}

void ScreenLayer::openLink(const std::string& url)
{
    if (engine::Application* app = engine::Application::getInstance()) {
        app->openURL(url);
        return;
    }
    engine::logf(engine::LogLevel::Warning, "screens", "no application object to open %s", url.c_str());
}
