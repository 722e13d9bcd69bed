#pragma once
// The hair decoration activity: the bride's body with the hairstyle built in the hair design
// (WhichHairStyle, 1-4). In any order the player recolours the hair area by area with a spray
// (pick one of ten bottles, tap a part of the hair) and decorates it with stickers of three
// accessory categories (gajra, pins, traditional jewellery). The activity is complete once an
// item of each of the four categories was tapped; the Level button is the only way out.
//
// Panels: the category panel slides in from the left at the start; a category tap swaps it
// for the item panel, which pages through its category four items at a time; the item
// panel's side button brings the category panel back, whose own side button collapses it.
//
// Stickers: each tap on an accessory item puts a new sticker (a sprite of the layer tagged
// with its sticker number) in the middle of the scene. A touch that begins on a sticker picks
// it up (the highest number wins), switching the view's multi-touch on; one finger then drags
// it, two fingers rotate it to the line between them and pinch it (scale kept inside 0.5 to
// 1.2, bounds excluded); the end of any touch releases it and gives it the next number. A pin
// (item number kept in its z position) picked up while the pins category is current is
// flagged with opacity 254 and shows its loose image, and shows its inserted image when it is
// dropped with the finger inside the style's hair rectangle. The delete button shows every
// sticker's close button (child tagged number + 100000, scale 2); a close button removes its
// sticker. The delete button and the sticker hint show while any sticker exists.
//
// Busy flags: the background running an action ignores every touch (after the Level button);
// the category panel's slide and delay lock the panel controls and items; an item tap turns
// the touch listener off for 0.5 s; the spray bottle's work locks the hair areas.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"

#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/PagedPanel.hpp"
#include "game/toolkit/StickerStack.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class HintAnimation;
class ParticleSetup;

// Categories: 0 hair colour (spray bottles), 1 gajra, 2 pins, 3 traditional accessories.
enum HairDecorCategory { kHairColour = 0, kGajra = 1, kPins = 2, kTraditional = 3 };
inline constexpr int kHairDecorCategoryCount = 4;

// Items per category, and the panel image and sticker image of each category's item n (from 1):
// the category's prefix followed by "n.png", written as the file name pattern. Category 0 makes
// no sticker.
extern const int all_Itme_count[kHairDecorCategoryCount];
extern const char* const All_Itme_Fist_Word[kHairDecorCategoryCount];
extern const char* const Create_Clip_Art[kHairDecorCategoryCount];

// The particle and hint layers of the running hair decoration (null when none runs).
extern ParticleSetup* P21ParObj;
extern HintAnimation* P21HintObj;

class HairDecorationView : public ActivityLayer {
  public:
    static constexpr int kCloseButtonTagOffset = 100000;
    static constexpr int kMaxHairLayers = 10;
    static constexpr int kPageSize = 4;
    static constexpr unsigned char kPinFlagOpacity = 254;

    // A new scene holding one new, initialised hair decoration layer.
    static engine::Scene* createScene();
    static HairDecorationView* create();
    HairDecorationView();
    ~HairDecorationView() override;
    bool init() override;
    void update(float dt) override;

    // Touches, from an all-at-once listener; the first touch of the list is the touch point.
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // Releases the held sticker (end of any touch).
    void ToolTouchEnd();

    // Scheduled steps.
    void Start_Vocal(float dt);
    void idleVocal(float dt);
    void ShowIndication(float dt);
    void CheckDone(float dt);
    // Shows the page of the current category that starts at pageStart.
    void Work_Next_Prv();
    // The first item of the page shown.
    int pageStart() const { return itemPages.page() * kPageSize; }
    // The item panel, read-only: its page, its slots and its arrows.
    const PagedPanel& decorItemPages() const { return itemPages; }
    // A random praise line (half the draws say nothing).
    void StickerAppreciation();
    // Touches off for `seconds`, then on again (a pending switch-on is replaced).
    void HoldTouchOff(float seconds);
    // While a sticker is held: the buttons hidden, the delete button and hint transparent.
    void HideOnShare();
    void ShowOnShare();
    // Stops every effect and the instruction line; no flow calls it.
    void Appreciation();

    // --- Nodes ---
    engine::Sprite* backgroundImage = nullptr;  // its running actions are the scene's busy flag
    engine::Layer* characterLayer = nullptr;
    std::array<engine::Sprite*, kMaxHairLayers> hairLayers{};
    std::array<engine::Sprite*, kMaxHairLayers> hairTapAreas{};
    engine::Layer* categoryPanel = nullptr;
    engine::Layer* itemPanel = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> categoryButtons;
    std::array<std::vector<engine::RefPtr<engine::Sprite>>, kHairDecorCategoryCount> itemSprites;
    engine::Sprite* categorySideButton = nullptr;
    engine::Sprite* itemSideButton = nullptr;
    engine::Sprite* previousArrow = nullptr;  // the upper arrow, pages back
    engine::Sprite* nextArrow = nullptr;      // the lower arrow, pages forward
    engine::Sprite* sprayBottle = nullptr;
    engine::Sprite* sprayMist = nullptr;
    engine::Sprite* deleteButton = nullptr;
    engine::Sprite* stickerHint = nullptr;
    std::vector<engine::Vec2> DecorItemSlots;

    // --- State ---
    int HairTapAreaCount = 0;
    int HairColourIndex = 1;
    std::array<bool, kHairDecorCategoryCount> categoryUsed{};
    bool levelCompleted = false;
    int currentCategory = kHairColour;
    bool categoryPanelCollapsed = false;
    bool itemPanelOpen = false;
    int tappedArea = 0;
    unsigned int instructionSoundId = 0;
    unsigned int idleSoundId = 0;

    // --- Stickers ---
    StickerStack stickers{this, 1};  // the stickers, numbered from 1
    // The last sticker number given (0 before the first sticker).
    int lastStickerTag() const { return stickers.nextTag() - 1; }
    engine::RefPtr<engine::Sprite> selectedSticker;  // held so a removal never leaves it dangling
    int selectedStickerTag = 0;
    int stickerGestureOn = 0;
    int stickerDragOn = 0;
    float touchAngle = 0.0f;
    float previousTouchAngle = 0.0f;
    bool touchAngleValid = false;
    float stickerScaleMin = 0.0f;
    float stickerScaleMax = 0.0f;
    bool closeButtonsShown = false;

  private:
    engine::Sprite* doneButton = nullptr;  // parked off-screen; hidden and shown with the buttons
    // The current category's items in pages of four, turned by the two arrows.
    PagedPanel itemPages;

    // Scene build.
    void buildButtons();
    void buildCategoryPanel();
    void buildItemPanel();
    void buildSprayBottle();
    void buildHairStyle();

    // Touch began, test by test.
    void restartIdleWait(bool reschedule);
    bool isBusy() const;
    void exitToLevelMap();
    bool tapCloseButton();
    bool toggleDeleteMode();
    void hideCloseButtons();
    void toggleCategoryPanel();
    void chooseCategory(int category);
    void closeItemPanel();
    void pageBack();
    void pageForward();
    void tapItem(int index);
    bool pickUpSticker();
    void sprayHairArea(int area);

    // The spray's steps.
    void MoveSprayBottle();
    void SprayHair();
    void RecolourHair();

    // Stickers.
    void createSticker(int category, int item);
    void rotateAndPinch(const engine::Touch* first, const engine::Touch* second);
    // The release without the retag: the selection cleared and the buttons shown again.
    void clearSelection();
    engine::Node* closeButtonOf(const engine::Node* sticker) const;
    void setCloseButtonsScale(float scale);

    unsigned int playLine(const std::string& file);
};
