#pragma once
// The slush maker: a character behind a counter asks for a healthy juice. The player picks a
// fruit from a panel that slides in from the right, switches the blender on and off, drags the
// glass under the tap, pulls the pour handle down to its 36-degree stop until the glass is full,
// puts the glass back, picks a straw from the same panel and drags the glass to the mouth. The
// character drinks, the phase-complete burst plays and Next pulses.
//
// Opacity is state: the ON and OFF buttons and the pour handle are usable at 254 (armed) and not
// at 255; the glass is usable at 255 and waits at 254; the Done button is usable at 255 while it
// is shown at scale 1, and is disarmed (254) at its tap so a second tap during the panel's slide
// cannot send the panel out again. The panel's tag is the chosen item (1-based), the down
// arrow's tag the page. The background's running action is the 1-s lock after every pick.
//
// Engine thread only. The scene owns every node; the members only point into its tree.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/PagedPanel.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Event;
class Layer;
class ParticleSystem;
class ProgressTimer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
class HintAnimation;
class ParticleSetup;

class SlushMaker : public ActivityLayer {
  public:
    static constexpr int kFruitCount = 6;
    static constexpr int kSlotCount = 10;
    static constexpr int kSurfacePointCount = 100;
    // Where the glass goes next.
    enum Step { kToTap = 1, kToHome = 2, kToMouth = 3 };
    // What a drag carries.
    enum DragMode { kDragNothing = 0, kDragHandle = 10, kDragGlass = 20 };

    static engine::Scene* createScene();
    SlushMaker();
    bool init() override;

    void Start_Vocal(float dt);
    void ChrctrRndmAnimation(float dt);
    void JuiceFill(float dt);
    void PlayIdleVocal();

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // The scene's nodes, read-only: the scene alone moves and changes them.
    struct Nodes {
        const engine::SkeletonAnimation* character;
        const HintAnimation* hintLayer;
        const engine::Layer* topLayer;
        const engine::Layer* blenderLayer;
        const engine::Sprite* onButton;
        const engine::Sprite* offButton;
        const engine::Sprite* jarFruit;
        const engine::Sprite* pourHandle;
        const engine::ParticleSystem* pourParticles;
        const engine::Sprite* panel;
        const engine::Sprite* downArrow;
        const engine::Sprite* upArrow;
        const engine::Sprite* doneButton;
        std::array<const engine::Sprite*, kSlotCount> slots;
        const engine::Sprite* glass;
        const engine::Sprite* shadow;
        const engine::Sprite* juiceSurface;
        const engine::Sprite* straw;
        const engine::ProgressTimer* juiceFill;
    };
    Nodes nodes() const;

    unsigned int IdleVoiceId = 0;
    engine::Vec2 GlassHomePoint;
    engine::Vec2 GlassTapPoint;
    engine::Vec2 PourStartPoint;
    unsigned int PourSoundId = 0;
    std::array<engine::Color3B, kFruitCount> JuiceColours{};
    int SlushDragMode = kDragNothing;
    int SlushStep = kToTap;
    std::uint8_t isFruitPanel = 1;
    std::vector<engine::Vec2> JuiceSurfacePoints;

  private:
    void buildPanel();
    void buildGlass();
    void buildBlender();
    void startIdleReminder();
    void leaveByNext();
    bool tapHandle();
    bool tapOn();
    bool tapOff();
    bool tapGlass();
    bool tapPageArrow(engine::Sprite* arrow, int pageStep, const engine::Vec2& panelPoint);
    bool tapDone(const engine::Vec2& panelPoint);
    void pickSlot(const engine::Vec2& panelPoint);
    void BlenderDone();
    void StrawPanel();
    void ServeReady();
    void Completion();
    void moveGlass();
    void moveHandle();
    void toolBurst(const engine::Vec2& at);
    void restartCharacterIdles(float delay);

    engine::SkeletonAnimation* character = nullptr;
    HintAnimation* hintLayer = nullptr;
    ParticleSetup* particleLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* counter = nullptr;
    engine::Vec2 blenderTouchPoint;
    engine::ParticleSystem* pourParticles = nullptr;
    engine::Sprite* doneButton = nullptr;
    engine::Layer* backLayer = nullptr;
    engine::Layer* topLayer = nullptr;
    engine::Layer* blenderLayer = nullptr;
    engine::Sprite* blender = nullptr;
    engine::Sprite* onButton = nullptr;
    engine::Sprite* blenderAnimation = nullptr;
    engine::Sprite* jarFruit = nullptr;
    engine::Sprite* pourHandle = nullptr;
    engine::Sprite* tap = nullptr;
    engine::Sprite* offButton = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* downArrow = nullptr;
    engine::Sprite* upArrow = nullptr;
    std::array<engine::Sprite*, kSlotCount> slots{};
    std::array<engine::Sprite*, kSlotCount> icons{};
    engine::Sprite* glass = nullptr;
    engine::Sprite* glassFront = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* juiceSurface = nullptr;
    engine::Sprite* straw = nullptr;
    engine::ProgressTimer* juiceFill = nullptr;

    // The slots of the panel's items (six fruits, then ten straws) in pages of four, turned by
    // downArrow and upArrow.
    PagedPanel slotPages;
    // Whether the handle's current grab has started the pour.
    bool pourStarted = false;
};
