#pragma once
// The panel dress-up frame that the makeup face, the jewellery design and the bridal dress-up
// share: a left panel of category thumbnails and a right item panel (one per category in the
// dress-up), each shown in pages of three and turned by its two arrows; the current thumbnail
// and each category's chosen item are tinted; every choice goes at once into a global choice
// array; the activity is complete once an item of every category was accepted, and the Level
// button is the only way out.
//
// State lives in node properties, as the touch tests read it:
// - a thumbnail or item is selected at colour (100, 100, 100) and not at (255, 255, 255); only
//   the red component is read;
// - a page arrow is usable at opacity exactly 255 and disabled at 150;
// - entries of pages not shown have scale 0 (x scale 1 and y scale 0 after a page turn) and
//   take no taps: only the page shown does (PagedPanel);
// - an item at opacity 0 cannot be chosen;
// - a running action is a busy flag: the layer's (voices, praise holds) gate the praise lines,
//   the skeleton's (a 3-s hold) the apply and pose animations.
//
// Every entry is read through entryAt(), which answers nullptr past the end of the entries, so
// a page turn near the end reads empty entries, never past the array. The Next arrow goes off
// as soon as the page shown is the last one with entries.
//
// A scene gives its data (Layout) and its own character, refill and item rules by overriding
// the hooks below. Engine thread only; the scene owns every node.

#include "engine/core/Geometry.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/PagedPanel.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Sprite;
class Touch;
}  // namespace engine

class PanelDressupScene : public ActivityLayer {
  public:
    // What one scene's frame is made of.
    struct Layout {
        const char* screenName;
        const char* background;
        const char* leftPanelImage;
        const char* rightPanelImage;
        const char* thumbPattern;  // "%d" formatted with the category number + 1
        std::span<const engine::Vec2> thumbSlotPoints;
        // One instruction voice per category; its size is the number of categories.
        std::span<const char* const> categoryVoices;
        int itemEntries;        // item entries of an item panel
        float rightPrevArrowY;  // design y of the item panels' Previous arrow
        const char* openingVoice;
        float openingHold;            // the layer is busy this long from the start (no praise); 0: not
        bool mainPanelSound;          // a category switch plays the main-panel tap, else tap button + bounce
        float categoryVoiceDelay;     // a category's voice, the first time in the visit
        float categoryVoiceHold;      // ... with the layer busy this long; 0: not
        bool skipTintedItems;         // the item test passes over tinted items
        float pulseDown, pulseUp;     // the Level button's pulse once complete
        const char* completionVoice;  // nullptr: none
    };

    // One panel of entries turned in pages of three: the thumbnails of the left panel
    // (categoryThumbs, leftNextArrow, leftPrevArrow) or an item panel (itemButtons,
    // rightNextArrow, rightPrevArrow); page() is leftPage or rightPage.
    struct PanelPages : PagedPanel {
        PanelPages();
        engine::Layer* layer = nullptr;
        engine::Sprite* panelImage = nullptr;
    };

    static constexpr engine::Color3B kSelected{100, 100, 100};
    static constexpr engine::Color3B kUnselected{255, 255, 255};
    static constexpr std::uint8_t kArrowUsable = 255;
    static constexpr std::uint8_t kArrowDisabled = 150;

    bool init() override;

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    // Taps, in order: Level, the page arrows, a thumbnail, the items. Only a touch that reaches
    // the end of the item scan is claimed.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // Claimed touches: the completion test.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // Shows page 0 of the current item panel; the items' running actions stop first, so neither
    // a page turn nor a tap bounce still running brings a hidden item back.
    void ResetRightPanel();

    // The entry at `index`, or nullptr when it is empty or outside the entries.
    static engine::Sprite* entryAt(const PanelPages& panel, int index) { return panel.entryAt(index); }
    static bool isSelected(const engine::Sprite* sprite);
    static void setSelected(engine::Sprite* sprite, bool selected);

    int categoryCount() const { return static_cast<int>(layout_.categoryVoices.size()); }
    PanelPages& currentItemPanel();

    // The panels' nodes under the names the scenes' rules give them.
    const std::vector<engine::Sprite*>& categoryThumbs() const { return leftPanel.entries(); }
    const std::vector<engine::Sprite*>& itemButtons() { return currentItemPanel().entries(); }
    engine::Sprite* leftNextArrow() const { return leftPanel.nextArrow(); }
    engine::Sprite* leftPrevArrow() const { return leftPanel.previousArrow(); }
    engine::Sprite* rightNextArrow() { return currentItemPanel().nextArrow(); }
    engine::Sprite* rightPrevArrow() { return currentItemPanel().previousArrow(); }

    // --- Nodes ---
    engine::Sprite* background = nullptr;
    PanelPages leftPanel;
    std::vector<PanelPages> itemPanels;                  // one, or one per category
    engine::SkeletonAnimation* brideSkeleton = nullptr;  // the skeleton scenes' bride

    // --- State of the visit ---
    int currentCategory = 0;
    std::vector<bool> categoryUsed;
    std::vector<bool> categoryVoicePlayed;
    bool levelCompleted = false;

  protected:
    explicit PanelDressupScene(const Layout& layout);

    // Builds the character and the panels (createLeftPanel and the item panels).
    virtual void buildScene() = 0;
    // After the listeners: what the scene starts besides its opening voice.
    virtual void startScene() {}
    // The item file of category `category`, item number `k`.
    virtual std::string itemFile(int category, int k) const = 0;
    // The item a refill of `category` tints; -1: none.
    virtual int storedItem(int category) const = 0;
    // After the thumbnail and the current category changed: show the new category's items.
    // The frame's: page 0 of the one item panel, refilled from the category's files.
    virtual void showCategoryItems(int previous);
    // An accepted item; false when the tap is ignored (the touch is then not claimed).
    virtual bool itemTap(int k) = 0;
    // A claimed touch lifted, before the completion test.
    virtual void onTouchLifted(engine::Touch*) {}

    // The left panel: layer, image, arrows and the thumbnails of the scene's categories.
    void createLeftPanel();
    // A new item panel layer at x = `x` with its image and arrows, added to itemPanels.
    PanelPages& addItemPanel(float x);
    // Fills the panel's items of `category` from item number 0 on: packed (missing files leave
    // no gap) or numbered (a missing file gives an entry without an image).
    void fillItems(PanelPages& panel, int category, bool packed);
    // Puts the category's existing item files into the panel from item 0 on; the items after
    // them lose their image and can no longer be chosen; then the stored item is tinted.
    void refillItems(PanelPages& panel, int category);
    // Tints entry `k` of the panel when k is not -1 and the entry exists.
    static void tintItem(PanelPages& panel, int k);
    void showFirstPage(PanelPages& panel);
    void pageForward(PanelPages& panel);
    void pageBack(PanelPages& panel);
    void switchCategory(int category);
    void showCompletionOnce();

    // Praise of `kind` when the layer runs no action (and, with `oneIn` > 1, arc4random()
    // mod oneIn is 1); the layer is then busy for `hold` seconds.
    void praiseWhenIdle(int kind, float hold, std::uint32_t oneIn);

    // Slots of brideSkeleton: exact name, or every slot whose name contains `text`.
    void HideSlot(const std::string& name);
    void HideSlotGrouped(const std::string& text);
    void ShowSlot(const std::string& name);
    // When brideSkeleton runs no action: clears its tracks, plays a random one of `names` on
    // track 1 and holds the skeleton busy for 3 s.
    void playLockedAnimation(const std::vector<std::string>& names);

    // A design point, multiplied by the design ratios.
    static engine::Vec2 scaled(const engine::Vec2& design);
    // The item slot of item number `k`.
    static engine::Vec2 itemSlotPoint(int k);

    const Layout& layout_;

  private:
    void buildButtons();
    bool hits(const engine::Sprite* arrow, const engine::Vec2& world) const;
};
