/*
 * Shows one picture and lets a one-shot timer replace the scene. init() builds the children and
 * starts the timer, and RunMyScene() makes the title screen only when the timer fires, so none of
 * its work delays the picture's set-up.
 */
#include "game/shell/SplashScreen.hpp"

#include "engine/core/Color.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/UserDefault.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

namespace {

constexpr float kSplashSeconds = 0.5f;
constexpr float kLoadingLabelY = 150.0f;

}  // namespace

engine::Scene* SplashScreen::createScene() { return sceneWithLayer<SplashScreen>(); }

bool SplashScreen::init()
{
    if (!Layer::init()) return false;
    demoClass::VyxPromotion_HideMoreButton();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    splash = engine::Sprite::create("Splash.png");
    splash->setPosition(win.width / 2.0f, win.height / 2.0f);
    // Each axis has its own factor, so the picture's proportions change where the two factors
    // differ.
    splash->setScale(DesignScaleX(), DesignScaleY());
    addChild(splash);

    // Made fully transparent, so it is never seen.
    engine::Label* loading =
        engine::Label::createWithSystemFont("Loading...", "Arial Rounded MT Bold", 50.0f);
    loading->setTextColor(engine::Color4B::BLACK);
    loading->setPosition(win.width / 2.0f, kLoadingLabelY);
    loading->setOpacity(0);
    addChild(loading);

    // One shot is enough, since the callback replaces this layer's whole scene.
    scheduleOnce(&SplashScreen::RunMyScene, kSplashSeconds);
    return true;
}

void SplashScreen::RunMyScene(float)
{
    // The elapsed time that the scheduler passes is left unnamed because the change of scene does
    // not depend on it.
    engine::Director::getInstance()->replaceScene(MainScreen::createScene());
}

void SplashScreen::CheckOBB(float)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey("isObbLoaded")) return;
    store->setBoolForKey("isObbLoaded", false);
    store->flush();
    unschedule(&SplashScreen::CheckOBB);
    scheduleOnce(&SplashScreen::RunMyScene, kSplashSeconds);
}
