#pragma once
// The makeup face: the bride's face is a stack of images, and each of the seven makeup
// categories (blusher, eye lenses, liner, eye lashes, eye shadow, hair style, lipstick) owns one
// of them, which an item of the category replaces. A panel dress-up scene: the category and item
// panels, page turns, completion and Level exit are the frame's. The choices live in Counter_R
// at the categories' MakeupCategorySlot indices (-1: none), so a later visit shows the same face
// until the title screen resets them. Blusher and eye shadow have a "none" item 0 that hides
// their image; in the other categories tapping the chosen item again takes it back.
//
// Praise: on a choice, when the layer runs no action and one draw in three, a praise line, the
// layer then busy for 2 s; the first switch to a category holds praise off for 3 s and plays
// the category's instruction voice. While a claimed finger moves, the eye lenses look toward it.
//
// Engine thread only.

#include "engine/core/Geometry.hpp"

#include "game/makeup/PanelDressupScene.hpp"

#include <array>
#include <string>

namespace engine {
class Event;
class Layer;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class MakeupView : public PanelDressupScene {
  public:
    // The Counter_R index, and so the faceSprites index, of each category.
    static constexpr std::array<int, 7> MakeupCategorySlot = {7, 5, 2, 6, 8, 9, 3};
    static constexpr float EyeFollowFactor = 0.0075f;
    static constexpr int kLensSprite = 5;

    // A new scene holding one new, initialised makeup-face layer.
    static engine::Scene* createScene();
    MakeupView();

    using PanelDressupScene::onTouchesMoved;
    // Claimed touches: the eye lenses follow the finger.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;

    void createCharacter();
    void createRightPanel();

    engine::Layer* faceLayer = nullptr;
    std::array<engine::Sprite*, 10> faceSprites{};
    engine::Vec2 lensRestPosition;

  protected:
    void buildScene() override;
    std::string itemFile(int category, int k) const override;
    int storedItem(int category) const override;
    bool itemTap(int k) override;
    void onTouchLifted(engine::Touch* touch) override;

  private:
    // The face sprite of `category` shows item `k` (visible), or its first image for -1.
    void showChoice(int category, int k);
};
