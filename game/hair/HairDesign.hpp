#pragma once
// The hair-design scene: the one engine behind HairDesign1 to HairDesign4, which differ only in
// their HairDesignData (layout, plate items and step table). The scene walks its step table
// from step 1 to the final step: a stroke step shows an arrow that the player traces with the
// comb (start dot, inside the corridor, mid dot, end dot), leaving a brush trail in a render
// texture; an item step brings a rubber band or a pin on the hand plate, which the player drags
// onto its target; the final step celebrates the hairstyle. Each finished stroke (0.9 s after
// its touch ends) and each placed item (at the next frame) leads to the next step.
//
// State: the stroke token armedStep (odd: armed with that token; even t - 1: waiting for the
// finger on the start dot, which arms it as t), midReachedStep (the token with which the brush
// met the mid dot), strokeStarted (the touch began on the start dot), strokeDone and nextStep.
// The scene is busy, and ignores touches and idle nudges, while `background` runs an action.
// Touches restart the idle nudge's 15-s wait until the final step, which ends the nudges.
//
// The dots and the corridor are invisible hit boxes; every box is a sprite's bounding box in
// the scene layer's space, which hairLayer shares. The Level button is the only way out.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include "game/hair/HairDesignData.hpp"
#include "game/toolkit/ActivityLayer.hpp"

#include <cstddef>
#include <vector>

namespace engine {
class Event;
class Layer;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

class HairDesign : public ActivityLayer {
  public:
    // A trail point lies this far from the finger, and a stamp this far from its trail point,
    // so the trail runs 5 units left of and 15 above the finger's path.
    static constexpr engine::Vec2 kTrailOffset{-155.0f, 0.0f};
    static constexpr engine::Vec2 kStampOffset{150.0f, 15.0f};

    explicit HairDesign(const HairDesignData& data);
    ~HairDesign() override;
    bool init() override;

    // Sets up one step of the table (1 to the final step).
    void HairComb(int step);
    void HandPlateEntry();
    void HandPlateExit();
    // A random praise line, or silence for an even draw; either way the last one stops.
    void Appreciation();
    // Parks the corridor, the comb and every arrow guide with its dot.
    void Hide_Intersection();

    // Touches: only the first touch of the list counts.
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // The end of a touch on a scene that is not busy: the stroke's end and the item's return.
    void ToolTouchEnd();
    // Stamps the trail from trailStart to trailEnd, one stamp per unit of length.
    void Draw_Line();
    void ContinueAfterStroke();
    void ContinueAfterItem(int step);

    // Scheduled selectors.
    void idleVocal(float dt);
    void Start_Vocal(float dt);

    // Touch off, and on again `seconds` from now; no flow calls it.
    void HoldTouchOff(float seconds);

    const HairDesignData& data() const { return data_; }
    // The plate point that items come to and go back to, and the hand plate's two stops.
    engine::Vec2 platePoint() const;
    engine::Vec2 plateEntryPoint() const;
    engine::Vec2 plateExitPoint() const;

    // --- Nodes ---
    engine::Sprite* background = nullptr;
    engine::Layer* hairLayer = nullptr;
    engine::Sprite* characterBody = nullptr;
    engine::Sprite* hairSprite = nullptr;
    std::vector<engine::Sprite*> arrowGuides;
    engine::Sprite* startDot = nullptr;
    engine::Sprite* midDot = nullptr;
    engine::Sprite* endDot = nullptr;
    engine::Sprite* fourthDot = nullptr;  // HairDesign4 only; never placed
    engine::Sprite* corridorGuide = nullptr;
    engine::Sprite* combSprite = nullptr;
    engine::Sprite* brushSprite = nullptr;
    engine::RenderTexture* trailTexture = nullptr;
    std::vector<engine::Sprite*> rubberBands;
    std::vector<engine::Sprite*> rubberTargets;
    engine::Sprite* platePin = nullptr;
    std::vector<engine::Sprite*> placedPins;
    engine::Sprite* handPlate = nullptr;
    ParticleSetup* particleLayer = nullptr;
    HintAnimation* hintLayer = nullptr;

    // --- State ---
    engine::Vec2 trailStart;
    engine::Vec2 trailEnd;
    int heldItem = 0;  // the PlateItemTable value of the dragged item; 0 none
    bool strokeStarted = false;
    bool strokeDone = false;
    int armedStep = 0;
    int midReachedStep = 0;
    bool wrongSoundPlayed = false;
    int nextStep = 1;
    unsigned int voiceId = 0;
    unsigned int idleVoiceId = 0;

  private:
    void buildButtons();
    void buildHair();
    void buildPlate();
    void buildTrail();
    bool busy() const;
    void restartIdleTimer();
    void stopIdleTimer();

    // Touch began, rule by rule.
    void pressLevelButton();
    void pickUpItem();
    // The three scans of a stroke move.
    void strokeMove();
    // Drags the held item and places it when its row's condition holds.
    void dragItem();
    void placeItem(const PlateItem& item);
    void returnItem();
    void finishStroke();
    // Whether t is a stroke token: odd, from 1 to the design's limit inclusive.
    bool isToken(int t) const;

    const PlateItem* plateItem(int value) const;
    engine::Sprite* itemSprite(const PlateItem& item) const;
    bool isPlaced(const PlateItem& item, const engine::Sprite* sprite) const;
    void clearTrail();
    void parkArrowGuides(std::size_t count);

    const HairDesignData& data_;
    int shownImage_ = 0;     // the number of the hair image on hairSprite
    bool finished_ = false;  // the final step is done: touches no longer restart the idle timer
    // The one sprite every stamp of the trail is drawn with (texture and blend of brushSprite).
    engine::RefPtr<engine::Sprite> stamp_;
};
