#pragma once
// The spray mixing pop-up of the makeup chair: eight bottles of coloured liquid stand on a
// shelf; the player drags bottles into a bowl, where the first three pours add up to the mix
// (each channel summed modulo 256); after the third pour a ladle comes in, and dragging it to
// the bowl finishes the mix, which is ladled into the spray bottle. The pop-up then closes by
// itself and hands the mix to the chair (Phase8::sprayChange), which takes it only when the
// mix was finished (isSparyDone). The close button closes it at any time before that.
//
// The chair adds it as its own child (tag OpenPopupTag) and calls SprayViewZoomOutAtPoint.
// With any other parent the pop-up works alone and reports nothing.
//
// Touch locks: sprayTouchHold[0] keeps touch-began off the bottles and the ladle while one
// is in hand or being poured; sprayTouchHold[1] keeps touch-ended from returning a bottle
// while a pour or a return runs. setIsTouch clears both.
//
// Engine thread only. The touch listener is the layer's and does not swallow, so the chair
// hears the same touches and ignores them by the tag.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include <array>
#include <string>

namespace engine {
class Event;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

class HintAnimation;
class ParticleSetup;

// The shared globals isSparyDone (set when the ladle reaches the bowl, cleared by the chair)
// and BottleNo (the bottle last poured) are declared in game/toolkit/Globals.hpp.
// The open pop-up's particle layer, used for the final burst; null before the first pop-up.
extern ParticleSetup* SprayPar;

class Spray_Popup : public engine::Layer {
  public:
    static constexpr int kBottleCount = 8;
    // pouringIndex while the ladle, not a bottle, is being returned.
    static constexpr int kLadleReturning = 10000;

    // A new pop-up, initialised and autoreleased; null when init fails.
    static Spray_Popup* create();
    ~Spray_Popup() override;
    bool init() override;

    // The opening: from p + (-384, -512) at scale 0 to (0, 0) at scale 1 over 0.6 s.
    void SprayViewZoomOutAtPoint(const engine::Vec2& p);
    // The closing: reports to the chair, shrinks back and removes itself.
    void ViewZoomInAtPoint();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Timed steps.
    void LiquidePar();
    void ChangeWaterColor();
    void touchEndAction();
    void LadleEnter();
    void BottleCompleteAction();
    void HideLiquide();
    void BottlePar();
    void PopupDone();
    void PlayHint();
    void Touch_Enable();
    void setIsTouch();
    void Tap_Sound();
    void PlayVocal(const std::string& file);
    void PlaySfx(const std::string& file);

    // --- State ---
    engine::Color3B SprayMixColor{0, 0, 0};
    engine::Color3B pourColor{0, 0, 0};
    int pourCount = 0;
    int heldBottle = 0;  // 0 none, else 1-8
    int pouringIndex = 0;
    bool ladleHeld = false;
    bool ladleUsed = false;
    std::array<bool, 2> sprayTouchHold{};
    engine::Vec2 closedPosition;

    // --- Nodes (owned by the pop-up's tree) ---
    HintAnimation* sprayHint = nullptr;
    engine::Sprite* ladleHintHand = nullptr;
    engine::Sprite* sprayPopupBackground = nullptr;
    engine::Sprite* sprayCloseButton = nullptr;
    std::array<engine::Sprite*, kBottleCount> mixBottles{};
    std::array<engine::Sprite*, kBottleCount> mixBottleCaps{};
    std::array<engine::Sprite*, 3> pouredBottleIcons{};
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* bowlLiquid = nullptr;
    engine::Sprite* spareLiquid = nullptr;
    engine::Sprite* sprayBottle = nullptr;
    engine::Sprite* sprayBottleCap = nullptr;
    engine::ProgressTimer* sprayBottleFill = nullptr;
    engine::Sprite* ladle = nullptr;
    engine::Sprite* ladleLiquid = nullptr;

  private:
    void buildNodes();
    void pourBottle(int number);
    void pickBottle(int index, const engine::Vec2& point);
};
