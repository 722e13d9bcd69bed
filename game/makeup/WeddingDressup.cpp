// The bridal dress-up.
//
// Sections:
//   1. Tables: the frame's data, the categories, the dress sets, the bride
//   2. Scene build
//   3. Category switch and item taps
//   4. Slots of the dress and the accessories
//   5. Idle queueing and pose voices

#include "game/makeup/WeddingDressup.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/TrackEntry.hpp"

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

// One row per category, in thumbnail order: the slot of accessory item k, the group hidden
// before a change (a substring), the single slot of item 10 (necklace and bangles), the sparkle
// point (a design point). The dress has its own sets below.
struct DressCategoryRow {
    const char* name;
    const char* itemSlotPattern;
    const char* group;
    const char* tenthSlot;
    Vec2 sparkle;
    const char* voice;
};
// clang-format off
constexpr DressCategoryRow kDressCategories[] = {
    {"dress",          nullptr, nullptr, nullptr, {510, 462}, "Choose a nice dress.mp3"},
    {"waist belt",     "K_0%d", "K_0",   nullptr, {507, 466}, "Pick a nice waist belt.mp3"},
    {"hair accessory", "T0%d",  "T0",    nullptr, {503, 705}, "Select some hair accessories.mp3"},
    {"necklace",       "N0%d",  "N0",    "N10",   {506, 612}, "pick a stunning neck less.mp3"},
    {"bangles",        "B0%d",  "B0",    "B10",   {583, 491}, "Choose some nice suitable bangles.mp3"},
    {"nose ring",      "NR0%d", "NR0",   nullptr, {537, 673}, "Choose a nose ring for her.mp3"},
    {"earrings",       "ER0%d", "ER0",   nullptr, {518, 665}, "Choose the matching earrings.mp3"},
};
// clang-format on
constexpr std::size_t kCategories = std::size(kDressCategories);
constexpr int kDressCategory = 0;
constexpr int kTenthItem = 10;

constexpr auto kCategoryVoices = [] {
    std::array<const char*, kCategories> voices{};
    for (std::size_t c = 0; c < kCategories; ++c)
        voices[c] = kDressCategories[c].voice;
    return voices;
}();

// The dress set of dress item k: each pattern formatted with k + 1. The tenth dress (item 9)
// also wears the extra slots. The dress groups match every set by substring.
constexpr const char* kDressSetPatterns[] = {"0%d", "C_0%d", "C_S_L_0%d", "C_S_R_0%d", "Choli_0%d"};
constexpr int kTenthDress = 9;
constexpr const char* kTenthDressExtras[] = {"C_R_S_010", "C_L_S_010", "010"};
constexpr const char* kDefaultDress[] = {"00", "C_00", "C_S_L_00", "C_S_R_00", "Choli_00"};
constexpr const char* kDressGroups[] = {"C_0", "C_S_R_0", "C_S_L_0", "Choli_0"};
constexpr const char* kDressBodyPattern = "0%d";  // the slot that the next dress change hides first

// What the scene hides when it is built: the dress bodies, groups and single slots.
constexpr int kHiddenDressBodies = 10;  // "0%d" with 1..10
constexpr const char* kHiddenGroups[] = {
    "T0", "bindi", "C_S_R", "C_S_L", "C_0", "K_", "B0", "N0", "NR0", "ER0", "Choli_0",
};
constexpr const char* kHiddenSlots[] = {
    "10",  "B10",  "C_010", "bindi10",    "Choli_10", "DF_Necklesh", "ER10",      "K_10",
    "N10", "NR10", "T10",   "DF_Kandoro", "00",       "C_R_S_010",   "C_L_S_010",
};

// Up to 18 items per category are looked for; the dresses are ten, the accessories eleven.
constexpr const char* kItemPattern = "WD_SubPanel_%d_%d.png";  // assets 2..7, 0..10
constexpr Vec2 kThumbSlotPoints[] = {{67, 537}, {64, 354}, {62, 165}, {67, 527}, {64, 354}, {62, 165}};

constexpr PanelDressupScene::Layout kLayout{
    .screenName = "TalvorinBridge : WeddingDressup",
    .background = "WD_Bg_Ipad.png",
    .leftPanelImage = "WD_Panel_L.png",
    .rightPanelImage = "WD_Panel_R.png",
    .thumbPattern = "WD_MainPanel_Thumb_%d.png",
    .thumbSlotPoints = kThumbSlotPoints,
    .categoryVoices = kCategoryVoices,
    .itemEntries = 18,
    .rightPrevArrowY = 689,
    .openingVoice = "Lets give her a perfect Indian traditional look.mp3",
    .openingHold = 0.0f,
    .mainPanelSound = false,
    .categoryVoiceDelay = 1.0f,
    .categoryVoiceHold = 0.0f,
    .skipTintedItems = false,
    .pulseDown = 0.5f,
    .pulseUp = 0.5f,
    .completionVoice = nullptr,
};

// Item panels: category 0's in place, the others off to the right.
constexpr float kOtherPanelX = 300;
constexpr float kPanelSlide = 0.5f;

// The bride.
constexpr const char* kSkeletonFile = "final.json";
constexpr const char* kAtlasFile = "final.atlas";
constexpr Vec2 kSkeletonPoint{512, -10};  // not multiplied by the design ratios
constexpr int kSkeletonZ = 0;
constexpr int kIdleTrack = 1;
constexpr const char* kStartAnimation = "Idle";
const std::vector<std::string> kIdleAnimations = {"Idle_EB", "Idle", "Left", "Down", "Up"};
const std::vector<std::string> kPoseAnimations = {"pose_2", "pose_3", "pose_4", "pose"};
constexpr std::size_t kFirstLookAnimation = 2;  // idle queueing starts with Left, Down or Up
constexpr std::uint32_t kLookAnimations = 3;
// The line of an animation, where the assets have one; "%s" is the animation's name.
constexpr const char* kPoseVoicePattern = "Dressup_%s.mp3";  // assets pose|pose_2

int& choiceOf(int category) { return Counter_R_WD[category]; }

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* WeddingDressup::createScene() { return sceneWithLayer<WeddingDressup>(); }

WeddingDressup* WeddingDressup::create() { return engine::createAutoreleased<WeddingDressup>(); }

WeddingDressup::WeddingDressup() : PanelDressupScene(kLayout) {}

void WeddingDressup::buildScene()
{
    createBride();
    createLeftPanel();
    createRightPanel();
}

void WeddingDressup::startScene() { schedule(&WeddingDressup::RandomAnimation); }

void WeddingDressup::createBride()
{
    brideSkeleton =
        createSkeletonAnimation(this, kSkeletonFile, kAtlasFile, 1.0f, kSkeletonPoint, kSkeletonZ);
    brideSkeleton->setAnimation(kIdleTrack, kStartAnimation, true);
    idleAnimations = kIdleAnimations;
    poseAnimations = kPoseAnimations;
    hideEveryDressAndOrnament();
    // The stored choices.
    showDress(choiceOf(kDressCategory));
    for (int c = 1; c < static_cast<int>(kCategories); ++c)
        if (choiceOf(c) != -1) wearAccessory(c, choiceOf(c), false);
}

void WeddingDressup::hideEveryDressAndOrnament()
{
    for (int n = 1; n <= kHiddenDressBodies; ++n)
        HideSlot(getFormatedString(kDressBodyPattern, n));
    for (const char* group : kHiddenGroups)
        HideSlotGrouped(group);
    for (const char* slot : kHiddenSlots)
        HideSlot(slot);
}

void WeddingDressup::createRightPanel()
{
    itemPanels.reserve(kCategories);
    for (int c = 0; c < static_cast<int>(kCategories); ++c) {
        PanelPages& panel = addItemPanel(c == 0 ? static_cast<float>(I5_Width) : kOtherPanelX);
        fillItems(panel, c, true);
        tintItem(panel, choiceOf(c));
    }
    itemPanelRestPosition = itemPanels.front().layer->getPosition();
}

std::string WeddingDressup::itemFile(int category, int k) const
{
    return getFormatedString(kItemPattern, category + 1, k);
}

int WeddingDressup::storedItem(int category) const { return choiceOf(category); }

// --- 3. Category switch and item taps ----------------------------------------------------------

void WeddingDressup::showCategoryItems(int previous)
{
    engine::Layer* leaving = itemPanels[static_cast<std::size_t>(previous)].layer;
    leaving->stopAllActions();
    leaving->runAction(
        engine::MoveBy::create(kPanelSlide, {static_cast<float>(I5_Width) + kOtherPanelX, 0.0f}));
    PanelPages& coming = currentItemPanel();
    coming.layer->stopAllActions();
    coming.layer->runAction(engine::MoveTo::create(kPanelSlide, itemPanelRestPosition));
    showFirstPage(coming);
}

bool WeddingDressup::itemTap(int k)
{
    const int c = currentCategory;
    PanelPages& panel = currentItemPanel();
    Sprite* item = entryAt(panel, k);
    if (c != kDressCategory && isSelected(item)) return false;
    TapEffect(item);
    TapButtonSound();
    categoryUsed[static_cast<std::size_t>(c)] = true;
    playLockedAnimation(poseAnimations);

    int& choice = choiceOf(c);
    const int old = choice;
    const bool takeBack = c == kDressCategory && isSelected(item);
    if (takeBack) {
        setSelected(item, false);
        choice = -1;
    } else {
        if (old != -1) setSelected(entryAt(panel, old), false);
        setSelected(item, true);
        choice = k;
    }
    if (c == kDressCategory)
        changeDress(old, takeBack ? -1 : k);
    else
        wearAccessory(c, k, true);
    return true;
}

// --- 4. Slots of the dress and the accessories -------------------------------------------------

void WeddingDressup::showDress(int k)
{
    if (k == -1) {
        for (const char* slot : kDefaultDress)
            ShowSlot(slot);
        return;
    }
    for (const char* pattern : kDressSetPatterns)
        ShowSlot(getFormatedString(pattern, k + 1));
    if (k == kTenthDress)
        for (const char* slot : kTenthDressExtras)
            ShowSlot(slot);
}

void WeddingDressup::changeDress(int old, int k)
{
    addParticle(this, scaled(kDressCategories[kDressCategory].sparkle));
    for (const char* group : kDressGroups)
        HideSlotGrouped(group);
    HideSlot(getFormatedString(kDressBodyPattern, old + 1));
    HideSlot(kTenthDressExtras[0]);
    HideSlot(kTenthDressExtras[1]);
    if (k != -1) HideSlot(kTenthDressExtras[2]);
    showDress(k);
}

// Item 0 is none: its slot name is one the skeleton does not have, so it is not shown at all.
void WeddingDressup::wearAccessory(int category, int k, bool sparkle)
{
    const DressCategoryRow& row = kDressCategories[category];
    if (row.tenthSlot) HideSlot(row.tenthSlot);
    if (sparkle && k >= 1) addParticle(this, scaled(row.sparkle));
    HideSlotGrouped(row.group);
    if (k < 1) return;
    ShowSlot(getFormatedString(row.itemSlotPattern, k));
    if (row.tenthSlot && k == kTenthItem) ShowSlot(row.tenthSlot);
}

// --- 5. Idle queueing and pose voices ----------------------------------------------------------

void WeddingDressup::RandomAnimation(float)
{
    if (WantsIdleAnimations(brideSkeleton, kIdleTrack)) {
        const std::size_t look = kFirstLookAnimation + engine::Random::arc4random() % kLookAnimations;
        QueueAnimations(brideSkeleton, kIdleTrack, {idleAnimations[look], "Idle_EB", "Idle", "Idle"});
    }
    // After the Level tap has stopped every sound, no new line starts.
    const engine::TrackEntry* current = brideSkeleton->getCurrent(kIdleTrack);
    if (!current || isLeaving()) return;
    const std::string& animation = current->getAnimationName();
    if (animation != lastVoicedAnimation) {
        background->stopAllActions();
        stopPoseVoice();
    }
    if (background->getNumberOfRunningActions() != 0) return;
    std::string voice = kPoseVoicePattern;
    voice.replace(voice.find("%s"), 2, animation);
    if (!engine::FileUtils::getInstance()->isFileExist(voice)) return;
    lastVoicedAnimation = animation;
    background->runAction(engine::DelayTime::create(current->getDuration()));
    stopPoseVoice();
    poseVoiceId = engine::SimpleAudioEngine::getInstance()->playEffect(voice);
}

// A stopped line's id is dropped, so the frames that follow stop nothing.
void WeddingDressup::stopPoseVoice() { stopAndForget(poseVoiceId); }
