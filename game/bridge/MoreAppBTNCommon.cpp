#include "game/bridge/MoreAppBTNCommon.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/Globals.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <system_error>

namespace {

constexpr const char* kTag = "bridge";
constexpr const char* kEnableTouchKey = "EnableTouch";
constexpr int kSpriteZ = 20;
// update() only makes the sprite visible and never moves it, so it stays out here until outside
// code gives moreAppSprite a place.
const engine::Vec2 kParked{100000.0f, 100000.0f};

}  // namespace

engine::Scene* MoreAppBTNCommon::createScene() { return sceneWithLayer<MoreAppBTNCommon>(); }

// Gives back the reference init() took. The pointer is still null if init() stopped at the base
// class, hence the test.
MoreAppBTNCommon::~MoreAppBTNCommon()
{
    // Ref's release: the listener's own release() forgets a finger.
    if (touchListener) static_cast<engine::Ref*>(touchListener)->release();
}

bool MoreAppBTNCommon::init()
{
    if (!engine::Layer::init()) return false;
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();

    moreAppSprite = engine::Sprite::create();
    moreAppSprite->setPosition(kParked);
    moreAppSprite->setVisible(false);
    addChild(moreAppSprite, kSpriteZ);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->retain();  // kept usable by EnableTouch even after the dispatcher drops it
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);

    engine::logf(engine::LogLevel::Debug, kTag, "MoreAppBTNCommon init");
    scheduleUpdate();
    return true;
}

void MoreAppBTNCommon::update(float)
{
    if (!isMoreAppShowFromService) return;
    // One search per frame: an empty path means the file is not there (yet).
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(MoreAppPath);
    if (path.empty()) return;
    std::error_code error;
    // Taken before decoding: if the file grows during the decode, the next frame sees a different
    // stamp and tries again. The error_code overloads return fixed failure values instead of
    // throwing, so the stamp stays comparable.
    const FileStamp stamp{std::filesystem::file_size(path, error),
                          std::filesystem::last_write_time(path, error)};
    if (undecodable_ && *undecodable_ == stamp) return;

    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) {
        // Not a picture yet (still being written, most likely): try again once the file changes.
        undecodable_ = stamp;
        return;
    }
    moreAppSprite->setTexture(texture);
    moreAppSprite->setVisible(true);
    // Ends the polling, so a later change of MoreAppPath does not replace the image already shown.
    unscheduleUpdate();
}

engine::Vec2 MoreAppBTNCommon::layerPoint(const engine::Touch* touch) const
{
    // Goes from view coordinates to GL coordinates to this layer's own space, the space in which
    // its child's bounding box is measured.
    return convertToNodeSpace(engine::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

bool MoreAppBTNCommon::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    touchPoint = layerPoint(touch);
    // Until the image shows the sprite is an empty box at its place, which an edge-inclusive test
    // would still find under a tap on that exact point: only a shown image takes taps.
    if (moreAppSprite->isVisible() && moreAppSprite->getBoundingBox().containsPoint(touchPoint)) {
        engine::logf(engine::LogLevel::Debug, kTag, "imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(false);
    }
    // Claims the touch even when it missed the image; otherwise the moved and ended handlers would
    // not hear of it.
    return true;
}

void MoreAppBTNCommon::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    touchPoint = layerPoint(touch);
}

void MoreAppBTNCommon::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    touchPoint = layerPoint(touch);
    engine::logf(engine::LogLevel::Debug, kTag, "%f,%f", static_cast<double>(touchPoint.x),
                 static_cast<double>(touchPoint.y));
}

void MoreAppBTNCommon::EnableTouch() { touchListener->setEnabled(true); }

void MoreAppBTNCommon::DisableTouch() { touchListener->setEnabled(false); }

void MoreAppBTNCommon::Touch_Method(float delay)
{
    DisableTouch();
    // A repeated call restarts the wait: with a delay of 2 s, calls at 0 s and 1 s switch touches
    // on again at 3 s, not at 2 s.
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, delay, kEnableTouchKey);
}
