// The panel dress-up frame.
//
// Sections:
//   1. Tables: the frame's layout and timings
//   2. Scene build: buttons, left panel, item panels
//   3. Touch began: Level, page arrows, thumbnails, items
//   4. Pages, category switch, refill
//   5. Completion and praise
//   6. Skeleton slots and tracks

#include "game/makeup/PanelDressupScene.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"

using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// Buttons: image, design point, z. The Level button's x is less I5_Width; the others are parked.
constexpr Vec2 kLevelButtonPoint{160, 705};
constexpr int kLevelButtonZ = 10;
constexpr int kNextButtonZ = 10;
constexpr int kBackButtonZ = 3;

// Panels (design points within their panel layer).
constexpr int kPanelZ = 5;
constexpr Vec2 kLeftPanelImagePoint{75, 421};
constexpr Vec2 kLeftNextArrowPoint{59, 141};
constexpr Vec2 kLeftPrevArrowPoint{59, 702};
constexpr Vec2 kRightPanelImagePoint{945, 396};
constexpr Vec2 kRightNextArrowPoint{968, 114};
constexpr float kRightArrowX = 968;
constexpr const char* kNextArrowFile = "Panel_Next.png";
constexpr const char* kPrevArrowFile = "Panel_Previous.png";
constexpr Vec2 kEntryAnchor{0.5f, 0.0f};
constexpr int kEntriesPerPage = 3;
// The page size equals the number of item slots, so when itemSlotPoint wraps round to its first
// point a new page starts as well.
const PagedPanelStyle kPageStyle{kEntriesPerPage, PanelDressupScene::kArrowUsable,
                                 PanelDressupScene::kArrowDisabled, kFlatteningTurn};

// The item slots: item k stands at point k mod 3. The first point's y is 508 x DesignScaleY + 5.
constexpr float kItemSlotX = 960;
constexpr float kItemSlotY[kEntriesPerPage] = {508, 331, 154};
constexpr float kFirstItemSlotLift = 5;

// Timings (seconds).
constexpr float kKeyBackDelay = 1.0f;
constexpr float kOpeningVoiceDelay = 1.0f;
constexpr float kCompletionVoiceDelay = 1.0f;
// Run as a delay on the skeleton by playLockedAnimation; while it lasts, no further animation is
// accepted.
constexpr float kAnimationLock = 3.0f;
constexpr int kAnimationTrack = 1;

const Vec2 kCompletionPoint{512, 384};

bool fileExists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

// An item whose file is missing: a sprite without an image, placed and scaled as the others.
Sprite* emptyItem(engine::Layer* panel, const Vec2& point)
{
    Sprite* item = Sprite::create();
    item->setPosition(point);
    item->setScale(DesignScaleX(), DesignScaleY());
    panel->addChild(item);
    return item;
}

}  // namespace

PanelDressupScene::PanelPages::PanelPages() : PagedPanel(kPageStyle) {}

// Both flag lists get one entry per category voice, so a category number must stay below the
// length of layout.categoryVoices. The sizes are read from the parameter, not from layout_, so
// they do not depend on the order in which the members are initialised.
PanelDressupScene::PanelDressupScene(const Layout& layout)
    : categoryUsed(layout.categoryVoices.size(), false),
      categoryVoicePlayed(layout.categoryVoices.size(), false), layout_(layout)
{
}

Vec2 PanelDressupScene::scaled(const Vec2& design)
{
    return {design.x * DesignScaleX(), design.y * DesignScaleY()};
}

// Entries of different pages share the three points. Item 4 gives slot 1 and y 331 x DesignScaleY;
// item 3 wraps to slot 0 and y 508 x DesignScaleY + 5. The lift is added after scaling, so it
// stays 5 on every screen size.
Vec2 PanelDressupScene::itemSlotPoint(int k)
{
    const int slot = k % kEntriesPerPage;
    const float lift = slot == 0 ? kFirstItemSlotLift : 0.0f;
    return {kItemSlotX * DesignScaleX(), kItemSlotY[slot] * DesignScaleY() + lift};
}

// --- 2. Scene build ----------------------------------------------------------------------------

bool PanelDressupScene::init()
{
    // When the base layer fails, nothing of the scene is built and the false goes back to the
    // caller.
    if (!ActivityLayer::init()) return false;
    announceScreen(layout_.screenName);
    buildButtons();
    buildScene();
    // The touch handlers use levelButton, the left panel and an item panel, so the buttons and the
    // scene are built before listening begins.
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    startScene();
    PlayVocal(this, kOpeningVoiceDelay, layout_.openingVoice);
    // The delay does nothing but count as a running action of this layer, which keeps
    // praiseWhenIdle silent until the opening hold is over.
    if (layout_.openingHold > 0.0f) runAction(engine::DelayTime::create(layout_.openingHold));
    applyWideLayout();
    return true;
}

void PanelDressupScene::buildButtons()
{
    background = createBackground(this, layout_.background);
    addSettingButtons({.level = levelButtonPoint(kLevelButtonPoint.x, kLevelButtonPoint.y),
                       .levelZ = kLevelButtonZ,
                       .nextZ = kNextButtonZ,
                       .backZ = kBackButtonZ});
}

// Builds the category list and selects category 0, so the thumbnails and currentCategory agree
// from the start.
void PanelDressupScene::createLeftPanel()
{
    currentCategory = 0;
    leftPanel.layer = engine::Layer::create();
    // The whole layer is shifted, so its children keep plain design points. Touch tests on them
    // must therefore go through the layer's space, not the scene's.
    leftPanel.layer->setPositionX(-static_cast<float>(I5_Width));
    addChild(leftPanel.layer, kPanelZ);
    leftPanel.panelImage =
        createSprite(leftPanel.layer, layout_.leftPanelImage, scaled(kLeftPanelImagePoint));
    leftPanel.setArrows(createSprite(leftPanel.layer, kPrevArrowFile, scaled(kLeftPrevArrowPoint)),
                        createSprite(leftPanel.layer, kNextArrowFile, scaled(kLeftNextArrowPoint)));

    // Only as many thumbnails as the scene has categories: a thumbnail beyond them would name
    // a category with no slot and no items. The slot points are taken in turn by the files
    // that exist.
    std::vector<Sprite*> thumbs(static_cast<std::size_t>(categoryCount()), nullptr);
    // Counts the thumbnails placed, not the categories. With files 1 and 3 present and 2 missing,
    // they take points 0 and 1. Past the last point it wraps to the first, so a later page reuses
    // the same places; the point list must not be empty.
    std::size_t point = 0;
    for (int n = 1; n <= categoryCount(); ++n) {
        const std::string file = getFormatedString(layout_.thumbPattern, n);
        if (!fileExists(file)) continue;
        Sprite* thumb = createSprite(leftPanel.layer, file, scaled(layout_.thumbSlotPoints[point]));
        thumb->setAnchorPoint(kEntryAnchor);
        // The entry index is the category number, even when a file is missing: its entry stays
        // null rather than moving the later ones up. The touch handler passes this index straight
        // to switchCategory.
        thumbs[static_cast<std::size_t>(n - 1)] = thumb;
        point = (point + 1) % layout_.thumbSlotPoints.size();
    }
    leftPanel.setEntries(std::move(thumbs));
    leftPanel.showPage(0);
    // If the first thumbnail has no file the entry is null, and setSelected ignores it.
    setSelected(entryAt(leftPanel, 0), true);
}

PanelDressupScene::PanelPages& PanelDressupScene::addItemPanel(float x)
{
    PanelPages& panel = itemPanels.emplace_back();
    panel.layer = engine::Layer::create();
    panel.layer->setPositionX(x);
    addChild(panel.layer, kPanelZ);
    panel.panelImage = createSprite(panel.layer, layout_.rightPanelImage, scaled(kRightPanelImagePoint));
    Sprite* next = createSprite(panel.layer, kNextArrowFile, scaled(kRightNextArrowPoint));
    panel.setArrows(
        createSprite(panel.layer, kPrevArrowFile, scaled({kRightArrowX, layout_.rightPrevArrowY})), next);
    // The entries start as null placeholders in full number, because fillItems copies this list
    // and writes into it by index.
    panel.setEntries(std::vector<Sprite*>(static_cast<std::size_t>(layout_.itemEntries), nullptr));
    panel.showPage(0);
    return panel;
}

// Creates the item sprites of one category. With packed set, missing files are skipped: if file 1
// of 0 to 3 is missing, files 0, 2 and 3 become entries 0, 1 and 2, and entry 3 keeps its old
// value. Without it, the missing file gets an imageless sprite, so entry and file numbers stay
// equal.
void PanelDressupScene::fillItems(PanelPages& panel, int category, bool packed)
{
    std::vector<Sprite*> items = panel.entries();
    int j = 0;
    for (int k = 0; k < layout_.itemEntries; ++k) {
        const std::string file = itemFile(category, k);
        const bool exists = fileExists(file);
        if (packed && !exists) continue;
        Sprite* item = exists ? createSprite(panel.layer, file, itemSlotPoint(j))
                              : emptyItem(panel.layer, itemSlotPoint(j));
        item->setAnchorPoint(kEntryAnchor);
        items[static_cast<std::size_t>(j)] = item;
        ++j;
    }
    panel.setEntries(std::move(items));
    panel.showPage(0);
}

// --- 3. Touch began ----------------------------------------------------------------------------

// An arrow of a panel, in its layer's space; a box without area takes no touch.
bool PanelDressupScene::hits(const Sprite* arrow, const Vec2& world) const
{
    // The bounding box is in the space of the arrow's parent, so the world point is converted to
    // that space before the comparison.
    const engine::Rect box = arrow->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f &&
           box.containsPoint(arrow->getParent()->convertToNodeSpace(world));
}

// Controls are tried in a fixed order: Level button, arrows, thumbnails, items. The result is
// false as soon as one of the first three takes the touch or itemTap returns false; it is true
// when nothing was hit or itemTap returned true.
bool PanelDressupScene::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 world = touch->getLocation();
    const Vec2 point = convertToNodeSpace(world);
    if (levelButton->getBoundingBox().containsPoint(point)) {
        // Stops the layer (a voice still waiting never starts) and every sound.
        leaveToLevelMap(levelButton);
        return false;
    }
    // This reference belongs to the category current at this moment. switchCategory may change
    // which panel is current, so the handler returns right after calling it.
    PanelPages& items = currentItemPanel();
    for (PanelPages* panel : {&leftPanel, &items}) {
        if (panel->isUsable(panel->nextArrow()) && hits(panel->nextArrow(), world)) {
            pageForward(*panel);
            return false;
        }
        if (panel->isUsable(panel->previousArrow()) && hits(panel->previousArrow(), world)) {
            pageBack(*panel);
            return false;
        }
    }
    for (int i = 0; i < categoryCount(); ++i) {
        // The thumbnail of the current category is skipped, so tapping it neither replays its
        // sound nor resets the item page.
        if (!leftPanel.takesTap(i, world) || isSelected(entryAt(leftPanel, i))) continue;
        switchCategory(i);
        return false;
    }
    for (int k = 0; k < static_cast<int>(items.entries().size()); ++k) {
        Sprite* item = entryAt(items, k);
        // refillItems leaves surplus entries in the panel at opacity 0; this test keeps such
        // invisible items from being tapped.
        if (!items.takesTap(k, world) || item->getOpacity() == 0) continue;
        if (layout_.skipTintedItems && isSelected(item)) continue;
        if (!itemTap(k)) return false;
    }
    return true;
}

void PanelDressupScene::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    onTouchLifted(touch);
    // The check comes after onTouchLifted, so a category marked as used during that call already
    // counts for this lift.
    showCompletionOnce();
}

// --- 4. Pages, category switch, refill ---------------------------------------------------------

bool PanelDressupScene::isSelected(const Sprite* sprite)
{
    return sprite && sprite->getColor().r != kUnselected.r;
}

void PanelDressupScene::setSelected(Sprite* sprite, bool selected)
{
    if (sprite) sprite->setColor(selected ? kSelected : kUnselected);
}

// A scene has either one item panel shared by all categories or one panel per category, in
// category order. At least one panel must exist before this is called, since index 0 is read
// without a check.
PanelDressupScene::PanelPages& PanelDressupScene::currentItemPanel()
{
    const std::size_t index = itemPanels.size() > 1 ? static_cast<std::size_t>(currentCategory) : 0;
    return itemPanels[index];
}

void PanelDressupScene::pageForward(PanelPages& panel)
{
    TapButtonSound();
    TapEffect(panel.nextArrow());
    panel.turnForward();
}

// The Previous arrow bounces twice over: once through TapEffect and once on its own.
void PanelDressupScene::pageBack(PanelPages& panel)
{
    TapButtonSound();
    TapEffect(panel.previousArrow());
    TapEffect(panel.previousArrow());
    panel.turnBack();
}

void PanelDressupScene::showFirstPage(PanelPages& panel) { panel.showPage(0); }

void PanelDressupScene::ResetRightPanel() { showFirstPage(currentItemPanel()); }

void PanelDressupScene::switchCategory(int category)
{
    Sprite* thumb = entryAt(leftPanel, category);
    if (layout_.mainPanelSound) {
        MainPanelTapSound();
    } else {
        TapButtonSound();
        TapEffect(thumb);
    }
    const std::size_t c = static_cast<std::size_t>(category);
    // The voice line plays on the first switch to a category only. Its optional hold is a delay on
    // this layer, so praiseWhenIdle stays quiet meanwhile.
    if (!categoryVoicePlayed[c]) {
        if (layout_.categoryVoiceHold > 0.0f) runAction(engine::DelayTime::create(layout_.categoryVoiceHold));
        categoryVoicePlayed[c] = true;
        PlayVocal(this, layout_.categoryVoiceDelay, layout_.categoryVoices[c]);
    }
    const int previous = currentCategory;
    setSelected(entryAt(leftPanel, previous), false);
    // Must be set before showCategoryItems, which finds both the panel and the files through
    // currentCategory. The old thumbnail is cleared first so that the new one ends up selected
    // even if both are the same.
    currentCategory = category;
    setSelected(thumb, true);
    showCategoryItems(previous);
}

// Returns to the first page and loads the new category into the existing sprites; the previous
// category passed in is not needed here.
void PanelDressupScene::showCategoryItems(int)
{
    ResetRightPanel();
    refillItems(currentItemPanel(), currentCategory);
}

// Reuses the panel's sprites for another category, always packed. With six entries and only files
// 0, 1 and 3 present, entries 0 to 2 take those images and entries 3 to 5 are emptied and hidden.
// An item's index is thus its packed position, not its file number.
void PanelDressupScene::refillItems(PanelPages& panel, int category)
{
    std::size_t j = 0;
    for (int k = 0; k < layout_.itemEntries; ++k) {
        const std::string file = itemFile(category, k);
        if (!fileExists(file)) continue;
        if (Sprite* item = panel.entryAt(static_cast<int>(j))) {
            item->setTexture(file);
            setSelected(item, false);
            // The sprite may have been hidden as a surplus entry by an earlier category with fewer
            // files.
            item->setOpacity(255);
        }
        ++j;
    }
    // The items after the packed ones would still show the previous category's images.
    for (; j < panel.entries().size(); ++j) {
        if (Sprite* item = panel.entryAt(static_cast<int>(j))) {
            item->setTexture(static_cast<engine::Texture2D*>(nullptr));
            setSelected(item, false);
            item->setOpacity(0);
        }
    }
    // Comes last because the loops above clear the tint of every entry. The stored number is used
    // as an entry index, so it counts packed positions.
    tintItem(panel, storedItem(category));
}

void PanelDressupScene::tintItem(PanelPages& panel, int k)
{
    // -1 stands for no stored item, and then nothing is tinted.
    if (k != -1) setSelected(entryAt(panel, k), true);
}

// --- 5. Completion and praise ------------------------------------------------------------------

void PanelDressupScene::showCompletionOnce()
{
    // Runs on each lifted touch, so this flag keeps the particles, the pulse and the voice from
    // starting again.
    if (levelCompleted) return;
    for (bool used : categoryUsed)
        if (!used) return;
    addLevelCompletedParticle(this, kCompletionPoint);
    levelCompleted = true;
    // The endless pulse runs on the button, not on this layer; on the layer it would count as a
    // running action and silence praiseWhenIdle for good.
    levelButton->runAction(engine::RepeatForever::create(Sequence::create(
        engine::ScaleTo::create(layout_.pulseDown, 0.9f), engine::ScaleTo::create(layout_.pulseUp, 1.0f))));
    if (layout_.completionVoice) PlayVocal(this, kCompletionVoiceDelay, layout_.completionVoice);
}

// The layer's running actions serve as the lock: the hold started at the end blocks further praise
// until it runs out. With oneIn 3, a draw passes when its remainder is 1, about one time in three.
// Values 0 and 1 skip the draw and praise every time, since a remainder by 1 is never 1 and one by
// 0 is undefined.
void PanelDressupScene::praiseWhenIdle(int kind, float hold, std::uint32_t oneIn)
{
    if (getNumberOfRunningActions() != 0) return;
    if (oneIn > 1 && engine::Random::arc4random() % oneIn != 1) return;
    PlayAppreciation(kind);
    runAction(engine::DelayTime::create(hold));
}

// --- 6. Skeleton slots and tracks --------------------------------------------------------------

void PanelDressupScene::HideSlot(const std::string& name) { ::HideSlot(brideSkeleton, name); }

void PanelDressupScene::HideSlotGrouped(const std::string& text) { HideSlotSubStr(brideSkeleton, text); }

// The leading :: picks the free function; without it the name would resolve to this member, which
// takes no skeleton.
void PanelDressupScene::ShowSlot(const std::string& name) { ::ShowSlot(brideSkeleton, name); }

void PanelDressupScene::playLockedAnimation(const std::vector<std::string>& names)
{
    // Any action running on the skeleton blocks the call, not only the lock set below. The empty
    // check also protects the remainder by names.size().
    if (!brideSkeleton || names.empty() || brideSkeleton->getNumberOfRunningActions() != 0) return;
    // Clears all tracks, so an animation playing on another track ends too, and the random pick
    // then plays once without looping.
    brideSkeleton->clearTracks();
    const std::string& name = names[engine::Random::arc4random() % names.size()];
    brideSkeleton->addAnimation(kAnimationTrack, name, false, 0.0f);
    brideSkeleton->runAction(engine::DelayTime::create(kAnimationLock));
}
