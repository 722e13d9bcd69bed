/*
 * Shows the honeymoon menu and turns one tap into one scene change. init() builds the sprites and
 * listeners; onTouchesBegan() tests the back button first and then the thumbnails, and the tap
 * methods start the leave, wait half a second and open the next scene. A thumbnail passes its
 * choice on through the global RunningLevel, which Navigation() reads when the wait is over.
 */
#include "game/shell/SubLevelScreen.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/shell/LevelScreen.hpp"
#include "game/shell/Navigation.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::DelayTime;
using engine::Sequence;

namespace {

// The thumbnails, in the order they are made and tested: image, design position, running level.
struct HoneymoonThumbnail {
    const char* file;
    engine::Vec2 position;
    int runningLevel;
};

// The index ties the table to thumbnails[]: the sprite made from entry i opens the level of entry
// i, so a reordering here needs no other change. Navigation() looks a level up at level - 1, so 15
// reads index 14.
const HoneymoonThumbnail kThumbnails[SubLevelScreen::kThumbnailCount] = {
    {"HoneyMoon_Level_2.png", {180.0f, 536.0f}, 15},  // the beach hub
    {"HoneyMoon_Level_3.png", {512.0f, 536.0f}, 16},  // swimming
    {"HoneyMoon_Level_4.png", {844.0f, 536.0f}, 17},  // the slush maker
    {"HoneyMoon_Level_5.png", {180.0f, 265.0f}, 18},  // the picnic
    {"HoneyMoon_Level_6.png", {512.0f, 265.0f}, 19},  // the kiss
};

constexpr float kFirstSecond = 1.0f;
constexpr float kLeaveDelay = 0.5f;
constexpr float kAdFadeSeconds = 0.1f;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

engine::Scene* SubLevelScreen::createScene() { return sceneWithLayer<SubLevelScreen>(); }

bool SubLevelScreen::init()
{
    if (!ScreenLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    announceScreen("TalvorinPart2 : SubLevelScreen");
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic("honey moon common music.mp3", true);
    runAction(Sequence::create(DelayTime::create(kFirstSecond), engine::CallFunc::create([this] {
                                   // A tap at 0.7 s changes the scene at 1.2 s, so this callback
                                   // can still run during a leave; the check keeps the promotion
                                   // button hidden then.
                                   if (!isLeaving()) demoClass::VyxPromotion_ShowMoreButton();
                               })));

    background = createSprite(this, "lvlScreenbg.png", win.width / 2.0f, win.height / 2.0f);
    backButton = createSprite(this, "LS_back.png", 60.0f - static_cast<float>(I5_Width), 705.0f);
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        const engine::Vec2& design = kThumbnails[i].position;
        thumbnails[i] =
            createSprite(this, kThumbnails[i].file, design.x * DesignScaleX(), design.y * DesignScaleY());
    }

    addInputListeners();
    applyWideLayout();
    return true;
}

bool SubLevelScreen::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = storeTouchPoint(touch);
    if (contains(backButton, point)) {
        tapBack();
        return true;
    }
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        // A busy thumbnail is skipped, not treated as a hit, so the search goes on to the others.
        if (!contains(thumbnails[i], point) || thumbnails[i]->getNumberOfRunningActions() > 0) continue;
        tapThumbnail(i);
        return false;
    }
    return true;
}

void SubLevelScreen::tapBack()
{
    // Comes before the button sound, which it would otherwise cut off.
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound("Other button.mp3");
    TapEffect(backButton);
    beginLeave();
    demoClass::VyxPromotion_HideMoreButton();
    runAction(Sequence::create(DelayTime::create(kLeaveDelay),
                               engine::CallFunc::create([this] { GoToLevelScreen(); })));
}

void SubLevelScreen::GoToLevelScreen()
{
    demoClass::Show_Banner();
    demoClass::ShowFullScreenAd();
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kAdFadeSeconds, LevelScreen::createScene()));
}

void SubLevelScreen::tapThumbnail(std::size_t index)
{
    engine::Sprite* thumbnail = thumbnails[index];
    TapEffect(thumbnail);
    // Set before the wait; beginLeave() then blocks further taps, so no second thumbnail can
    // replace the choice before Navigation() runs.
    RunningLevel = kThumbnails[index].runningLevel;
    addParticle(thumbnail, contentCentre(thumbnail));
    beginLeave();
    demoClass::VyxPromotion_HideMoreButton();
    runAction(
        Sequence::create(DelayTime::create(kLeaveDelay), engine::CallFunc::create([] { Navigation(); })));
}

void SubLevelScreen::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*)
{
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // There is no wait here, unlike after a tap. Input goes off first, so a second key release
    // cannot replace the scene again.
    beginLeave();
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    replaceWithRoundFade(LevelScreen::createScene(), kRoundFadeSeconds);
}
