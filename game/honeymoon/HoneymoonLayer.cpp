/*
 * Places the Level, Next and parked Back buttons and carries out the ways out of a honeymoon
 * scene. A tap on Level or Next first lets the derived scene cancel its own work through
 * beforeLeaving(), and then the activity base performs the exit. leaveToScene() is the exit for a
 * scene's own choice: it leaves the change itself to an action on the layer.
 */
#include "game/honeymoon/HoneymoonLayer.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/replaceWithRoundFade.hpp"

namespace {

constexpr float kEdgeX = 60.0f;
constexpr float kBounceScale = 0.9f;
constexpr float kRoundFadeSeconds = 1.0f;

}  // namespace

void HoneymoonLayer::addSettingButtons(int levelZ, int otherZ, float nextY)
{
    const float width = engine::Director::getInstance()->getWinSize().width;
    ActivityLayer::addSettingButtons({
        .level = levelButtonPoint(kEdgeX),
        .levelZ = levelZ,
        .next = {width - kEdgeX + static_cast<float>(I5_Width), nextY * DesignScaleY()},
        .nextZ = otherZ,
        .backZ = otherZ,
    });
}

bool HoneymoonLayer::tapSettingButton(const engine::Vec2& point)
{
    if (contains(levelButton, point)) {
        beforeLeaving();
        leaveToLevelMap(levelButton,
                        {.stopActions = false, .stopEffects = true, .buttonScale = kBounceScale});
        return true;
    }
    if (contains(nextButton, point)) {
        beforeLeaving();
        leaveToNextActivity(nextButton, {.buttonScale = kBounceScale});
        return true;
    }
    return contains(backButton, point);  // parked: never hit
}

void HoneymoonLayer::leaveToScene(engine::Scene* (*openScene)(), float delay, bool raiseLevel)
{
    // Input goes off before the wait starts, so a second tap cannot queue another change of scene.
    beginLeave();
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([openScene, raiseLevel] {
                                           // Raised before openScene() runs, so a scene that reads
                                           // RunningLevel while it is built sees the new value.
                                           if (raiseLevel) ++RunningLevel;
                                           replaceWithRoundFade(openScene(), kRoundFadeSeconds);
                                       })));
}
