/*
 * Sets up a layer with one Level button on top of the activity layer's own setup, and turns a
 * touch on that button into the exit to the level map.
 */
#include "game/toolkit/StandInLayer.hpp"

#include "engine/scene/Sprite.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"

namespace {

constexpr const char* kLevelButtonFile = "SettingLevel.png";
constexpr float kLevelButtonX = 60.0f;  // less I5_Width
constexpr float kLevelButtonY = 705.0f;
constexpr int kLevelButtonZ = 10;
constexpr float kKeyBackDelay = 1.0f;

}  // namespace

bool StandInLayer::init()
{
    if (!ActivityLayer::init()) return false;
    // I5_Width is subtracted after scaling, so it is not itself scaled: with a scale of 2 the x is
    // 120 less I5_Width.
    levelButton =
        createSprite(this, kLevelButtonFile, kLevelButtonX * DesignScaleX() - static_cast<float>(I5_Width),
                     kLevelButtonY * DesignScaleY(), kLevelButtonZ);
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    applyWideLayout();
    return true;
}

bool StandInLayer::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    // The leaving check comes first, so once the exit is under way a second tap neither stores its
    // point nor leaves again.
    if (isLeaving() || !contains(levelButton, storeTouchPoint(touch))) return false;
    leaveToLevelMap(levelButton);
    return false;
}
