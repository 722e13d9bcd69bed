#pragma once
// The bath and spa activity: the bride sits in a tub; the player fills it, lathers her hair with
// one of three shampoos, soaps her body, rinses hair and body with the hand shower, wipes the
// drops off with the towel and puts petals and bubbles into the tub. Only the fill is ordered:
// until then the panel is dimmed, and during the 3-s fill input is off. The activity is complete
// when the seven step flags are set; the Level button is the only way out.
//
// State lives in plain members and in node opacity: the hair and body foams' opacity is the
// lathering and rinsing progress, the shampoo drop's opacity (child tag 5698) how far it has been
// rubbed in, and 255 / 150 marks a panel item or the towel usable / dimmed. The current pour,
// shower or rub sound is the global TagSFX, stopped before the next one starts.
//
// The keyboard listener comes on 1 s after init (EnabledKeyBack) and the back key does nothing.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class BathView : public ActivityLayer {
  public:
    // The child tag of the shampoo drop that each pour replaces.
    static constexpr int kShampooDropTag = 5698;
    // selectedTool values besides the panel index 0-2.
    static constexpr int kShowerTool = 100;
    static constexpr int kTowelTool = 101;

    // A new scene holding one new, initialised bath layer.
    static engine::Scene* createScene();

    ~BathView() override;
    void update(float dt) override;
    bool init() override;

    // Touches, through a one-by-one listener; a cancel ends the touch.
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // The hint hand slides from `from` to `to` (layer points) for ever.
    void ShowHint(const engine::Vec2& from, const engine::Vec2& to);
    void HideHint();
    // The eyes shut for 0.3 s every 4.3 s; stopping the blink leaves them shut.
    void StartEyeBlink();
    void StopEyeBlink();
    void ShowProgress();
    void HideProgress();
    void EnabledPanel();
    void DisabledPanel();
    // The towel becomes usable once any water drop shows.
    void isTowelEnabled();
    // Ends of timed steps.
    void onTubFilled();
    void onShampooPoured();
    void onShowerReturned();

    // --- State (all zero or false when the scene is built) ---
    int bathStage = 0;     // 0 tub empty, 1 filled or bottle in hand, 2 poured, 3 lathered, 4 soap, 5 soaped
    int selectedTool = 0;  // 0-2 the panel index of the bottle or soap, kShowerTool, kTowelTool
    bool isDragging = false;
    bool shampooDone = false;
    bool soapDone = false;
    bool hairRinsed = false;
    bool bodyRinsed = false;
    bool towelDone = false;
    bool petalsAdded = false;
    bool tubBubblesAdded = false;
    bool levelCompleted = false;
    std::vector<engine::Vec2> kBathWaterDropPositions;

    // --- Nodes ---
    engine::Sprite* background = nullptr;  // also the timer node of the rub-sound loop
    engine::Sprite* tubTap = nullptr;
    engine::Sprite* tapWater = nullptr;
    engine::Sprite* tubWater = nullptr;
    engine::Sprite* topWater = nullptr;
    engine::ProgressTimer* tubWaterFill = nullptr;
    engine::ProgressTimer* topWaterFill = nullptr;
    engine::Sprite* tubBubbles = nullptr;
    engine::Sprite* tubPetals = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* shower = nullptr;
    engine::ParticleSystem* showerSpray = nullptr;
    engine::Layer* panelLayer = nullptr;
    std::array<engine::Sprite*, 3> shampooBottles{};
    std::array<engine::Sprite*, 3> soapBars{};
    std::array<engine::Sprite*, 3> petalItems{};
    std::array<engine::Sprite*, 3> bubbleItems{};
    engine::Layer* characterLayer = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* hairFoam = nullptr;
    std::array<engine::Sprite*, 3> bodyFoams{};
    std::array<engine::Sprite*, 16> waterDrops{};
    engine::Sprite* toolSprite = nullptr;
    engine::Sprite* indicationHand = nullptr;
    engine::Sprite* progressFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;

  private:
    // Scene build.
    void buildTub();
    void buildTools();
    void buildPanel();
    void buildCharacter();
    void buildWaterDrops();
    void buildOverlays();

    // Touch began, rule by rule.
    void fillTub();
    void exitToLevelMap();
    bool pickUpFromPanel();
    bool choosePetalOrBubble();
    void pickUpShowerOrTowel();
    // Touch ended.
    void showCompletionOnce();
    void showHintForStage();
    void putToolDown();

    // Drag mechanics, one per tool in hand.
    void dragBottle();
    void dragRubHand();
    void dragSoap();
    void dragShower();
    void dragTowel();
    void pourShampoo();
    void finishRinse(bool hair);
    void sendShowerHome(float seconds);

    // Repeats a rub sound at most once per `length` while a tool rubs; stopRubSound() ends it.
    void rubSoundLoop(const std::string& file, float length);
    void stopRubSound();
    void playBathSound(const std::string& file, bool loop);
    static void stopBathSound();

    engine::Vec2 toPanelSpace(const engine::Vec2& layerPoint) const;
    engine::Sprite* shampooDrop() const;
    bool anyWaterDropVisible() const;
};
