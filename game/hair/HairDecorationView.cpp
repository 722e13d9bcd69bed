// The hair decoration activity.
//
// Sections:
//   1. Tables: categories, per-style layers and tap areas, pin rectangles, panels, sounds
//   2. Scene build
//   3. Touch routing
//   4. Panels and paging
//   5. Items, the spray and completion
//   6. Stickers: creation, close buttons, pickup, gestures, release, visibility
//   7. Voice lines and the exit

#include "game/hair/HairDecorationView.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/toolkit/CCImageChange.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <algorithm>
#include <cmath>

using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

const int all_Itme_count[kHairDecorCategoryCount] = {10, 20, 20, 20};
// Filled with the 1-based item number, so item 7 of category 2 is "HS_CP7.png". The category index
// is shared with all_Itme_count, Create_Clip_Art and kCategoryLines, so a new category needs an
// entry at the same index in each.
const char* const All_Itme_Fist_Word[kHairDecorCategoryCount] = {
    "HS_CB%d.png",
    "HS_GJ%d.png",
    "HS_CP%d.png",
    "HS_JL%d.png",
};
// Category 0 (the colour bottles) makes no sticker.
const char* const Create_Clip_Art[kHairDecorCategoryCount] = {
    "",
    "HS_GJUse%d.png",
    "HS_CPUse%d.png",
    "HS_JLUse%d.png",
};

// Neither pointer owns its layer: init() adds both layers as children of the scene, and the
// destructor clears the pointers.
ParticleSetup* P21ParObj = nullptr;
HintAnimation* P21HintObj = nullptr;

namespace {

constexpr const char* kScreenName = "pellucaro : HairDecorationView";

// One coordinate of a design position: the first term is multiplied by the design ratio of
// its axis, the rest of the sum is added as it stands.
struct DesignCoord {
    float term;
    float offset = 0.0f;
};
struct DesignPos {
    DesignCoord x;
    DesignCoord y;
};

// The offset is added after the scaling and is not scaled itself. For a y of {716.66, -70}, a
// ratio of 1 gives 646.66 and a ratio of 0.5 gives 358.33 - 70 = 288.33.
Vec2 designPoint(const DesignPos& p)
{
    return {p.x.term * DesignScaleX() + p.x.offset, p.y.term * DesignScaleY() + p.y.offset};
}

// The panels' edge column: x less 3 x I5_Width1 (the wide layout's margin).
float leftMargin() { return 3.0f * static_cast<float>(I5_Width1); }
// The margin is taken off after the scaling, so it stays the same at any design ratio. With x 160,
// a ratio of 1 and I5_Width1 at 10, the result is 160 - 30 = 130.
Vec2 leftEdgePoint(float x, float y) { return {x * DesignScaleX() - leftMargin(), y * DesignScaleY()}; }

// A hair area's tap box: an invisible sprite's scale and design position.
struct TapAreaRow {
    // The scale stretches the sprite's bounding box, and that box is what the touch test reads.
    Vec2 scale;
    DesignPos position;
};
// A pin put in during the hair design.
struct PresetPinRow {
    DesignPos position;
    float rotation;
};

// One row per hairstyle (1-4).
struct HairStyleRow {
    // Says how many leading entries of raised and tapAreas are in use, and how many hair layers
    // are built. Hairstyle 4 has three, so its empty fourth tap area is not read.
    int tapAreaCount;
    const char* layerPattern;    // the uncoloured layer k
    // The colour goes in before the layer: hairstyle 1 with colour 4 on layer 2 is
    // "HS_HairColor1_4_2.png".
    const char* sprayedPattern;  // colour c (1-10), layer k
    DesignPos layerPosition;
    std::array<bool, 4> raised;  // layers at z 3 (the others at z 1)
    std::array<TapAreaRow, 4> tapAreas;
    // Only this many leading presetPins are placed; the rest of the array is default filling.
    int presetPinCount;
    std::array<PresetPinRow, 3> presetPins;
    bool pairedLayers;  // areas 3 and 4 recolour layers 3 and 4 together
};

// clang-format off
constexpr HairStyleRow HairDecorStyleTable[4] = {
    {4, "HS_HairColor1_0_%d.png", "HS_HairColor1_%d_%d.png", {{505}, {518}}, {false, false, true, true},
     {{{{1.0f, 1.5f}, {{371.02f, 137}, {716.66f, -70}}},
       {{0.6f, 1.2f}, {{391.99f, 137}, {433.13f, -35}}},
       {{1.0f, 1.0f}, {{366.03f, 137}, {551.93f, -60}}},
       {{1.0f, 1.0f}, {{385.0f, 137}, {562.92f, -60}}}}},
     2, {{{{{376.22f, -25}, {522.77f, 35}}, -30}, {{{640.79f, 20}, {526.77f, 35}}, 30}}}, true},
    {4, "HS_HairColor2_0_%d.png", "HS_HairColor2_%d_%d.png", {{505}, {518}}, {false, false, true, true},
     {{{{1.0f, 2.0f}, {{374.02f, 145}, {743.62f, -120}}},
       {{0.5f, 1.0f}, {{395.98f, 137}, {497.02f, -90}}},
       {{1.0f, 1.0f}, {{400.97f, 137}, {604.85f, -120}}},
       {{1.0f, 1.0f}, {{390.99f, 137}, {608.84f, -120}}}}},
     3, {{{{{400, -30}, {487, 50}}, -30}, {{{507, 30}, {472, 40}}, 30}, {{{623, 20}, {494, 40}}, 30}}}, true},
    {4, "HS_HairColor3_0_%d.png", "HS_HairColor3_%d_%d.png", {{505}, {418}}, {false, true, true, true},
     {{{{0.9f, 2.0f}, {{384.0f, 137}, {729.64f, -80}}},
       {{0.1f, 1.0f}, {{243.23f, 157}, {595.86f, -60}}},
       {{0.1f, 1.0f}, {{528.76f, 110}, {602.85f, -60}}},
       {{0.5f, 1.0f}, {{373.02f, 137}, {496.03f, -60}}}}},
     1, {{{{{505}, {550}}, 0}}}, false},
    {3, "HS_HairColor4_0_%d.png", "HS_HairColor4_%d_%d.png", {{505}, {518}}, {false, false, true, false},
     {{{{0.5f, 0.5f}, {{549.73f, 120}, {685.71f, -120}}},
       {{1.0f, 1.5f}, {{391.99f, 137}, {584.88f, -130}}},
       {{0.5f, 1.0f}, {{382.0f, 137}, {787.55f, -130}}},
       {}}},
     1, {{{{{563}, {700}}, 0}}}, false},
};
// clang-format on

// Where a dropped pin counts as put into the hair, per hairstyle (layer coordinates, bounds
// excluded): x from, x to, y from, y to.
struct PinArea {
    // All four comparisons are strict. For hairstyle 1 an x of 348.28 is outside and 349 is
    // inside.
    float minX, maxX, minY, maxY;
    bool holds(const Vec2& p) const { return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY; }
};
// clang-format off
constexpr PinArea HairPinAreaRects[4] = {
    {348.28f, 673.75f, 308.17f, 717.5f},
    {361.26f, 691.72f, 350.1f, 757.43f},
    {349.28f, 685.73f, 300.18f, 720.49f},
    {346.28f, 685.73f, 339.12f, 789.38f},
};
// clang-format on

constexpr const char* kHairTapAreaFile = "HS_hairDummy.png";
constexpr const char* kPresetPinFile = "HS_Pin5.png";
constexpr int kHairLayerZ = 1;
constexpr int kRaisedHairLayerZ = 3;
constexpr int kTapAreaZ = 5;
constexpr int kPresetPinZ = 10;
constexpr float kPresetPinScale = 1.2f;

// Scene nodes.
constexpr const char* kBackgroundFile = "HS_BG.png";
constexpr const char* kBodyFile = "HD_CharacterBody.png";
constexpr Vec2 kBodyPosition{506, 276};
constexpr float kBodyScaleX = 0.97f;
constexpr engine::Color4B kBottomBand{0, 0, 0, 100};
constexpr float kBottomBandHeight = 100.0f;
constexpr int kHelperLayerZ = 1000;  // the particle and hint layers

// Buttons: the Level button's x less the margin, y below the window top (no design factors).
constexpr const char* kDoneButtonFile = "SettingDone.png";
constexpr float kLevelButtonX = 180.0f;
constexpr float kLevelButtonBelowTop = 70.0f;
constexpr int kTopButtonZ = 10000;
constexpr int kParkedButtonZ = 25;

// The panels (x values less the margin).
constexpr int kPanelZ = 10;
constexpr int kOnPanelZ = 2;
constexpr float kPanelHiddenShift = 500.0f;  // plus the margin, at the start
constexpr const char* kSideButtonFile = "Panle_Side_Btn.png";
constexpr const char* kSideButtonCollapsedFile = "Panle_Side_Btn1.png";
constexpr const char* kPanelImageFile = "Img_Deoction_panel.png";
constexpr const char* kCategoryButtonPattern = "HS_Button%d.png";
constexpr const char* kPreviousArrowFile = "Main_Panle_Next.png";
constexpr const char* kNextArrowFile = "Main_Panle_Prv.png";
constexpr Vec2 kSideButtonPoint{160, 590};
constexpr Vec2 kPanelImagePoint{70, 405};
constexpr Vec2 kFirstCategoryButton{65, 585};
// Taken off the already scaled y, so the spacing does not follow the design ratio. At a ratio of 1
// the buttons stand at y 585, 460, 335 and 210.
constexpr float kCategoryButtonStep = 125.0f;
constexpr Vec2 kPreviousArrowPoint{65, 685};
constexpr Vec2 kNextArrowPoint{65, 130};
constexpr float kItemSlotX = 69.0f;
constexpr float kItemSlotTopY = 580.0f;
constexpr float kItemSlotStep = 125.0f;

// Panel moves (layer coordinates, no design factors).
constexpr float kPanelSlideSeconds = 0.2f;
constexpr float kItemPanelSlideSeconds = 0.3f;
// This wait adds no movement, but it keeps the category panel running an action. The side buttons
// and items check for that, so they stay shut for about 1.2 s after a slide starts (0.2 + 1.0).
constexpr float kPanelSettleSeconds = 1.0f;
constexpr float kPanelCollapsedX = -155.0f;
// Must equal the distance of kPanelCollapsedX from 0, because opening adds it to the collapsed x:
// -155 + 155 = 0.
constexpr float kPanelCollapseStep = 155.0f;
constexpr Vec2 kPanelOutOfView{-500, 0};
constexpr float kItemScaleSeconds = 0.2f;
constexpr float kItemElasticPeriod = 0.2f;

// Opacity as state.
constexpr std::uint8_t kDimmed = 150;

// The delete button, the sticker hint and the spray bottle (x: design term, then + 900 + margin).
constexpr const char* kDeleteButtonFile = "HS_Delete.png";
constexpr const char* kStickerHintFile = "StickerHint.png";
constexpr DesignPos kDeleteButtonPos{{70.5f, 900}, {163.61f}};
constexpr DesignPos kStickerHintPos{{64.52f, 900}, {598.86f, -150}};
constexpr int kDeleteButtonZ = 700;
constexpr int kStickerHintZ = 10;
constexpr const char* kSprayBottleFile = "HS_SprayBottle.png";
constexpr const char* kSprayBottlePressedFile = "HS_SprayBottle1.png";
constexpr const char* kSprayMistFile = "HS_Spray1.png";
constexpr int kSprayBottleZ = 700;
// In the bottle's own coordinates, since the mist is the bottle's child.
constexpr Vec2 kSprayMistRest{-20, 180};

// The spray: four presses 0.3 s apart, each with its bottle image and mist point; the mist's
// images in the same rhythm.
struct SprayPress {
    const char* bottleFile;
    Vec2 mistPoint;
};
// Pressed and released images alternate and end on the released one, so the bottle is back in its
// resting image for the next spray.
constexpr SprayPress kSprayPresses[4] = {
    {kSprayBottlePressedFile, {-20, 175}},
    {kSprayBottleFile, {-20, 187}},
    {kSprayBottlePressedFile, {-20, 175}},
    {kSprayBottleFile, {-20, 187}},
};
constexpr const char* kSprayMistFrames[4] = {"HS_Spray2.png", "HS_Spray3.png", "HS_Spray2.png",
                                             "HS_Spray3.png"};
constexpr const char* kSpraySound = "spray.mp3";
constexpr float kSprayStepSeconds = 0.3f;
constexpr float kSprayBottleDrop = 90.0f;  // the bottle stands this far below the area
// Falls inside the last of the four presses, which starts at about 0.9 s, so the colour changes
// while the mist is still showing.
constexpr float kRecolourDelay = 1.0f;
constexpr float kBurstDelay = 0.02f;
constexpr float kShowIndicationDelay = 5.0f;

// Hints.
constexpr Vec2 kTapHintPoint{514, 543};
constexpr float kTapHintDelay = 0.02f;

// Stickers.
constexpr DesignPos kNewStickerPos{{500}, {336}};
constexpr int kNewStickerZ = 10;
// Above the 10 of new stickers and preset pins, so a held sticker is drawn over them.
constexpr int kHeldStickerZ = 12;
constexpr const char* kCloseButtonFile = "close.png";
constexpr int kCloseButtonZ = 10;
constexpr int kRetaggedCloseButtonZ = 6;
constexpr float kCloseButtonShownScale = 2.0f;
constexpr const char* kLoosePinPattern = "HS_CPUse%d.png";
constexpr const char* kInsertedPinPattern = "HS_CPUse_%d.png";
// Both limits are exclusive, and a pinch step that would reach or pass one is dropped, not
// clamped.
constexpr float kStickerScaleMin = 0.5f;
constexpr float kStickerScaleMax = 1.2f;
constexpr float kDegreesPerRadian = 57.29578f;

// Timings (seconds).
constexpr float kStartVocalDelay = 1.0f;
constexpr float kIdleVocalInterval = 15.0f;
constexpr float kKeyBackDelay = 1.0f;
constexpr float kItemTapLock = 0.5f;
constexpr const char* kTapSoundFile = "common pick.mp3";  // TapSound's, as the exit sound
constexpr float kLevelButtonBounce = 0.3f;
constexpr float kLevelButtonBounceScale = 1.1f;
constexpr float kLevelScreenDelay = 0.6f;
constexpr Vec2 kCompletionBurst{512, 384};

// Voice lines, all plain effects.
constexpr const char* kOpeningLine = "hair styles are incomplete.mp3";
// The null entry means that choosing the hair colours starts no line and leaves the current one
// playing.
constexpr const char* kCategoryLines[kHairDecorCategoryCount] = {
    nullptr,
    "Select some flowery accessories.mp3",
    "Select some trendy pins.mp3",
    "Pick some traditional accessories.mp3",
};
// Drawn 1-12; even numbers say nothing.
constexpr const char* kStickerPraise[12] = {
    "amazing.mp3", nullptr, "favourite.mp3", nullptr, "very unique.mp3", nullptr,
    "stylish.mp3", nullptr, "superb.mp3",    nullptr, "pretty.mp3",      nullptr,
};
// Drawn 1-5.
constexpr const char* kIdleLines[5] = {
    "Everything is so nice, help her to choose one.mp3",
    "Latest collection is so good. pick a nice one for her.mp3",
    "We have so many varieties, she can't wait to try it.mp3",
    "Without accessories,dress up is incomplete,come back_.mp3",
    "Wow! what a collection! Help her to select one.mp3",
};

// Scheduler keys of the steps that are not (float) members.
constexpr const char* kEnableTouchKey = "EnableTouch";

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

// A node shrunk to nothing has a box of a single point: it takes no touch.
bool holdsPoint(const engine::Node* node, const Vec2& point)
{
    if (!node) return false;
    const engine::Rect box = node->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(point);
}

// Running actions serve as locks throughout this view: on the background for the whole scene, on
// the category panel for side buttons and items, and on the bottle for sprays. An action added to
// one of these nodes therefore also blocks input.
bool isRunningActions(const engine::Node* node) { return node && node->getNumberOfRunningActions() > 0; }

engine::ActionInterval* elasticScale(float scale)
{
    return engine::EaseElasticOut::create(engine::ScaleTo::create(kItemScaleSeconds, scale),
                                          kItemElasticPeriod);
}

// Items come and go with an elastic scale; shown at once, at scale 1 or 0.
void showItem(Sprite* item) { item->setScale(1.0f); }
void hideItem(Sprite* item) { item->setScale(0.0f); }
void growItem(Sprite* item) { item->runAction(elasticScale(1.0f)); }
void shrinkItem(Sprite* item) { item->runAction(elasticScale(0.0f)); }
// The four functions are matched by position: show, hide, grow, shrink. They share one signature,
// so a swapped pair would still compile.
const PagedPanelStyle kItemPageStyle{
    HairDecorationView::kPageSize, kUsableOpacity, kDimmed, {showItem, hideItem, growItem, shrinkItem}};

// The number a pin keeps in its z position (0 for the other stickers).
int pinNumber(const engine::Node* sticker) { return static_cast<int>(sticker->getPositionZ()); }

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* HairDecorationView::createScene() { return sceneWithLayer<HairDecorationView>(); }

HairDecorationView* HairDecorationView::create() { return engine::createAutoreleased<HairDecorationView>(); }

HairDecorationView::HairDecorationView() : itemPages(kItemPageStyle) {}

// This has to be done here, while the child list still exists; the base class destructor runs
// after this body.
HairDecorationView::~HairDecorationView()
{
    // The globals only ever point at the running scene's layers.
    for (engine::Node* child : getChildren()) {
        // The pointers are compared before they are cleared, so a newer scene that has already
        // stored its own layers keeps them.
        if (child == P21ParObj) P21ParObj = nullptr;
        if (child == P21HintObj) P21HintObj = nullptr;
    }
}

// The order matters. The hairstyle is brought into range before any table is read, the category
// panel exists before buildHairStyle() slides it in, and the per-frame update starts after the
// hint and delete button it touches are created.
bool HairDecorationView::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);

    if (WhichHairStyle < 1 || WhichHairStyle > 4) {
        engine::logf(engine::LogLevel::Warning, "HairDecorationView",
                     "hairstyle %d is none of 1-4; showing hairstyle 1", WhichHairStyle);
        // The corrected value is written back, because the later table reads all index with
        // WhichHairStyle - 1 and need 0 to 3.
        WhichHairStyle = 1;
    }
    categoryUsed = {};
    levelCompleted = false;
    stickerScaleMin = kStickerScaleMin;
    stickerScaleMax = kStickerScaleMax;
    // The same colour that tapItem() gives for the first bottle (0 + 1 for hairstyle 1, 10 - 0 for
    // the others), so a spray before any bottle is tapped uses the first bottle's colour.
    HairColourIndex = WhichHairStyle == 1 ? 1 : 10;
    HairTapAreaCount = HairDecorStyleTable[WhichHairStyle - 1].tapAreaCount;

    // Both helpers become children of this scene, which keeps them alive and lets the destructor
    // find them.
    ParticleSetup* particles = ParticleSetup::create();
    HintAnimation* hints = HintAnimation::create();
    P21ParObj = particles;
    P21HintObj = hints;
    addChild(particles, kHelperLayerZ);
    addChild(hints, kHelperLayerZ);

    buildButtons();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Besides being the backdrop, this node is the scene's busy flag: isBusy() looks for running
    // actions on it. Animating it would make the scene ignore touches.
    backgroundImage = createSprite(this, kBackgroundFile, win.width / 2, win.height / 2);
    applyWideLayout();
    auto* band = engine::LayerColor::create(kBottomBand);
    band->changeHeight(kBottomBandHeight);
    addChild(band);
    characterLayer = engine::Layer::create();
    characterLayer->setPosition(0, 0);
    addChild(characterLayer, 0);
    createSprite(characterLayer, kBodyFile, designPoint(kBodyPosition.x, kBodyPosition.y))
        ->setScaleX(kBodyScaleX);

    buildCategoryPanel();
    buildItemPanel();

    deleteButton = createSprite(this, kDeleteButtonFile,
                                designPoint(kDeleteButtonPos) + Vec2(leftMargin(), 0), kDeleteButtonZ);
    stickerHint = createSprite(this, kStickerHintFile, designPoint(kStickerHintPos) + Vec2(leftMargin(), 0),
                               kStickerHintZ);
    buildSprayBottle();
    buildHairStyle();

    // Must stay after the sticker hint and delete button are created, since update() uses both
    // without a null check.
    scheduleUpdate();
    scheduleOnce(&HairDecorationView::Start_Vocal, kStartVocalDelay);
    schedule(&HairDecorationView::idleVocal, kIdleVocalInterval);
    // With all touches delivered together, the handlers get a vector, which the two-finger gesture
    // needs.
    addInputListeners(TouchKind::AllAtOnce, kKeyBackDelay);
    return true;
}

void HairDecorationView::buildButtons()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addSettingButtons({.level = {kLevelButtonX - leftMargin(), win.height - kLevelButtonBelowTop},
                       .levelZ = kTopButtonZ,
                       .nextZ = kParkedButtonZ,
                       .backZ = kParkedButtonZ});
    doneButton = createSprite(this, kDoneButtonFile, -OffscreenPosition.x, win.height - kLevelButtonBelowTop,
                              kTopButtonZ);
}

void HairDecorationView::buildCategoryPanel()
{
    categoryPanel = engine::Layer::create();
    // Starts out of sight on the left; buildHairStyle() slides it in once the scene is complete.
    categoryPanel->setPosition(-(kPanelHiddenShift + leftMargin()), 0);
    addChild(categoryPanel, kPanelZ);
    categorySideButton = createSprite(categoryPanel, kSideButtonFile,
                                      leftEdgePoint(kSideButtonPoint.x, kSideButtonPoint.y), kOnPanelZ);
    createSprite(categoryPanel, kPanelImageFile, leftEdgePoint(kPanelImagePoint.x, kPanelImagePoint.y),
                 kOnPanelZ);
    for (int i = 1; i <= kHairDecorCategoryCount; ++i) {
        Vec2 at = leftEdgePoint(kFirstCategoryButton.x, kFirstCategoryButton.y);
        at.y -= kCategoryButtonStep * static_cast<float>(i - 1);
        Sprite* button =
            createSprite(categoryPanel, getFormatedString(kCategoryButtonPattern, i), at, kOnPanelZ);
        // Kept in category order, so a button's position in this list is the category number that
        // onTouchesBegan() passes on.
        categoryButtons.emplace_back(button);
    }
}

void HairDecorationView::buildItemPanel()
{
    itemPanel = engine::Layer::create();
    itemPanel->setPosition(-(kPanelHiddenShift + leftMargin()), 0);
    addChild(itemPanel, kPanelZ);
    itemSideButton = createSprite(itemPanel, kSideButtonFile,
                                  leftEdgePoint(kSideButtonPoint.x, kSideButtonPoint.y), kOnPanelZ);
    createSprite(itemPanel, kPanelImageFile, leftEdgePoint(kPanelImagePoint.x, kPanelImagePoint.y),
                 kOnPanelZ);
    previousArrow = createSprite(itemPanel, kPreviousArrowFile,
                                 leftEdgePoint(kPreviousArrowPoint.x, kPreviousArrowPoint.y), kOnPanelZ);
    // There is no page before the first one, so the arrow starts dimmed. Opacity is the enabled
    // state here.
    previousArrow->setOpacity(kDimmed);
    nextArrow = createSprite(itemPanel, kNextArrowFile, leftEdgePoint(kNextArrowPoint.x, kNextArrowPoint.y),
                             kOnPanelZ);
    itemPages.setArrows(previousArrow, nextArrow);

    // Emptied first so that building again does not append a second set of slots behind the old
    // ones.
    DecorItemSlots.clear();
    for (int slot = 0; slot < kPageSize; ++slot) {
        Vec2 at = leftEdgePoint(kItemSlotX, kItemSlotTopY);
        at.y -= kItemSlotStep * static_cast<float>(slot);
        DecorItemSlots.push_back(at);
    }
    // Items of all categories and pages are created up front and share the same few slots. Scale
    // alone decides which of them show and take taps.
    for (int c = 0; c < kHairDecorCategoryCount; ++c) {
        for (int n = 1; n <= all_Itme_count[c]; ++n) {
            Sprite* item =
                createSprite(itemPanel, getFormatedString(All_Itme_Fist_Word[c], n),
                             DecorItemSlots[static_cast<std::size_t>((n - 1) % kPageSize)], kOnPanelZ);
            // Scale 0 hides the item and also gives it an empty box. The pager's grow and show
            // functions bring it to 1 when its page comes.
            item->setScale(0.0f);
            itemSprites[static_cast<std::size_t>(c)].emplace_back(item);
        }
    }
}

void HairDecorationView::buildSprayBottle()
{
    sprayBottle = createSprite(this, kSprayBottleFile, OffscreenPosition, kSprayBottleZ);
    // As a child at z -1 the mist is drawn behind the bottle and travels with it, so only the
    // bottle has to be moved.
    sprayMist = createSprite(sprayBottle, kSprayMistFile, kSprayMistRest, -1);
}

void HairDecorationView::buildHairStyle()
{
    const HairStyleRow& style = HairDecorStyleTable[WhichHairStyle - 1];
    // k is 1-based because it goes into the file names; the arrays use k - 1.
    for (int k = 1; k <= HairTapAreaCount; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        Sprite* layer =
            createSprite(this, getFormatedString(style.layerPattern, k), OffscreenPosition, kHairLayerZ);
        if (style.raised[index]) layer->setLocalZOrder(kRaisedHairLayerZ);
        hairLayers[index] = layer;
        Sprite* area = createSprite(this, kHairTapAreaFile, OffscreenPosition, kTapAreaZ);
        // Invisible but still tappable: holdsPoint() looks only at the bounding box, not at
        // visibility.
        area->setVisible(false);
        area->setScale(style.tapAreas[index].scale.x, style.tapAreas[index].scale.y);
        hairTapAreas[index] = area;
    }
    // These pins are plain children and are not entered in stickers, so they cannot be picked up,
    // dragged or deleted.
    for (int p = 0; p < style.presetPinCount; ++p) {
        const PresetPinRow& row = style.presetPins[static_cast<std::size_t>(p)];
        Sprite* pin = createSprite(this, kPresetPinFile, designPoint(row.position), kPresetPinZ);
        pin->setScale(kPresetPinScale);
        pin->setRotation(row.rotation);
    }

    // The trailing wait keeps the side button from reacting until about 1.2 s after the slide
    // begins.
    categoryPanel->runAction(Sequence::create(engine::MoveTo::create(kPanelSlideSeconds, Vec2(0, 0)),
                                              engine::DelayTime::create(kPanelSettleSeconds)));

    // Layers and tap areas were created out of view; from here on they stand in their places and
    // can be sprayed.
    for (int k = 1; k <= HairTapAreaCount; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        hairLayers[index]->setPosition(designPoint(style.layerPosition));
        hairTapAreas[index]->setPosition(designPoint(style.tapAreas[index].position));
    }
}

// --- 3. Touch routing --------------------------------------------------------------------------

bool HairDecorationView::isBusy() const { return isRunningActions(backgroundImage); }

// Every touch stops the idle line (once: its id is then forgotten); a touch that begins or ends
// starts the 15-s wait again.
void HairDecorationView::restartIdleWait(bool reschedule)
{
    // Runs for moves too. A move removes the timer without setting it again, so a drag of more
    // than 15 s is not interrupted by an idle line; the release starts the wait.
    stopAndForget(idleSoundId);
    unschedule(&HairDecorationView::idleVocal);
    if (reschedule) schedule(&HairDecorationView::idleVocal, kIdleVocalInterval);
}

// Checks run from the most specific target to the least: exit, close buttons, delete button,
// panels, items, stickers, hair. Some steps end the touch and others let it go on, so moving one
// changes what a single tap can trigger.
void HairDecorationView::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    // The unconverted point is kept beside touchPoint because each panel's children have boxes in
    // that panel's own space, which shifts as the panel slides.
    const Vec2 gl = touches.front()->getLocation();
    storeTouchPoint(touches.front());
    const Vec2 categoryPoint = categoryPanel->convertToNodeSpace(gl);
    const Vec2 itemPoint = itemPanel->convertToNodeSpace(gl);

    restartIdleWait(true);
    if (isBusy()) return;

    // Opacity is the enabled state: a dimmed Level button is drawn but does not exit.
    if (holdsPoint(levelButton, touchPoint) && levelButton->getOpacity() == kUsableOpacity) {
        exitToLevelMap();
        return;
    }
    // Has to come before hideCloseButtons(), which shrinks the close buttons to nothing; after
    // that no tap could hit them.
    if (tapCloseButton() || toggleDeleteMode()) return;
    hideCloseButtons();

    // Read before the toggle below. The later tests ask again on purpose: a toggle or an opening
    // started by this touch makes the panel busy, so the same touch does not also tap an item.
    const bool panelIdle = !isRunningActions(categoryPanel);
    if (panelIdle && holdsPoint(categorySideButton, categoryPoint)) toggleCategoryPanel();
    for (int i = 0; i < kHairDecorCategoryCount; ++i) {
        // The touch is not ended here. If the choice opened the item panel, the busy category
        // panel blocks the side button and items for the rest of this touch.
        if (holdsPoint(categoryButtons[static_cast<std::size_t>(i)].get(), categoryPoint)) chooseCategory(i);
    }
    // The side button while the panel is idle, and the touch goes on; otherwise the arrows.
    if (!isRunningActions(categoryPanel) && holdsPoint(itemSideButton, itemPoint)) {
        // Does nothing while the item panel is closed, though the touch still goes on to the steps
        // below.
        if (itemPanelOpen) closeItemPanel();
    } else if (holdsPoint(previousArrow, itemPoint)) {
        pageBack();
        return;
    } else if (holdsPoint(nextArrow, itemPoint)) {
        pageForward();
        return;
    }
    if (!isRunningActions(categoryPanel)) {
        // Goes through the whole category, not just the page on show; takesTap() decides for each
        // index and gets the unconverted point.
        const auto& items = itemSprites[static_cast<std::size_t>(currentCategory)];
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (itemPages.takesTap(static_cast<int>(j), gl)) tapItem(static_cast<int>(j));
        }
    }
    // Stickers come before the hair, so touching one that lies over a tap area picks it up and
    // does not spray.
    if (pickUpSticker()) return;
    for (int k = 1; k <= HairTapAreaCount; ++k) {
        // Tap areas can overlap. The first hit puts the bottle in action and sprayHairArea()
        // refuses a busy bottle, so the lowest-numbered area under the finger wins.
        if (holdsPoint(hairTapAreas[static_cast<std::size_t>(k - 1)], touchPoint)) sprayHairArea(k);
    }
}

void HairDecorationView::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    // Kept current during the drag as well as at its start and end, so touchPoint is the latest
    // position reported for the first touch in the event.
    storeTouchPoint(touches.front());
    restartIdleWait(false);
    if (isBusy() || !selectedSticker) return;

    // Two touches in one event turn and scale the sticker, one drags it, and three or more do
    // nothing.
    if (touches.size() == 2 && stickerGestureOn == 1) {
        rotateAndPinch(touches[0], touches[1]);
    } else if (touches.size() == 1 && stickerGestureOn == 1 && stickerDragOn == 1) {
        // Moves by the finger's delta, so the sticker keeps its offset from the finger and does
        // not jump to it.
        selectedSticker->setPosition(selectedSticker->getPosition() + touches.front()->getDelta());
    }
}

void HairDecorationView::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    restartIdleWait(true);
    if (isBusy()) return;
    // Any finger that lifts ends the hold. If one of two fingers stays down, its moves find no
    // selected sticker and are ignored.
    ToolTouchEnd();
}

// --- 4. Panels and paging ----------------------------------------------------------------------

void HairDecorationView::toggleCategoryPanel()
{
    TapSound();
    const bool collapse = !categoryPanelCollapsed;
    // Collapsing goes to a fixed x, while opening is relative to the current x. The opening move
    // therefore relies on the collapse having finished, which the caller ensures by checking that
    // the panel is idle.
    const Vec2 target = collapse ? Vec2(kPanelCollapsedX, categoryPanel->getPositionY())
                                 : categoryPanel->getPosition() + Vec2(kPanelCollapseStep, 0);
    categorySideButton->setTexture(collapse ? kSideButtonCollapsedFile : kSideButtonFile);
    categoryPanel->runAction(Sequence::create(engine::MoveTo::create(kPanelSlideSeconds, target),
                                              engine::DelayTime::create(kPanelSettleSeconds)));
    categoryPanelCollapsed = collapse;
}

void HairDecorationView::chooseCategory(int category)
{
    // Also runs when the item panel is already open; then only the items change and neither panel
    // moves.
    TapSound();
    currentCategory = category;
    if (const char* line = kCategoryLines[category]) {
        // The line being spoken is cut first, so two instruction lines do not overlap.
        audio()->stopEffect(instructionSoundId);
        instructionSoundId = playLine(line);
    }
    if (!itemPanelOpen) {
        itemPanelOpen = true;
        // The category panel leaves as the item panel enters. Its settle wait also locks the items
        // for about 1.2 s.
        categoryPanel->runAction(Sequence::create(engine::MoveTo::create(kPanelSlideSeconds, kPanelOutOfView),
                                                  engine::DelayTime::create(kPanelSettleSeconds)));
        itemPanel->runAction(engine::MoveTo::create(kItemPanelSlideSeconds, Vec2(0, 0)));
    }
    // A tap effect still running on another button is stopped, so only the chosen button is
    // animated.
    for (const engine::RefPtr<Sprite>& button : categoryButtons)
        button->stopAllActions();
    TapEffectHelpr(categoryButtons[static_cast<std::size_t>(category)].get());
    // The items shown go; the chosen category's first page comes.
    itemPages.leave();
    // The pager was told to leave just above, while it still held the old category's sprites. Once
    // the entries are replaced it could no longer hide them.
    std::vector<Sprite*> items;
    for (const engine::RefPtr<Sprite>& item : itemSprites[static_cast<std::size_t>(category)])
        items.push_back(item.get());
    itemPages.setEntries(std::move(items));
    Work_Next_Prv();
}

void HairDecorationView::closeItemPanel()
{
    TapSound();
    // currentCategory is kept, so with the hair colours chosen the hair can still be sprayed while
    // the panel is closed.
    itemPanelOpen = false;
    categoryPanel->runAction(Sequence::create(engine::MoveTo::create(kPanelSlideSeconds, Vec2(0, 0)),
                                              engine::DelayTime::create(kPanelSettleSeconds)));
    itemPanel->runAction(engine::MoveTo::create(kItemPanelSlideSeconds, kPanelOutOfView));
}

void HairDecorationView::Work_Next_Prv()
{
    itemPages.leave();
    itemPages.enter();
}

void HairDecorationView::pageBack()
{
    // A second tap during the arrow's own tap effect is ignored, so fast tapping does not skip
    // back several pages.
    if (!itemPages.isUsable(previousArrow) || isRunningActions(previousArrow)) return;
    TapSound();
    TapEffectHelpr(previousArrow);
    itemPages.turnBack();
}

void HairDecorationView::pageForward()
{
    if (!itemPages.isUsable(nextArrow)) return;
    TapSound();
    TapEffectHelpr(nextArrow);
    itemPages.turnForward();
}

// --- 5. Items, the spray and completion --------------------------------------------------------

void HairDecorationView::tapItem(int index)
{
    // Using a category means tapping one of its items; opening its panel is not enough.
    // CheckDone() waits for all four entries.
    categoryUsed[static_cast<std::size_t>(currentCategory)] = true;
    // Scheduled again at each item tap. The calls go on after completion, and levelCompleted keeps
    // the celebration from repeating.
    schedule(&HairDecorationView::CheckDone);
    P21HintObj->HideHint();
    TapSound();
    TapEffectHelpr(
        itemSprites[static_cast<std::size_t>(currentCategory)][static_cast<std::size_t>(index)].get());
    // Touches are off for half a second, so a quick double tap does not make two stickers.
    HoldTouchOff(kItemTapLock);

    if (currentCategory == kHairColour) {
        P21HintObj->ShowTapHintHand(designPoint(kTapHintPoint.x, kTapHintPoint.y), 0.0f, kTapHintDelay);
        // Hairstyle 1 counts the colours up with the bottles (index 0 is 1, index 9 is 10); the
        // others count down (index 0 is 10, index 9 is 1). The result stays within the 1-10 used
        // in the sprayed file names.
        HairColourIndex = WhichHairStyle == 1 ? index + 1 : 10 - index;
    } else {
        StickerAppreciation();
        // The index is 0-based, while the sticker file names and the stored pin number start at 1.
        createSticker(currentCategory, index + 1);
    }
}

void HairDecorationView::sprayHairArea(int area)
{
    // A busy bottle refuses a new spray. This also protects tappedArea, which the running sequence
    // reads again about a second later.
    if (currentCategory != kHairColour || isRunningActions(sprayBottle)) return;
    P21HintObj->HideHint();
    scheduleOnce(&HairDecorationView::ShowIndication, kShowIndicationDelay);
    tappedArea = area;
    // SprayHair() only starts its own actions and returns at once, so the one-second wait runs
    // alongside the presses. The order is: place the bottle, start spraying, recolour at about 1.0
    // s, then move it out of view.
    sprayBottle->runAction(Sequence::create(engine::CallFunc::create([this] { MoveSprayBottle(); }),
                                            engine::CallFunc::create([this] { SprayHair(); }),
                                            engine::DelayTime::create(kRecolourDelay),
                                            engine::CallFunc::create([this] { RecolourHair(); }),
                                            engine::MoveTo::create(0.0f, OffscreenPosition)));
}

void HairDecorationView::MoveSprayBottle()
{
    // tappedArea is 1-based. An area at y 500 puts the bottle at y 410.
    const Vec2 area = hairTapAreas[static_cast<std::size_t>(tappedArea - 1)]->getPosition();
    sprayBottle->setPosition(area - Vec2(0, kSprayBottleDrop));
}

// Builds two sequences of four 0.3 s steps, about 1.2 s in all. The presses run on the bottle
// itself, so it still counts as busy for a moment after it has been moved out of view.
void HairDecorationView::SprayHair()
{
    std::vector<engine::FiniteTimeAction*> mist;
    std::vector<engine::FiniteTimeAction*> presses;
    for (int i = 0; i < 4; ++i) {
        mist.push_back(CCImageChange::create(kSprayMistFrames[i], 0.0f));
        mist.push_back(engine::DelayTime::create(kSprayStepSeconds));
        const SprayPress& press = kSprayPresses[i];
        // Sound, bottle image and mist point change in one callback, so they stay in step. The
        // press is captured by value.
        presses.push_back(engine::CallFunc::create([this, press] {
            audio()->playEffect(kSpraySound);
            sprayBottle->setTexture(press.bottleFile);
            sprayMist->setPosition(press.mistPoint);
        }));
        presses.push_back(engine::DelayTime::create(kSprayStepSeconds));
    }
    sprayMist->runAction(Sequence::create(mist));
    sprayBottle->runAction(Sequence::create(presses));
}

void HairDecorationView::RecolourHair()
{
    const std::size_t area = static_cast<std::size_t>(tappedArea - 1);
    // The burst is placed at the tapped area's centre, not where the finger touched.
    P21ParObj->ResetParticle(false, hairTapAreas[area]->getPosition(), kBurstDelay, 1.0f, true);
    const HairStyleRow& style = HairDecorStyleTable[WhichHairStyle - 1];
    // The colour is read now, not when the area was tapped, so a bottle chosen during the
    // one-second wait already applies to this spray.
    auto recolour = [this, &style](int k) {
        hairLayers[static_cast<std::size_t>(k - 1)]->setTexture(
            getFormatedString(style.sprayedPattern, HairColourIndex, k));
    };
    // With hairstyle 2 and colour 4, tapping area 3 or area 4 loads both "HS_HairColor2_4_3.png"
    // and "HS_HairColor2_4_4.png". Without pairing, only the tapped area's layer changes.
    if (style.pairedLayers && (tappedArea == 3 || tappedArea == 4)) {
        recolour(3);
        recolour(4);
    } else {
        recolour(tappedArea);
    }
}

void HairDecorationView::ShowIndication(float)
{
    // Five seconds have passed since the spray, so the category is checked again; the hint fits
    // only the hair colours.
    if (currentCategory == kHairColour)
        P21HintObj->ShowTapHintHand(designPoint(kTapHintPoint.x, kTapHintPoint.y), 0.0f, kTapHintDelay);
}

void HairDecorationView::CheckDone(float)
{
    if (levelCompleted ||
        !std::all_of(categoryUsed.begin(), categoryUsed.end(), [](bool used) { return used; }))
        return;
    // Set before the effects, so later scheduled calls return at the top and the celebration runs
    // once.
    levelCompleted = true;
    ScaleInOutEffect(levelButton);
    addLevelCompletedParticle(this, designPoint(kCompletionBurst.x, kCompletionBurst.y));
}

void HairDecorationView::HoldTouchOff(float seconds)
{
    DisableTouch();
    // Dropping a pending re-enable restarts the wait; otherwise the earlier timer could turn touch
    // on before the newer hold is over.
    unschedule(kEnableTouchKey);
    scheduleOnce(
        [this](float) {
            // A timer that fires during the exit must not turn touch on again.
            if (!isLeaving()) EnableTouch();
        },
        seconds, kEnableTouchKey);
}

// --- 6. Stickers -------------------------------------------------------------------------------

void HairDecorationView::createSticker(int category, int item)
{
    // Only for categories 1 to 3: category 0 has an empty file pattern, and tapItem() handles it
    // separately.
    Sprite* sticker = createSprite(this, getFormatedString(Create_Clip_Art[category], item),
                                   designPoint(kNewStickerPos), kNewStickerZ);
    const int tag = stickers.tagOnTop(sticker);
    // The z position stores the pin's number, 7.0 for pin 7, which pinNumber() reads back to
    // choose the loose or inserted image. Using it for real depth would break that choice.
    sticker->setPositionZ(category == kPins ? static_cast<float>(item) : 0.0f);
    const engine::Size size = sticker->getContentSize();
    // Placed at the upper right corner of the sticker's content and attached as its child, so it
    // follows every drag, turn and pinch.
    Sprite* close = createSprite(sticker, kCloseButtonFile, size.width, size.height, kCloseButtonZ);
    close->setTag(tag + kCloseButtonTagOffset);
    close->setScale(0.0f);
}

engine::Node* HairDecorationView::closeButtonOf(const engine::Node* sticker) const
{
    // The lookup depends on the sticker's current tag. Code that gives a sticker a new tag must
    // replace the close button or retag it, or this finds nothing.
    return sticker->getChildByTag(sticker->getTag() + kCloseButtonTagOffset);
}

void HairDecorationView::setCloseButtonsScale(float scale)
{
    for (Sprite* sticker : stickers.topFirst()) {
        if (engine::Node* close = closeButtonOf(sticker)) close->setScale(scale);
    }
}

bool HairDecorationView::tapCloseButton()
{
    // A close button's box is in its sticker's space, so the point goes to world space and then
    // into each sticker. That keeps the test right for turned and scaled stickers.
    const Vec2 world = convertToWorldSpace(touchPoint);
    for (Sprite* sticker : stickers.topFirst()) {
        engine::Node* close = closeButtonOf(sticker);
        // Close buttons at scale 0 have an empty box and fail here, so no sticker can be removed
        // unless delete mode is on.
        if (!close || !holdsPoint(close, sticker->convertToNodeSpace(world))) continue;
        TapSound();
        // A sticker held by another finger is let go first, so no later move or release
        // reaches the removed sticker.
        if (sticker == selectedSticker.get()) clearSelection();
        // The function returns straight after this, so one tap removes one sticker, the topmost
        // whose button was hit.
        sticker->removeFromParent();
        return true;
    }
    return false;
}

bool HairDecorationView::toggleDeleteMode()
{
    // update() hides the button while there are no stickers, and then the tap falls through to
    // whatever lies beneath.
    if (!deleteButton->isVisible() || !deleteButton->getBoundingBox().containsPoint(touchPoint)) return false;
    TapSound();
    closeButtonsShown = !closeButtonsShown;
    setCloseButtonsScale(closeButtonsShown ? kCloseButtonShownScale : 0.0f);
    return true;
}

void HairDecorationView::hideCloseButtons()
{
    // The flag is reset with the scale, so the next tap on the delete button shows the close
    // buttons again.
    closeButtonsShown = false;
    setCloseButtonsScale(0.0f);
}

bool HairDecorationView::pickUpSticker()
{
    Sprite* hit = stickers.topmostAt(touchPoint);
    if (!hit) return false;

    // Lets a second finger join for turning and scaling.
    demoClass::setMultiTouchOn(true);
    HideOnShare();
    hideCloseButtons();
    TapSound();
    // Pointer and tag are both kept: moves use the pointer, and the release looks the sticker up
    // by tag to learn whether it still exists.
    selectedSticker = hit;
    selectedStickerTag = hit->getTag();
    // This opacity is a mark, not a look: it is set on whichever sticker is picked up while the
    // pins are chosen. It stays on the sticker, so a marked pin is still treated as one after
    // another category is opened.
    if (currentCategory == kPins) hit->setOpacity(kPinFlagOpacity);
    // A pin lifted out of the hair gets its loose image back. The number test leaves out flowers
    // and other stickers that carry the mark but have no pin number.
    if (hit->getOpacity() == kPinFlagOpacity && pinNumber(hit) != 0)
        hit->runAction(CCImageChange::create(getFormatedString(kLoosePinPattern, pinNumber(hit)), 0.0f));
    hit->setLocalZOrder(kHeldStickerZ);
    stickerGestureOn = 1;
    stickerDragOn = 1;
    return true;
}

// The sticker turns to the line from the second finger to the first and scales with the
// change of their distance. The rotation state is the scene's: the first two-finger move of
// the scene leaves the sticker at 0 degrees, every later one at the finger line's angle.
void HairDecorationView::rotateAndPinch(const engine::Touch* first, const engine::Touch* second)
{
    const Vec2 p0 = first->getLocation();
    const Vec2 p1 = second->getLocation();
    const Vec2 q0 = first->getPreviousLocation();
    const Vec2 q1 = second->getPreviousLocation();

    // Goes back to the last finger angle before the change is added. With 30 degrees before and 40
    // now, the result is 40 - 30 + 30 = 40.
    selectedSticker->setRotation(touchAngle);
    // With x as the first argument the angle is measured clockwise from straight up: a first
    // finger directly above the second gives 0 degrees, one directly to its right gives 90.
    touchAngle = std::atan2(p0.x - p1.x, p0.y - p1.y) * kDegreesPerRadian;
    if (touchAngleValid)
        selectedSticker->setRotation(touchAngle - previousTouchAngle + selectedSticker->getRotation());
    previousTouchAngle = touchAngle;

    // Fingers that were at one point give no ratio: the scale stays.
    const float before = (q0 - q1).length();
    if (before > 0.0f) {
        // At scale 1.0, fingers going from 100 to 110 apart give 1.1, which is applied. From 100
        // to 130 would give 1.3, above the maximum of 1.2, so the scale stays at 1.0.
        const float scale = selectedSticker->getScaleX() * (p0 - p1).length() / before;
        if (scale > stickerScaleMin && scale < stickerScaleMax) selectedSticker->setScale(scale);
    }
    touchAngleValid = true;
}

void HairDecorationView::ToolTouchEnd()
{
    ShowOnShare();
    if (selectedSticker) {
        // The sticker may have gone (its close button) while it was held: then nothing is left
        // to change.
        Sprite* sticker = stickers.withTag(selectedStickerTag);
        if (sticker) {
            // Three things make a pin count as inserted: the mark from pickUpSticker(), a release
            // point inside this hairstyle's rectangle, and a pin number. The point tested is the
            // finger's, not the sticker's centre.
            if (sticker->getOpacity() == kPinFlagOpacity &&
                HairPinAreaRects[WhichHairStyle - 1].holds(touchPoint) && pinNumber(sticker) != 0) {
                sticker->runAction(
                    CCImageChange::create(getFormatedString(kInsertedPinPattern, pinNumber(sticker)), 0.0f));
            }
            // The old close button goes with the old number, so none stays behind shown.
            if (engine::Node* oldClose = closeButtonOf(sticker)) oldClose->removeFromParent();
            // A released sticker is numbered again as the top one, so its close button needs a tag
            // built from the new number. The old button had to be found before this call, while
            // the old tag was still valid.
            const int tag = stickers.tagOnTop(sticker);
            const engine::Size size = sticker->getContentSize();
            Sprite* close =
                createSprite(sticker, kCloseButtonFile, size.width, size.height, kRetaggedCloseButtonZ);
            close->setTag(tag + kCloseButtonTagOffset);
            close->setScale(0.0f);
        }
    }
    // Done at every release, even when no sticker was held, so the buttons are shown again and the
    // gesture flags are clear.
    clearSelection();
}

void HairDecorationView::clearSelection()
{
    // Moves check this pointer first, so clearing it is enough to stop a drag. The two flags are
    // reset with it to keep the state consistent.
    selectedSticker = nullptr;
    stickerGestureOn = 0;
    stickerDragOn = 0;
    ShowOnShare();
}

void HairDecorationView::HideOnShare()
{
    setSettingButtonsVisible(false);
    doneButton->setVisible(false);
    // Hidden by opacity because update() sets the visibility of these two nodes every frame and
    // would undo a setVisible(false).
    stickerHint->setOpacity(0);
    deleteButton->setOpacity(0);
}

void HairDecorationView::ShowOnShare()
{
    setSettingButtonsVisible(true);
    doneButton->setVisible(true);
    stickerHint->setOpacity(kUsableOpacity);
    deleteButton->setOpacity(kUsableOpacity);
}

void HairDecorationView::update(float)
{
    // Visibility follows the sticker list alone, so adding or removing a sticker needs no extra
    // call to show or hide these nodes.
    const bool anySticker = !stickers.empty();
    stickerHint->setVisible(anySticker);
    deleteButton->setVisible(anySticker);
}

// --- 7. Voice lines and the exit ---------------------------------------------------------------

unsigned int HairDecorationView::playLine(const std::string& file) { return audio()->playEffect(file); }

void HairDecorationView::Start_Vocal(float) { instructionSoundId = playLine(kOpeningLine); }

void HairDecorationView::StickerAppreciation()
{
    // The current line is cut even when the draw below turns out silent.
    audio()->stopEffect(instructionSoundId);
    // The table is 0-based: a draw of 3 reads entry 2, "favourite.mp3", and a draw of 4 reads
    // entry 3, which is null and plays nothing.
    const int draw = engine::Random::randomInt(1, 12);
    if (const char* line = kStickerPraise[draw - 1]) instructionSoundId = playLine(line);
}

void HairDecorationView::idleVocal(float)
{
    if (isBusy()) return;
    // Cuts every effect, spray and tap sounds included, so the idle line is heard alone.
    audio()->stopAllEffects();
    audio()->stopEffect(instructionSoundId);
    stopAndForget(idleSoundId);
    // The id is kept so that the next touch can stop the line through restartIdleWait().
    idleSoundId = playLine(kIdleLines[engine::Random::randomInt(1, 5) - 1]);
}

void HairDecorationView::Appreciation()
{
    audio()->stopAllEffects();
    audio()->stopEffect(instructionSoundId);
}

// The button bounces and the scene stays busy for good; 0.6 s later everything stops (the
// instruction line first) and the level map opens.
void HairDecorationView::exitToLevelMap()
{
    // The busy node is the one isBusy() checks, which is how touches and the idle line are shut
    // off during the 0.6 s before the level map opens.
    leaveToLevelMap(levelButton, {.stopActions = false,
                                  .stopEffects = false,
                                  .buttonScale = kLevelButtonBounceScale,
                                  .bounceSeconds = kLevelButtonBounce,
                                  .delay = kLevelScreenDelay,
                                  .sound = kTapSoundFile,
                                  .busyNode = backgroundImage,
                                  .clearOnGo = true,
                                  .voiceId = &instructionSoundId});
}
