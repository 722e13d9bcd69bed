#pragma once
// The hand decoration activity, and through its second configuration the foot decoration
// (LegDecoration): the player chooses one of three categories on the left panel, rings (toe
// rings), a bracelet (anklet) or nail paint, and works with what the item panel on the right
// offers:
//   - a ring tap places a new ring sticker; a sticker is moved, scaled, rotated or deleted
//     through its frame and three handles;
//   - a bracelet tap puts it on (one at a time); a second tap on the worn one takes it off;
//   - in the nail paint category the item panel slides away and the finger paints the nails
//     with the brush painter (CCSpriteFloodFillMahendi), which takes its own touches.
// When a ring has been placed, a bracelet put on and the finger moved over the nails, the
// completion shows once; the scene stays playable. The Level button is the only way out.
//
// State lives in members and in node colour and opacity: a page arrow is usable only at opacity
// 255 (150 dimmed), a category thumbnail only while untinted (the current one is tinted
// (100, 100, 100)), a tinted bracelet item is the worn one, an item at opacity 0 ignores taps.
// Ring stickers are direct children of the layer known by their tags, which count up from
// 10000; a sticker moved is tagged anew, so the last one placed or moved is tested first.
//
// Everything that differs between the hand and the foot is in one OrnamentSceneConfig.
//
// Touches come through an all-at-once listener and only the first touch of each list is used.
// The keyboard listener comes on 1 s after init; the back key does nothing.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/PagedPanel.hpp"
#include "game/toolkit/StickerStack.hpp"

#include <array>
#include <vector>

namespace engine {
class Event;
class Layer;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class CCSpriteFloodFillMahendi;

// The categories of the left panel.
enum OrnamentCategory { kRingCategory = 0, kBraceletCategory = 1, kNailPaintCategory = 2 };
// The gesture of a grabbed sticker.
enum StickerMode { kStickerMove = 0, kStickerScale = 1, kStickerRotate = 2 };

// The sparkle points of one item, in the local space of the node that sparkles.
struct SparkleItem {
    int count;
    engine::Vec2 points[5];
};
using SparkleTable = std::array<SparkleItem, 10>;  // items 1 to 10

// An image of the scene and its design position.
struct OrnamentSprite {
    const char* file;
    engine::Vec2 position;
};

// What sets the hand and the foot apart.
struct OrnamentSceneConfig {
    const char* screenName;
    const char* backgroundFile;  // at the window centre
    OrnamentSprite limb;
    OrnamentSprite nailOverlay;
    OrnamentSprite nailColour;    // hidden: the painter's mask and colour picture, the nail hit box
    OrnamentSprite wornOrnament;  // the bracelet (anklet) shown at the start, hidden
    const char* thumbPattern;     // "%d": category + 1
    const char* panelPattern;     // "%d_%d": category + 1, item
    const char* wornPattern;      // "%d": item
    const char* ringPattern;      // "%d": item
    int newStickerZ;
    const char* openingLine;                   // 1 s after init
    const char* completionLine;                // 1 s after the completion; nullptr for none
    std::array<const char*, 3> categoryLines;  // on the first choice of each category
    bool stopAllAtLevel;  // the Level tap stops the layer's actions and all effects first
    const SparkleTable* ringSparkles;
    const SparkleTable* wornSparkles;
    bool logSparkleItem;  // "index::%d" with the item at the start of each sparkle call
};

class HandDecoration : public ActivityLayer {
  public:
    static constexpr int kFirstStickerTag = 10000;
    static constexpr int kFrameTag = 103;
    static constexpr int kDeleteHandleTag = 100;
    static constexpr int kScaleHandleTag = 101;
    static constexpr int kRotateHandleTag = 102;
    static constexpr int kSlotCount = 20;  // slots 0-10 hold items 1-11, the rest stay empty
    static constexpr int kItemSlots = 11;

    // A new scene holding one new, initialised hand decoration layer.
    static engine::Scene* createScene();

    HandDecoration();
    ~HandDecoration() override;
    void update(float dt) override;
    bool init() override;

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void createLeftPanel();
    void createRightPanel();
    // The item panel back to page 0.
    void ResetRightPanel();
    // The page of three slots shown.
    int currentPage() const { return itemPages.page(); }
    // A new ring sticker of ring `item` (1-based).
    void addRing(int item);
    // Sparkles of ring `item` on the sticker tagged `tag`; of bracelet `item` on wornOrnament.
    void setRingGlliter(int tag, int item);
    void setAnckleGlliter(int item);
    // Every sticker's frame hidden: on a touch that takes no sticker, on taking one, on adding a ring.
    void HideAllFrame();

    const OrnamentSceneConfig& getConfig() const { return config_; }
    // The sticker tagged `tag`, or nullptr.
    engine::Sprite* stickerWithTag(int tag) const { return stickers.withTag(tag); }
    // The tag of the next new or moved ring sticker; the lowest sticker tag.
    int nextStickerTag() const { return stickers.nextTag(); }
    int firstStickerTag() const { return stickers.firstTag(); }

    // --- Nodes ---
    engine::Sprite* backgroundImage = nullptr;
    engine::Sprite* limbImage = nullptr;
    engine::Sprite* nailOverlay = nullptr;
    engine::Sprite* nailColour = nullptr;
    CCSpriteFloodFillMahendi* painter = nullptr;
    engine::Layer* leftPanel = nullptr;
    engine::Sprite* leftPanelImage = nullptr;
    std::array<engine::Sprite*, 3> categoryThumbs{};
    engine::Layer* rightPanel = nullptr;
    engine::Sprite* rightPanelImage = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* previousArrow = nullptr;
    std::array<engine::Sprite*, kSlotCount> panelItems{};
    // The item slots in pages of three, turned by nextArrow and previousArrow.
    PagedPanel itemPages;
    engine::Sprite* wornOrnament = nullptr;
    engine::Sprite* brushCursor = nullptr;

    // --- State ---
    int currentCategory = kRingCategory;
    std::array<int, 3> chosenItem{};
    StickerStack stickers{this, kFirstStickerTag};  // the ring stickers, tags from 10000
    int stickerMode = kStickerMove;
    int selectedStickerTag = 0;
    bool stickerGrabbed = false;
    std::array<bool, 3> categoryUsed{};
    bool levelCompleted = false;
    std::array<bool, 3> categoryVoicePlayed{};

  protected:
    explicit HandDecoration(const OrnamentSceneConfig& config);

  private:
    // Touch began, rule by rule.
    void switchCategory(int category);
    void braceletTap(int slot);
    void ringTap(int slot);
    void praiseUnlessBusy();
    // True when it deleted or grabbed a sticker.
    bool scanStickers();
    void grabSticker(engine::Sprite* sticker, int mode);
    // Touch moved.
    void dragSticker(engine::Sprite* sticker, const engine::Vec2& previousTouch);
    void paintMove();
    // Touch ended.
    void releaseSticker();
    void showCompletionOnce();

    void addSparkles(engine::Node* target, const SparkleTable& table, int item, float popBase,
                     float popSpread);
    void exitToLevelMap();
    // Whether `node` of a panel holds the touch point.
    bool panelHit(const engine::Node* node) const;
    // The held sticker, looked up again; nullptr when it is gone.
    engine::Sprite* heldSticker() const;

    const OrnamentSceneConfig& config_;
};
