// The jewellery design.
//
// Sections:
//   1. Tables: the frame's data, the jewellery, the bride
//   2. Scene build and idle queueing
//   3. Item taps

#include "game/makeup/WeddingJewelleryDesign.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <array>

using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// One row per category, in thumbnail order: the slots of items 1-9 (`group` matches them all by
// substring), the slot of item 10, the Counter_R index, the sparkle points (design points).
struct JewelleryRow {
    const char* name;
    // Formatted with the item number, so "ER0%d" and item 3 give "ER03". Item 10 would give
    // "ER010", which is why it needs a name of its own.
    const char* itemSlotPattern;
    const char* group;
    // The group text does not occur in this name ("B10" does not contain "B0"), so hiding the
    // group leaves item 10 on. Whoever hides a category must hide both.
    const char* tenthSlot;
    int counterIndex;
    std::array<Vec2, 2> sparkles;
    // The array has room for two points in every row, but only the earrings fill both. Loops stop
    // at this count so that the unfilled second point never sparkles.
    int sparkleCount;
    const char* voice;
};
// clang-format off
constexpr JewelleryRow kJewellery[] = {
    {"bindi",     "B0%d",  "B0",  "B10",  10, {{{505, 484}}},             1, "Pick a nice bindi for her.mp3"},
    {"earrings",  "ER0%d", "ER0", "ER10", 11, {{{382, 333}, {624, 333}}}, 2, "Choose the matching earrings.mp3"},
    {"necklace",  "N0%d",  "N0",  "N10",  12, {{{507, 205}}},             1, "pick a stunning neck less.mp3"},
    {"nose ring", "NR0%d", "NR0", "NR10", 13, {{{598, 399}}},             1, "Choose a nose ring for her.mp3"},
    {"tika",      "T0%d",  "T0",  "T10",  14, {{{504, 632}}},             1, "Select some hair accessories.mp3"},
};
// clang-format on
constexpr std::size_t kCategories = std::size(kJewellery);

// Copied from the table at compile time, so the voices keep the row order and a new row brings its
// voice along.
constexpr auto kCategoryVoices = [] {
    std::array<const char*, kCategories> voices{};
    for (std::size_t c = 0; c < kCategories; ++c)
        voices[c] = kJewellery[c].voice;
    return voices;
}();

constexpr int kTenthItem = 10;
// The first number is the category counted from 1, the second the item counted from 0: the
// necklace's item 4 is "WJD_Panel_3_4.png".
constexpr const char* kItemPattern = "WJD_Panel_%d_%d.png";
constexpr Vec2 kThumbSlotPoints[] = {{68, 532}, {68, 356}, {68, 164}, {68, 518}, {68, 346}};

constexpr PanelDressupScene::Layout kLayout{
    .screenName = "TalvorinBridge : WeddingJewelleryDesign",
    .background = "WJD_Bg_Ipad.png",
    .leftPanelImage = "Makeup_Panel_L.png",
    .rightPanelImage = "Makeup_Panel_R.png",
    .thumbPattern = "WJD_MainThumb_%d.png",
    .thumbSlotPoints = kThumbSlotPoints,
    .categoryVoices = kCategoryVoices,
    .itemEntries = 11,
    .rightPrevArrowY = 681,
    .openingVoice = "She needs a marvelous Indian look. So lets Choose some.mp3",
    .openingHold = 5.0f,
    .mainPanelSound = false,
    .categoryVoiceDelay = 0.3f,
    .categoryVoiceHold = 0.0f,
    .skipTintedItems = true,
    .pulseDown = 0.3f,
    .pulseUp = 0.3f,
    .completionVoice = nullptr,
};

// The bride.
constexpr const char* kSkeletonFile = "view-01.json";
constexpr const char* kAtlasFile = "view-01.atlas";
constexpr Vec2 kSkeletonPoint{493, -25};
constexpr int kSkeletonZ = 10;
constexpr const char* kStartAnimation = "Idle_EB";
constexpr int kIdleTrack = 1;
const std::vector<std::string> kIdleAnimations = {"Idle", "Idle_EB", "Down", "Left", "Right", "Up"};
const std::vector<std::string> kApplyAnimations = {"Aply_Earing", "Aply_Nacklesh", "Aply_Tika"};

constexpr int kPraiseKind = 14;
constexpr float kPraiseHold = 3.0f;

// Returns a reference into the shared counters, so assigning to it stores the choice: category 1,
// the earrings, is Counter_R[11].
int& choiceOf(int category) { return Counter_R[kJewellery[category].counterIndex]; }

}  // namespace

// --- 2. Scene build and idle queueing ----------------------------------------------------------

engine::Scene* WeddingJewelleryDesign::createScene() { return sceneWithLayer<WeddingJewelleryDesign>(); }

WeddingJewelleryDesign::WeddingJewelleryDesign() : PanelDressupScene(kLayout) {}

// The character comes first because building it sets the choices to 0, the item that the right
// panel then tints.
void WeddingJewelleryDesign::buildScene()
{
    createCharacter();
    createLeftPanel();
    createRightPanel();
}

void WeddingJewelleryDesign::startScene() { schedule(&WeddingJewelleryDesign::RandomAnimation); }

void WeddingJewelleryDesign::createCharacter()
{
    characterLayer = engine::Layer::create();
    addChild(characterLayer, 0);
    brideSkeleton = createSkeletonAnimation(characterLayer, kSkeletonFile, kAtlasFile, 1.0f,
                                            scaled(kSkeletonPoint), kSkeletonZ);
    brideSkeleton->setAnimation(kIdleTrack, kStartAnimation, true);
    idleAnimations = kIdleAnimations;
    applyAnimations = kApplyAnimations;
    // The visit starts bare, and so does every category's choice.
    for (const JewelleryRow& row : kJewellery) {
        HideSlotGrouped(row.group);
        HideSlot(row.tenthSlot);
        Counter_R[row.counterIndex] = 0;
    }
}

// One panel is made and filled with category 0. Item 0 can be tinted without reading the counter,
// since createCharacter has just cleared it.
void WeddingJewelleryDesign::createRightPanel()
{
    PanelPages& panel = addItemPanel(static_cast<float>(I5_Width));
    fillItems(panel, 0, false);
    tintItem(panel, 0);
}

std::string WeddingJewelleryDesign::itemFile(int category, int k) const
{
    return getFormatedString(kItemPattern, category + 1, k);
}

// Only 0 to 10 count as items here. A stored -1 or 11 is reported as 0, while the counter itself
// keeps its value.
int WeddingJewelleryDesign::storedItem(int category) const
{
    const int stored = choiceOf(category);
    return stored >= 0 && stored < layout_.itemEntries ? stored : 0;
}

// Does nothing on frames where the track needs no more animations. Otherwise it queues four, with
// only the first chosen at random.
void WeddingJewelleryDesign::RandomAnimation(float)
{
    if (!WantsIdleAnimations(brideSkeleton, kIdleTrack)) return;
    // The remainder keeps the index within the list, 0 to 5 for six names. The list must not be
    // empty, or this would divide by zero.
    const std::string& first = idleAnimations[engine::Random::arc4random() % idleAnimations.size()];
    QueueAnimations(brideSkeleton, kIdleTrack, {first, "Idle", "Idle", "Idle_EB"});
}

// --- 3. Item taps ------------------------------------------------------------------------------

bool WeddingJewelleryDesign::itemTap(int k)
{
    const int c = currentCategory;
    const JewelleryRow& row = kJewellery[c];
    PanelPages& panel = currentItemPanel();
    Sprite* item = entryAt(panel, k);
    TapEffect(item);
    TapButtonSound();
    // A reference, so it still holds the previous item until the assignment further down. The old
    // tint has to be cleared before that.
    int& choice = choiceOf(c);
    if (choice != -1) setSelected(entryAt(panel, choice), false);
    categoryUsed[static_cast<std::size_t>(c)] = true;
    // Must follow the clearing above: if item 4 is tapped while it is the choice, it is cleared
    // and then set again, and ends up tinted.
    setSelected(item, true);
    praiseWhenIdle(kPraiseKind, kPraiseHold, 0);
    choice = k;

    if (k >= 1) playLockedAnimation(applyAnimations);
    // The category is emptied before anything is shown, so two of its items are never worn
    // together.
    HideSlotGrouped(row.group);
    HideSlotGrouped(row.tenthSlot);
    // Item 0 means none: the old piece is already off, so the tap ends here without a slot or a
    // sparkle.
    if (k == 0) return true;
    // For the necklace, item 4 shows "N04" and item 10 shows "N10".
    ShowSlot(k == kTenthItem ? std::string(row.tenthSlot) : getFormatedString(row.itemSlotPattern, k));
    for (int s = 0; s < row.sparkleCount; ++s)
        addParticle(this, scaled(row.sparkles[static_cast<std::size_t>(s)]));
    return true;
}
