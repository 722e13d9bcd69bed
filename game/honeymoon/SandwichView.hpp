#pragma once
// The sandwich maker inside the picnic: the player drags five ingredients, one by one, from the
// ingredient plate onto the bread slice, then the top slice onto them; the finished sandwiches
// appear, the phase-complete burst plays, the couple starts eating and the picnic hands over to
// the kiss 6.25 s after the sandwich is done.
//
// Opacity is state: an ingredient is free at 255 and placed at 254; the top slice is free at
// 255, held at 254 and placed at 253. The background's running action is the input lock. A
// held piece is let go at the moment it is placed, so further moves of the same drag place
// nothing twice. The layer takes no touch while its host keeps it hidden (scale 0).
//
// The host is the parent of its parent and must be a PicnicView; without one the layer still
// runs, leaving out what it would ask of the host. Engine thread only.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>

namespace engine {
class Event;
class Layer;
class Sprite;
class Touch;
}  // namespace engine
class HintAnimation;
class ParticleSetup;
class PicnicView;

class SandwichView : public ActivityLayer {
  public:
    static constexpr int kIngredientCount = 5;
    static constexpr int kTopSlice = 10;
    enum Step { kIngredients = 1, kTopSliceStep = 2, kFinished = 3 };

    bool init() override;
    void EnterItems();
    void ToolTouchEnd();

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    ParticleSetup* particleLayer = nullptr;
    HintAnimation* hintLayer = nullptr;
    engine::Layer* itemsLayer = nullptr;
    int SandwichHeldPiece = 0;
    unsigned int SandwichVoiceId = 0;
    std::array<bool, kIngredientCount> IngredientVoiceSaid{};
    bool TopSliceVoiceSaid = false;
    engine::Sprite* SandwichBlackout = nullptr;
    engine::Sprite* servingPlate = nullptr;
    std::array<engine::Sprite*, 2> finishedSandwiches{};
    engine::Sprite* SandwichDropTarget = nullptr;
    int PlacedIngredientCount = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* bottomPlate = nullptr;
    engine::Sprite* ingredientPlate = nullptr;
    engine::Sprite* bottomSlice = nullptr;
    engine::Sprite* topSlice = nullptr;
    std::array<engine::Vec2, kIngredientCount> IngredientHomePoints{};
    std::array<engine::Sprite*, kIngredientCount> ingredients{};
    int SandwichStep = kIngredients;

  private:
    PicnicView* host() const;
    void setHostButtonsVisible(bool visible) const;
    void playVoice(const char* file);
    bool pickIngredient(std::size_t index, const engine::Vec2& point);
    void pickTopSlice(const engine::Vec2& point);
    void placeIngredient(std::size_t index);
    void placeTopSlice();
    bool locked() const;
    engine::Vec2 itemsPoint(const engine::Touch* touch);
};
