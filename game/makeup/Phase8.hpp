#pragma once
// The makeup chair: the bride sits with wet, dripping hair, dull lips and dull eyes; the player
// drags five tools from the panel on the left onto her: the hair dryer dries the hair, the spray
// bottle sprays both sides of the hair with a colour mixed in the spray pop-up (Spray_Popup),
// the lipstick and the eye-shadow brush open the paint pop-ups (LipStick_Popup,
// EyeShadow_Popup), and the blush brush colours the cheeks and opens the blush panel. The steps
// may come in any order; once all five are done the closing line plays and the complete button
// shows. The Level button is the only way out.
//
// Pop-ups are children of this layer. While one has the tag OpenPopupTag or MakeupPopupTag the
// chair ignores every touch (its Level button included). A pop-up reports back through
// Change (lipstick), eyeShadowChange and sprayChange; the painted pictures come back as files
// in the writable folder, shown through the face composite faceMask (setMasking).
//
// Touch locks: touchBusy is set by a hit, a pick-up and HoldTouchOff, touchHold only by
// HoldTouchOff; the latest HoldTouchOff decides when both clear (setIsTouch). While touchBusy
// is set a new touch reaches only the Level button.
//
// The back key is heard from 3 s on and does nothing.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/PagedPanel.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class ParticleSystem;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class PaintPopup;
class ParticleSetup;

// A pop-up of the chair is open.
inline constexpr int OpenPopupTag = 333;
// A paint pop-up of the chair is being opened.
inline constexpr int MakeupPopupTag = 444;

// The chair's tools, as they index panelTools and MakeupStepFlags; a pop-up code is tool + 1.
enum Phase8Tool : int {
    SprayTool = 0,
    LipstickTool = 1,
    BlushTool = 2,
    EyeShadowTool = 3,
    HairDryerTool = 4,
};

class Phase8 : public ActivityLayer {
  public:
    static constexpr int kToolCount = 5;
    static constexpr int kCharacterPieceCount = 11;
    static constexpr int kDropEmitterCount = 12;
    static constexpr int kTargetArrowCount = 10;
    static constexpr int kBlushColorCount = 10;
    // The tag of wetHair at start: the drying counter.
    static constexpr int kWetHairStart = 255;

    // A new scene holding one new, initialised chair layer.
    static engine::Scene* createScene();
    Phase8();
    ~Phase8() override;
    bool init() override;

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // --- The chair's operations ---
    void HoldTouchOff(float seconds);
    void setIsTouch();
    // Whether `point` lies in the sprite's box while its opacity is 255; a hit pulses the
    // sprite, sets touchBusy and plays "Tap Button.mp3" when `sound` is set.
    bool checkSpriteInterection(engine::Sprite* sprite, const engine::Vec2& point, bool sound);
    void setIndication(int code);
    void toolTouchEnd();
    void setSprayParticle();
    void setSprayDoneParticle(int side);
    void ToolDone();
    void RandomAprs();
    void HappyExp();
    void ViewComplete();
    void Start_Vocal();

    // --- The pop-up protocol ---
    // Opens the pop-up or panel of `code` (a Phase8Tool + 1); every code holds touches 1.5 s.
    void openPopup(int code);
    // The lipstick pop-up's report.
    void Change();
    // The eye-shadow pop-up's report, with the eyelash colour chosen ((0, 0, 0) for none).
    void eyeShadowChange(const engine::Color3B& eyelashColour);
    // The spray pop-up's report; the colour is taken only when isSparyDone is set.
    void sprayChange(const engine::Color3B& colour);
    // Redraws faceMask: the face with the applied eye and lip masks cut out.
    void setMasking();
    // Adds a paint pop-up built for `openPopup` (tag MakeupPopupTag) and opens it from
    // `startPoint`; a pop-up that could not be built (null) is not added, and the backdrop
    // goes back to 0.
    void openPaintPopup(PaintPopup* popup, const engine::Vec2& startPoint);

    // --- The blush panel ---
    void EntrySpriteTool(engine::Sprite* sprite, bool inward, float delay);
    void ExitSpriteTool(engine::Sprite* sprite, bool outward, float delay);
    void playEntryExitSFX(const std::string& file);
    void setIsEntryExit();

    // Whether a child of this layer carries `tag`.
    bool hasChildTagged(int tag) const;
    // Whether a pop-up is open or being opened.
    bool isPopupOpen() const;
    // Where the tool in hand met its target arrow (the arrows are parked once it is applied).
    const engine::Vec2& targetPoint() const { return toolTargetPoint; }

    // --- State ---
    std::array<bool, kToolCount> MakeupStepFlags{};  // indexed by Phase8Tool
    bool completionShown = false;
    bool toolInHand = false;
    int currentTool = SprayTool;
    bool touchBusy = false;
    bool touchHold = false;
    std::array<bool, 2> hairSideSprayed{};  // [0] left, [1] right
    engine::Color3B sprayColor{255, 255, 255};
    unsigned int chairVoiceId = 0;
    unsigned int dryerSoundId = 0;
    unsigned int laughSoundId = 0;
    bool entrySoundLock = false;
    float characterOffsetX = 50.0f;

    // --- Nodes (owned by the layer's tree) ---
    ParticleSetup* chairParticles = nullptr;
    engine::Sprite* completeButton = nullptr;
    engine::Sprite* popupBackdrop = nullptr;
    engine::Sprite* checkPanel = nullptr;
    engine::Vec2 checkPanelHome{566, 963};
    engine::Sprite* chairBackground = nullptr;
    engine::ParticleSystem* hairShineLeft = nullptr;
    engine::ParticleSystem* hairShineRight = nullptr;
    engine::Sprite* toolPanel = nullptr;
    std::array<engine::Sprite*, kToolCount> panelTools{};
    engine::Sprite* panelSprayLiquid = nullptr;
    engine::Sprite* movingSprayBottle = nullptr;
    engine::Sprite* movingSprayLiquid = nullptr;
    engine::Sprite* dryerInUse = nullptr;
    engine::Sprite* blushBrush = nullptr;
    engine::Sprite* lipstickInUse = nullptr;
    engine::Sprite* eyeShadowBrush = nullptr;
    std::array<engine::Sprite*, kTargetArrowCount> targetArrows{};
    engine::Sprite* praiseGate = nullptr;
    // characterPieces[n] is piece n (1-11); [0] is unused.
    std::array<engine::Sprite*, kCharacterPieceCount + 1> characterPieces{};
    engine::Sprite* blushOverlay = nullptr;
    engine::Sprite* lipPaintLayer = nullptr;
    engine::Sprite* eyeShadowPaintLeft = nullptr;
    engine::Sprite* eyeShadowPaintRight = nullptr;
    engine::Sprite* dullLipsOverlay = nullptr;
    engine::Sprite* dullEyesOverlay = nullptr;
    engine::Sprite* wetHair = nullptr;
    engine::Sprite* hairWater = nullptr;
    std::array<engine::ParticleSystem*, kDropEmitterCount> dropEmitters{};
    engine::RenderTexture* faceMask = nullptr;
    engine::Sprite* lipMask = nullptr;
    engine::Sprite* eyeMaskLeft = nullptr;
    engine::Sprite* eyeMaskRight = nullptr;
    // The blush panel, in slide order.
    engine::Sprite* blushPanelBg = nullptr;
    engine::Sprite* blushUpArrow = nullptr;
    engine::Sprite* blushDownArrow = nullptr;
    std::array<engine::Sprite*, kBlushColorCount> blushColors{};
    engine::Sprite* blushDoneButton = nullptr;

  private:
    engine::Vec2 toolTargetPoint;
    engine::Sprite* hintHand = nullptr;  // built and parked; no flow shows it

    // Scene build.
    void buildLayerNodes();
    void buildCharacter();
    void buildToolPanel();
    void buildBlushPanel();
    void buildIndicators();

    // Tools.
    void pickUpTool(Phase8Tool tool, const engine::Vec2& point);
    engine::Sprite* inHandSprite(int tool) const;
    // What every application but the dryer's starts with.
    void startApplication();
    void spraySide(int side);
    void applyLipstick();
    void applyBlush();
    void applyEyeShadow();
    void dryHair(const engine::Vec2& point);

    // Pop-ups and the blush panel.
    void popupFailed(const char* which);
    std::vector<engine::Sprite*> blushPanelSprites() const;
    bool tapBlushPanel(const engine::Vec2& point);
    void turnBlushPage(bool toSecond);

    // A tool-completion sparkle of chairParticles at a design point.
    void sparkle(const engine::Vec2& point, float delay, float scale);
    // Stops the chair's current line and plays `file` in its place.
    void playVoice(const std::string& file);

    // The blush colours in pages of five, turned by the up and down arrows.
    PagedPanel blushPages;
};
