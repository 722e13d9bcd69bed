#pragma once
// The buttons every ceremony scene and the photo shoot build the same way: the Level button at
// the top left, placed outward by I5_Width, and the Next and Back buttons, built and parked at
// OffscreenPosition, so the Level button is the only way out. The layer owns the sprites.

namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct CeremonyButtons {
    engine::Sprite* level = nullptr;
    engine::Sprite* next = nullptr;
    engine::Sprite* back = nullptr;

    // Adds "SettingLevel.png" at (levelX x DesignScaleX - I5_Width, 705 x DesignScaleY) at z
    // `levelZ`, then "SettingNext.png" and "LS_back.png" parked at z `parkedZ`.
    static CeremonyButtons add(engine::Node* layer, float levelX, int levelZ, int parkedZ);
};
