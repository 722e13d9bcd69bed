/*
 * Creates the three shared buttons on a given layer and returns plain pointers to them.
 */
#include "game/ceremony/CeremonyButtons.hpp"

#include "engine/scene/Sprite.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"

namespace {

constexpr float kLevelY = 705.0f;

}  // namespace

CeremonyButtons CeremonyButtons::add(engine::Node* layer, float levelX, int levelZ, int parkedZ)
{
    CeremonyButtons buttons;
    // I5_Width is subtracted after scaling: levelX 60, scale 1.5 and I5_Width 20 give x = 70.
    buttons.level = createSprite(
        layer, "SettingLevel.png",
        {levelX * DesignScaleX() - static_cast<float>(I5_Width), kLevelY * DesignScaleY()}, levelZ);
    buttons.next = createSprite(layer, "SettingNext.png", OffscreenPosition, parkedZ);
    buttons.back = createSprite(layer, "LS_back.png", OffscreenPosition, parkedZ);
    return buttons;
}
