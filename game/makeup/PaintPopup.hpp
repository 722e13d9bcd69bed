#pragma once
// The paint pop-up that the makeup chair opens for the lipstick and the eye shadow: a face with
// an opening (the lips, the eyelids) through which the player paints with a finger on a canvas
// the size of the window, in brush colours from a panel; the same panel places stickers that
// can be dragged, turned and pinched, lays a pattern over the paint and, for the eye shadow,
// colours the eyelashes. Done saves the paint, pattern and stickers as a PNG with alpha in the
// writable folder, shows it on the chair, reports to the chair and shrinks the pop-up away.
//
// One class serves both pop-ups; a PaintPopupStyle gives every point in which they differ, and
// the derived class gives its report to the chair (EyeShadow_Popup, LipStick_Popup).
//
// Life: built at scale 0 -> opened by ViewStartEntry (tag OpenPopupTag, grows in 0.2 s) ->
// open -> Done (ViewEnd: tag 1, shrinks in 0.3 s). A closed pop-up stays a child of the chair
// at scale 0 and ignores every touch. Each opening of the chair builds a new pop-up.
//
// Touch hold: HoldTouchOFF keeps touch-began off the controls (not off painting) until its
// time is over; the latest call decides.
//
// Engine thread only. The pop-up owns its nodes; stamps of a stroke are drawn and dropped.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include "game/toolkit/PagedPanel.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

class Phase8;

// The panel's categories.
enum PaintCategory : int {
    ColourCategory = 1,
    StickerCategory = 2,
    PatternCategory = 3,
    EyelashCategory = 4,
};

// A rectangle given by its x and y ranges, bounds included.
struct PaintBox {
    float x0, x1, y0, y1;
    bool contains(const engine::Vec2& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    engine::Vec2 clamp(const engine::Vec2& p) const;
};

// Everything in which the two paint pop-ups differ.
struct PaintPopupStyle {
    const char* screenName;
    const char* faceFile;
    // The face at this point, or at the window centre plus it when faceFromCentre is set.
    engine::Vec2 facePoint;
    bool faceFromCentre;
    // The lip layers under and over the paint (lipstick), else the eyelashes (eye shadow).
    bool hasLipLayers;
    int brushZ;
    engine::Vec2 patternPoint;
    int maskTextureZ;
    const char* maskFile;
    engine::Vec2 maskPoint;
    // The mask copy starts from the frame as well as the face.
    bool maskDrawsFrame;
    std::array<engine::Vec2, 4> hintPoints;
    int categoryCount;
    std::array<engine::Vec2, 4> categoryButtonPoints;
    // Active and inactive image of each category button.
    std::array<const char*, 4> activeButtons;
    std::array<const char*, 4> inactiveButtons;
    engine::Color3B brushColour1;
    engine::Color3B brushColour2;
    float patternRestScale;
    float patternPulseScale;
    const char* tapSound;
    // A colour item tap also plays "Tap Button.mp3" once its pulse starts.
    bool colourTapAlsoButtonSound;
    const char* colourLine;
    const char* patternLine;  // nullptr: none
    float openingHold;
    const char* startLine;  // nullptr: none
    PaintBox brushStartBox;
    PaintBox brushBox;
    PaintBox stickerBox;
    // A new sticker at (base + span x a / 2^32) for the two draws a and b.
    engine::Vec2 stickerBase;
    engine::Vec2 stickerSpan;
    int stickerZ;
    int pickedStickerZ;
    bool pickedStickerBlinks;
    const char* fileName;
};

class PaintPopup : public engine::Layer {
  public:
    static constexpr int kItemCount = 10;
    static constexpr int kPageSize = 5;
    using Items = std::array<engine::Sprite*, kItemCount>;

    explicit PaintPopup(const PaintPopupStyle& style);
    ~PaintPopup() override;
    // Builds the pop-up; false only when the base layer fails.
    bool init() override;

    void createPanel();
    // The opening, from p + (-384, -512) at scale 0; called once by the chair.
    void ViewStartEntry(const engine::Vec2& p);
    // Done: snapshot, file and report, then the closing.
    void ViewEnd();
    void TakePhotoForParent();
    void MainPanelAction();
    void PrevAction();
    void NextAction();
    void HoldTouchOFF(float seconds);
    void setIstouch();
    void setMasking();
    void Start_Vocal();
    void RandomAprs();
    void setIsRub();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // Whether Done has closed the pop-up (tag 1).
    bool isClosed() const { return getTag() == 1; }
    const PaintPopupStyle& getStyle() const { return style; }
    // The writable folder's path of the picture.
    std::string picturePath() const;
    // The items of a category (nullptr for a category the pop-up lacks).
    Items* itemsOf(int category);

    // --- Sprites (owned by the pop-up's tree) ---
    engine::Sprite* shadeSprite = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::Sprite* doneButton = nullptr;
    engine::Sprite* faceSprite = nullptr;
    engine::Sprite* eyelashSprite = nullptr;
    engine::Sprite* lipBase = nullptr;
    engine::Sprite* lipOverlay = nullptr;
    engine::Sprite* lipHidden = nullptr;
    engine::Sprite* brushSprite = nullptr;
    engine::Sprite* patternOverlay = nullptr;
    engine::Sprite* maskSprite = nullptr;
    engine::Sprite* paintHintHand = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* nextArrow = nullptr;
    std::array<engine::Sprite*, 4> categoryButtons{};
    Items colorItems{};
    Items stickerItems{};
    Items patternItems{};
    Items eyelashItems{};
    // Each category's items in two pages of five, turned by the shared arrows; nullptr for a
    // category the pop-up lacks.
    PagedPanel* pagesOf(int category);
    engine::RenderTexture* paintCanvas = nullptr;
    engine::RenderTexture* maskTexture = nullptr;

    // --- State ---
    std::array<engine::Color3B, kItemCount> BrushColors{};
    std::array<engine::Color3B, kItemCount> EyelashColors{};
    int activeCategory = ColourCategory;
    int shownCategory = ColourCategory;
    int nextStickerTag = 1;
    int eyelashIndex = 0;
    int touchMode = 0;  // 0 none, 1 a placed sticker picked, 2 two touches began on no sticker
    float minStickerScale = 0.5f;
    float maxStickerScale = 1.5f;
    engine::Vec2 touchLocation;
    engine::Vec2 strokePoint;
    engine::Vec2 lastStampPoint;
    engine::Vec2 closedPosition;
    bool canPaint = false;
    bool strokeRestart = true;
    bool touchHeld = false;
    bool rubBusy = false;
    unsigned int voiceSoundId = 0;
    unsigned int rubSoundId = 0;
    engine::Sprite* selectedSticker = nullptr;  // not owned; a child of the pop-up
    // Whether the last Done wrote its picture.
    bool pictureSaved = false;

  protected:
    // What the pop-up hands to the chair after its picture is written; `saved` tells whether
    // the file holds the new picture.
    virtual void reportToChair(Phase8* chair, bool saved) = 0;
    // Puts the new picture on a chair sprite when `saved`; otherwise the sprite keeps what it
    // showed (an earlier good picture, or nothing before the first one).
    void showPicture(engine::Sprite* sprite, bool saved) const;
    // Stops the current line of the pop-up's voice channel and plays `file` on it.
    void playLine(const std::string& file);

  private:
    void buildLayout();
    void startHintLoop();
    bool pickPlacedSticker(const engine::Vec2& point);
    bool tapCategoryButton(const engine::Vec2& point);
    bool tapItem(const engine::Vec2& point);
    void itemTap(int category, int index);
    void turnSticker(const std::vector<engine::Touch*>& touches);
    void dragSticker(engine::Touch* touch);
    void paintStroke(const engine::Vec2& point);
    void releaseSticker();
    void updateArrows();
    static void emptyTextureCache();

    PaintPopupStyle style;
    std::vector<PagedPanel> itemPages;  // by category, built with the items
};
