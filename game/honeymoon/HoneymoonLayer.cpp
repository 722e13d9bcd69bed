/*
 * Builds the corner buttons for a honeymoon scene and carries out its exits. A scene calls
 * addSettingButtons while it is built, then hands its touches to tapSettingButton, which lets the
 * scene cancel its own work through beforeLeaving before Level or Next acts. Next and leaveToScene
 * both switch input off first and change the scene from a delayed callback.
 */
#include "game/honeymoon/HoneymoonLayer.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/shell/Navigation.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"

namespace {

constexpr const char* kLevelButtonFile = "SettingLevel.png";
constexpr const char* kNextButtonFile = "SettingNext.png";
constexpr const char* kBackButtonFile = "LS_back.png";
constexpr float kEdgeX = 60.0f;
constexpr float kButtonY = 705.0f;
constexpr const char* kExitSound = "Other button.mp3";
constexpr float kBounceScale = 0.9f;
constexpr float kBounceSeconds = 0.2f;
constexpr float kNextWait = 0.2f;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

void HoneymoonLayer::addSettingButtons(int levelZ, int otherZ, float nextY)
{
    const float width = engine::Director::getInstance()->getWinSize().width;
    levelButton = createSprite(
        this, kLevelButtonFile,
        {kEdgeX * DesignScaleX() - static_cast<float>(I5_Width), kButtonY * DesignScaleY()}, levelZ);
    nextButton =
        createSprite(this, kNextButtonFile,
                     {width - kEdgeX + static_cast<float>(I5_Width), nextY * DesignScaleY()}, otherZ);
    backButton = createSprite(this, kBackButtonFile, OffscreenPosition, otherZ);
}

bool HoneymoonLayer::tapSettingButton(const engine::Vec2& point)
{
    if (contains(levelButton, point)) {
        // Runs before the exit starts, so an override that stops actions cannot stop the exit's
        // own.
        beforeLeaving();
        leaveToLevelMap(levelButton,
                        {.stopActions = false, .stopEffects = true, .buttonScale = kBounceScale});
        return true;
    }
    if (contains(nextButton, point)) {
        beforeLeaving();
        goToNextActivity();
        return true;
    }
    return contains(backButton, point);  // parked: never hit
}

void HoneymoonLayer::goToNextActivity()
{
    // Stopped before the exit sound is played, or that sound would be cut off too.
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSound(kExitSound);
    beginLeave();
    ++RunningLevel;
    // The button itself carries the exit, so addSettingButtons must have run.
    nextButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kBounceSeconds, kBounceScale), engine::ScaleTo::create(kBounceSeconds, 1.0f),
        engine::DelayTime::create(kNextWait), engine::CallFunc::create([] { Navigation(); })));
}

void HoneymoonLayer::leaveToScene(engine::Scene* (*openScene)(), float delay, bool raiseLevel)
{
    beginLeave();
    // The callback copies its arguments because it runs after this call has returned.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([openScene, raiseLevel] {
            // Raised before openScene runs, so the new scene is built with the new level.
            if (raiseLevel) ++RunningLevel;
            engine::Director::getInstance()->replaceScene(
                engine::TransitionRoundFade::create(kRoundFadeSeconds, openScene()));
        })));
}

void HoneymoonLayer::setSettingButtonsVisible(bool visible)
{
    // Buttons not created yet are null and are skipped.
    for (engine::Sprite* button : {levelButton, nextButton, backButton})
        if (button) button->setVisible(visible);
}
