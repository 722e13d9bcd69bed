// The hand and foot decoration activities.
//
// Sections:
//   1. Tables: the hand's configuration, the shared layout, timings
//   2. Scene build
//   3. Touch began: exit, page arrows, categories, items, stickers
//   4. Touch moved: sticker gestures, nail painting
//   5. Touch ended: release, completion
//   6. Stickers, sparkles and helpers

#include "game/bath/HandDecoration.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bath/CCSpriteFloodFillMahendi.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <cmath>
#include <string>

using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// clang-format off
constexpr SparkleTable kRingSparklePoints = {{
    {1, {{59, 75}}},
    {1, {{53, 64}}},
    {2, {{36, 69}, {83, 58}}},
    {1, {{58, 62}}},
    {1, {{55, 64}}},
    {1, {{54, 71}}},
    {1, {{61, 77}}},
    {1, {{51, 67}}},
    {1, {{57, 73}}},
    {1, {{51, 62}}},
}};
// Row n - 1 belongs to bracelet n, and its count says how many of the five points are used:
// bracelet 2 has one sparkle, bracelet 4 has five. A count larger than the points given would
// place sparkles at zero-filled points.
constexpr SparkleTable kBraceletSparklePoints = {{
    {4, {{133, 547}, {111, 319}, {153, 298}, {106, 186}}},
    {1, {{131, 543}}},
    {4, {{94, 507}, {89, 215}, {115, 301}, {103, 165}}},
    {5, {{137, 530}, {115, 460}, {72, 210}, {176, 233}, {162, 370}}},
    {4, {{138, 526}, {99, 270}, {170, 360}, {199, 163}}},
    {3, {{126, 543}, {134, 289}, {125, 105}}},
    {4, {{57, 496}, {235, 479}, {94, 311}, {172, 264}}},
    {2, {{134, 454}, {130, 109}}},
    {3, {{156, 344}, {121, 192}, {132, 533}}},
    {3, {{135, 532}, {163, 324}, {127, 168}}},
}};
// clang-format on

const OrnamentSceneConfig kHandConfig{
    .screenName = "TalvorinBridge : HandDecoration",
    .backgroundFile = "HandMehandi_Bg_Ipad.png",
    .limb = {"HandMehandi_hand.png", {541, 295}},
    .nailOverlay = {"HandMehandi_Nail.png", {540, 555}},
    .nailColour = {"ColorNail.png", {541, 548}},
    .wornOrnament = {"HandDecoration_Used_2_1.png", {537, 239}},
    .thumbPattern = "HandDecoration_MainThumb_%d.png",
    .panelPattern = "HandDecoration_Panel_%d_%d.png",  // assets 1..2, 1..11
    .wornPattern = "HandDecoration_Used_2_%d.png",
    .ringPattern = "HandDecoration_Used_1_%d.png",
    .newStickerZ = 104,
    .openingLine = "She is confused in selecting ornaments, lets help her for selecting ornaments.mp3",
    .completionLine = "Well done! she likes your creativity, thank you so much.mp3",
    .categoryLines = {"Select a nice ring.mp3", "select unique indian bracelet.mp3",
                      "Apply the nail paint.mp3"},
    .stopAllAtLevel = false,
    .ringSparkles = &kRingSparklePoints,
    .wornSparkles = &kBraceletSparklePoints,
    .logSparkleItem = false,
};

// The layout both scenes share (design points).
constexpr Vec2 kLevelButtonDesign{170, 705};  // x less I5_Width
// Drawing order from here up: buttons 3, panels 5, the worn ornament 15, placed and grabbed
// stickers 103 and 104, the brush cursor 150. A sticker dragged over a panel is therefore drawn
// above it.
constexpr int kButtonZ = 3;
constexpr int kPanelZ = 5;
constexpr int kWornZ = 15;
constexpr int kBrushCursorZ = 150;
constexpr const char* kLeftPanelFile = "Makeup_Panel_L.png";
constexpr Vec2 kLeftPanelImage{75, 421};
constexpr Vec2 kCategoryThumbSlots[3] = {{68, 532}, {68, 356}, {68, 185}};
constexpr const char* kRightPanelFile = "Makeup_Panel_R.png";
constexpr Vec2 kRightPanelImage{945, 396};
constexpr const char* kNextArrowFile = "Panel_Next.png";
constexpr Vec2 kNextArrow{968, 114};
constexpr const char* kPreviousArrowFile = "Panel_Previous.png";
constexpr Vec2 kPreviousArrow{968, 681};
// Item k stands at place k % 3, so items 1, 4, 7 and 10 share the first place and scale decides
// which of them shows.
constexpr Vec2 kPanelItemSlots[3] = {{960, 508}, {960, 331}, {960, 154}};
constexpr Vec2 kBottomCentre{0.5f, 0.0f};
constexpr const char* kBrushCursorFile = "HD_Brush.png";
constexpr Vec2 kBrushCursorAnchor{0.83f, 0.15f};
constexpr float kBrushCursorRotation = 180.0f;
constexpr float kPaintPanelShift = 300.0f;  // the item panel's slide in the nail paint category
constexpr float kWideLayerDrop = 50.0f;     // the wide layout's layer drop, undone for the background

// The painter over the nails.
constexpr float kBrushScale = 0.25f;
constexpr int kPainterView = 51;

// A ring sticker: placed here, with its frame and three handles (in the frame's space).
constexpr Vec2 kNewStickerPoint{448, 461};
constexpr int kPlacedStickerZ = 103;  // a sticker released after a move
constexpr int kGrabbedStickerZ = 104;
constexpr const char* kFrameFile = "Ph9_Sticker_Frame.png";
struct HandleRow {
    const char* file;
    Vec2 position;
    // One number serves as the handle's tag for lookups and as its z in the frame.
    int tagAndZ;
};
constexpr HandleRow kHandles[3] = {
    {"Ph9_Sticker_Frame_Action_2.png", {205, 208}, HandDecoration::kDeleteHandleTag},
    {"Ph9_Sticker_Frame_Action_3.png", {207, 13}, HandDecoration::kScaleHandleTag},
    {"Ph9_Sticker_Frame_Action_1.png", {9, 208}, HandDecoration::kRotateHandleTag},
};
constexpr const char* kSparkleFile = "Ph9_Sticker_Shine.png";

// Sticker gestures.
constexpr float kMinStickerScale = 0.5f;  // both bounds strict
constexpr float kMaxStickerScale = 1.7f;
constexpr double kHandleScaleAbove = 2.7;  // handle scale = this - sticker scale, for scales above 1
constexpr double kHandleScaleBelow = 2.2;  // for scales below 1
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRotationOffset = 134.0f;

// Sparkle pops: base + spread x r, r in [0, 1].
constexpr float kRingPopBase = 0.7f, kRingPopSpread = 0.3f;
constexpr float kWornPopBase = 0.5f, kWornPopSpread = 0.2f;

// Colours and opacities as state.
constexpr engine::Color3B kTinted{100, 100, 100};
// Red must stay 255 here and lower in kTinted: the thumbnail test in onTouchesBegan reads the red
// channel alone to tell a free category from the current one.
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr std::uint8_t kDimmed = 150;

// Timings (seconds).
constexpr float kKeyBackDelay = 1.0f;
constexpr float kOpeningDelay = 1.0f;
constexpr float kCategoryLineDelay = 0.5f;
constexpr float kCompletionLineDelay = 1.0f;
constexpr float kPraiseGate = 3.0f;
constexpr int kPraiseKind = 12;
const PagedPanelStyle kItemPageStyle{3, kUsableOpacity, kDimmed, kFlatteningTurn};
constexpr float kPulseScale = 1.05f;
constexpr float kPulseHalf = 0.5f;
constexpr float kLevelButtonBounce = 0.8f;
constexpr float kSparklePop = 0.3f;
constexpr float kSparkleSpin = 2.0f, kSparkleFadeIn = 1.0f;
constexpr float kSparkleSpinOut = 1.0f, kSparkleFadeOut = 1.0f;
constexpr float kSparkleRest = 3.0f, kSparkleRestSpread = 2.0f;
// One cycle lasts at least 6 s (2 s in, 1 s out, 3 s of rest), so this count does not run out
// while a scene lives.
constexpr unsigned kSparkleRepeats = 4294967295u;
constexpr Vec2 kCompletionPoint{512, 384};

// `pattern` with its two "%d" given `first` and `second`.
std::string numbered(const char* pattern, int first, int second)
{
    // Splits just after the first "%d" and formats each half with its own number. With 1 and 3,
    // "HandDecoration_Panel_%d_%d.png" gives "HandDecoration_Panel_1" and "_3.png". A pattern
    // without "%d" comes back unchanged.
    std::string text(pattern);
    const std::string::size_type split = text.find("%d");
    if (split == std::string::npos) return text;
    return getFormatedString(text.substr(0, split + 2), first) +
           getFormatedString(text.substr(split + 2), second);
}

bool fileExists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

// The divisor decides whether 1 can be reached: 4294967295 maps the largest 32-bit draw to exactly
// 1, 4294967296 keeps every result below 1. The division is in double because a float cannot hold
// all 32-bit values.
double unitDraw(double divisor) { return static_cast<double>(engine::Random::arc4random()) / divisor; }

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* HandDecoration::createScene() { return sceneWithLayer<HandDecoration>(); }

HandDecoration::HandDecoration() : HandDecoration(kHandConfig) {}

// Keeps a reference to the configuration and no copy, so a derived scene must pass one that
// outlives the layer, such as a constant at namespace scope.
HandDecoration::HandDecoration(const OrnamentSceneConfig& config) : itemPages(kItemPageStyle), config_(config)
{
}

HandDecoration::~HandDecoration() = default;

void HandDecoration::update(float) {}

bool HandDecoration::init()
{
    if (!ActivityLayer::init()) return false;
    // -1 means that nothing is chosen. The zero the array starts with would name slot 0 as the
    // worn bracelet.
    chosenItem[0] = chosenItem[1] = -1;
    announceScreen(config_.screenName);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    backgroundImage = createSprite(this, config_.backgroundFile, {win.width / 2, win.height / 2});
    addSettingButtons({.level = levelButtonPoint(kLevelButtonDesign.x, kLevelButtonDesign.y),
                       .levelZ = kButtonZ,
                       .nextZ = kButtonZ,
                       .backZ = kButtonZ,
                       .designScaled = false});
    limbImage = createSprite(this, config_.limb.file, designPoint(config_.limb.position));
    nailOverlay = createSprite(this, config_.nailOverlay.file, designPoint(config_.nailOverlay.position));
    nailColour = createSprite(this, config_.nailColour.file, designPoint(config_.nailColour.position));
    // Hidden, but still needed: its position and size place the painter below, and paintMove tests
    // touches against it.
    nailColour->setVisible(false);

    painter = engine::createAutoreleased<CCSpriteFloodFillMahendi>();
    // The painter may be null, so later uses of it are guarded in the same way and the rest of the
    // scene works without it.
    if (painter) {
        addChild(painter, 0);
        painter->createTexture(Sprite::create(config_.nailColour.file), config_.nailColour.file);
        painter->Change_Texture(config_.nailColour.file, 0);
        // Painting stays off until switchCategory enters the nail paint category; otherwise a
        // finger dragging a ring over the nails could colour them.
        painter->paintEnabled = false;
        const engine::Size nail = nailColour->getContentSize();
        // Puts the painter's origin at the lower left corner of the nail picture: the picture's
        // position is its centre, so half its size is taken off.
        painter->setPosition(nailColour->getPosition() - Vec2(nail.width / 2, nail.height / 2));
        painter->setBrushSize(kBrushScale);
        painter->setCurrentView(kPainterView);
    }

    // The left panel comes first because it sets currentCategory, from which createRightPanel
    // builds the item file names.
    createLeftPanel();
    createRightPanel();

    wornOrnament =
        createSprite(this, config_.wornOrnament.file, designPoint(config_.wornOrnament.position), kWornZ);
    wornOrnament->setVisible(false);
    brushCursor = createSprite(this, kBrushCursorFile, OffscreenPosition, kBrushCursorZ);
    // The anchor is the point of the brush picture that paintMove lays on the finger.
    brushCursor->setAnchorPoint(kBrushCursorAnchor);

    addInputListeners(TouchKind::AllAtOnce, kKeyBackDelay);
    PlayVocal(this, kOpeningDelay, config_.openingLine);

    applyWideLayout();
    if (isIphone5) {
        setPositionY(-kWideLayerDrop);
        backgroundImage->setPositionY(backgroundImage->getPositionY() + kWideLayerDrop);
    }
    return true;
}

void HandDecoration::createLeftPanel()
{
    currentCategory = kRingCategory;
    leftPanel = engine::Layer::create();
    addChild(leftPanel, kPanelZ);
    // The layer starts one I5_Width to the left, the item panel's layer one to the right. Their
    // children are out of the layer's own space, which is why hits on them go through panelHit.
    leftPanel->setPositionX(-static_cast<float>(I5_Width));
    leftPanelImage = createSprite(leftPanel, kLeftPanelFile, designPoint(kLeftPanelImage));
    // A missing thumbnail leaves its category without a button and uses no slot.
    int slot = 0;
    for (int n = 1; n <= 3; ++n) {
        const std::string file = getFormatedString(config_.thumbPattern, n);
        if (!fileExists(file)) continue;
        Sprite* thumb = createSprite(leftPanel, file, designPoint(kCategoryThumbSlots[slot++]));
        thumb->setAnchorPoint(kBottomCentre);
        // The index stays tied to the category even when the place on screen moves up. With
        // thumbnail 2 missing, thumbnail 3 stands in the second place but still selects category
        // 2.
        categoryThumbs[static_cast<std::size_t>(n - 1)] = thumb;
    }
    if (categoryThumbs[0]) categoryThumbs[0]->setColor(kTinted);
}

void HandDecoration::createRightPanel()
{
    rightPanel = engine::Layer::create();
    addChild(rightPanel, kPanelZ);
    rightPanel->setPositionX(static_cast<float>(I5_Width));
    rightPanelImage = createSprite(rightPanel, kRightPanelFile, designPoint(kRightPanelImage));
    nextArrow = createSprite(rightPanel, kNextArrowFile, designPoint(kNextArrow));
    previousArrow = createSprite(rightPanel, kPreviousArrowFile, designPoint(kPreviousArrow));
    // The panel opens on its first page, so there is nothing to turn back to; a dimmed arrow fails
    // the opacity test in onTouchesBegan.
    previousArrow->setOpacity(kDimmed);
    for (int k = 0; k < kItemSlots; ++k) {
        const std::string file = numbered(config_.panelPattern, currentCategory + 1, k + 1);
        // A missing picture still gets an empty sprite, so slot k keeps meaning item k + 1 and
        // switchCategory can give the slot a texture later.
        Sprite* item = fileExists(file) ? Sprite::create(file) : Sprite::create();
        item->setPosition(designPoint(kPanelItemSlots[k % 3]));
        item->setAnchorPoint(kBottomCentre);
        rightPanel->addChild(item);
        // Slots past the first page start at scale 0. They stand on the same three places as the
        // first page and would otherwise cover it.
        if (k >= 3) item->setScale(0.0f);
        panelItems[static_cast<std::size_t>(k)] = item;
    }
    itemPages.setArrows(previousArrow, nextArrow);
    // The whole array is handed over, so the entries after the item slots are null pointers.
    itemPages.setEntries({panelItems.begin(), panelItems.end()});
}

void HandDecoration::ResetRightPanel()
{
    // Every slot's actions stop first: a page turn still running would set the old scales again
    // over the new page.
    itemPages.showPage(0);
}

// --- 3. Touch began ----------------------------------------------------------------------------

void HandDecoration::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    // Must come before the tests below: contains is given touchPoint, and panelHit reads it
    // itself. The tests run from buttons to arrows, thumbnails, items and stickers, so a sticker
    // lying under an arrow or a free thumbnail does not get the touch.
    storeTouchPoint(touches.front());

    if (contains(levelButton, touchPoint)) {
        exitToLevelMap();
        return;
    }
    // Parked for good, so never hit.
    if (contains(nextButton, touchPoint) || contains(backButton, touchPoint)) return;
    // A dimmed arrow does not swallow the touch; it falls through to the tests that follow.
    if (panelHit(nextArrow) && nextArrow->getOpacity() == kUsableOpacity) {
        TapButtonSound();
        TapEffect(nextArrow);
        itemPages.turnForward();
        return;
    }
    if (panelHit(previousArrow) && previousArrow->getOpacity() == kUsableOpacity) {
        TapButtonSound();
        TapEffect(previousArrow);
        itemPages.turnBack();
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const Sprite* thumb = categoryThumbs[static_cast<std::size_t>(c)];
        // A null thumbnail is a category whose picture was missing. The current category is tinted
        // and fails the colour test, so switchCategory is not run twice in a row for the same one.
        if (thumb && panelHit(thumb) && thumb->getColor().r == 255) {
            switchCategory(c);
            return;
        }
    }
    // The item test wants world coordinates, while touchPoint is in this layer's space.
    const Vec2 world = convertToWorldSpace(touchPoint);
    for (int k = 0; k <= kItemSlots; ++k) {
        Sprite* item = panelItems[static_cast<std::size_t>(k)];
        if (!itemPages.takesTap(k, world) || item->getOpacity() == 0) continue;
        TapEffect(item);
        TapButtonSound();
        if (currentCategory == kBraceletCategory) {
            braceletTap(k);
        } else if (currentCategory == kRingCategory) {
            ringTap(k);
            // Leaves before the sticker scan: addRing has just shown the new ring's frame, and a
            // scan that takes no sticker would go on to hide it.
            return;
        }
    }
    // The scan has to run first, as it is what deletes or grabs. Frames are hidden when it takes
    // nothing and no other finger holds a sticker, so a second finger on an empty spot leaves the
    // held sticker's frame visible.
    if (!scanStickers() && !stickerGrabbed) HideAllFrame();
}

void HandDecoration::exitToLevelMap()
{
    leaveToLevelMap(levelButton, {.stopActions = config_.stopAllAtLevel,
                                  .stopEffects = config_.stopAllAtLevel,
                                  .buttonScale = kLevelButtonBounce});
}

void HandDecoration::switchCategory(int category)
{
    const auto c = static_cast<std::size_t>(category);
    // Each category speaks once per scene. Rings are current from the start and cannot be tapped
    // then, so their line is first heard when the player comes back from another category.
    if (!categoryVoicePlayed[c]) {
        categoryVoicePlayed[c] = true;
        PlayVocal(this, kCategoryLineDelay, config_.categoryLines[c]);
    }
    MainPanelTapSound();
    // White makes the category just left tappable again. This must happen before currentCategory
    // changes, or the wrong thumbnail would be cleared.
    if (Sprite* old = categoryThumbs[static_cast<std::size_t>(currentCategory)]) old->setColor(kWhite);
    currentCategory = category;
    categoryThumbs[c]->setColor(kTinted);

    if (category == kNailPaintCategory) {
        // The shift is relative, yet it does not add up: the tinted thumbnail blocks a second
        // entry, and leaving the category sets the absolute position again. The items keep the
        // previous category's pictures meanwhile.
        rightPanel->setPositionX(rightPanel->getPositionX() + kPaintPanelShift);
        if (painter) painter->paintEnabled = true;
        return;
    }
    if (painter) painter->paintEnabled = false;
    rightPanel->setPositionX(static_cast<float>(I5_Width));
    // Back to the first page before the pictures change, so the new category opens on its first
    // items.
    ResetRightPanel();
    for (int k = 0; k < kItemSlots; ++k) {
        Sprite* item = panelItems[static_cast<std::size_t>(k)];
        const std::string file = numbered(config_.panelPattern, category + 1, k + 1);
        if (fileExists(file)) {
            item->setTexture(file);
            item->setColor(kWhite);
            item->setOpacity(kUsableOpacity);
        } else {
            item->setTexture(static_cast<engine::Texture2D*>(nullptr));
        }
    }
    // The loop above turned the items white, which for bracelets means not worn. The tint of the
    // worn one is put back here, or the next tap on it would put it on again instead of taking it
    // off.
    if (category == kBraceletCategory && chosenItem[1] != -1)
        if (Sprite* worn = panelItems[static_cast<std::size_t>(chosenItem[1])]) worn->setColor(kTinted);
}

// The praise gate: open only while the layer runs no action (the last praise's delay, a voice
// line's sequence and the exit all hold it shut).
void HandDecoration::praiseUnlessBusy()
{
    if (getNumberOfRunningActions() != 0) return;
    PlayAppreciation(kPraiseKind);
    // This delay is itself the running action that shuts the gate. Of two taps 1 s apart only the
    // first is praised, though both still have their effect.
    runAction(engine::DelayTime::create(kPraiseGate));
}

void HandDecoration::braceletTap(int slot)
{
    Sprite* item = panelItems[static_cast<std::size_t>(slot)];
    if (item->getColor() == kTinted) {
        // Taking the bracelet off leaves categoryUsed set, so the category goes on counting
        // towards the completion.
        chosenItem[1] = -1;
        item->setColor(kWhite);
        wornOrnament->setVisible(false);
        return;
    }
    praiseUnlessBusy();
    categoryUsed[kBraceletCategory] = true;
    // The old choice is cleared before the new one is tinted and stored, which keeps at most one
    // bracelet marked as worn.
    if (chosenItem[1] != -1)
        if (Sprite* previous = panelItems[static_cast<std::size_t>(chosenItem[1])])
            previous->setColor(kWhite);
    item->setColor(kTinted);
    wornOrnament->setVisible(true);
    chosenItem[1] = slot;
    wornOrnament->setTexture(getFormatedString(config_.wornPattern, slot + 1));
    addParticle(this, wornOrnament->getPosition());
    setAnckleGlliter(slot + 1);
}

void HandDecoration::ringTap(int slot)
{
    // Slots count from 0 and items from 1: slot 0 adds ring 1.
    addRing(slot + 1);
    categoryUsed[kRingCategory] = true;
    praiseUnlessBusy();
}

bool HandDecoration::scanStickers()
{
    const Vec2 world = convertToWorldSpace(touchPoint);
    for (Sprite* sticker : stickers.topFirst()) {
        engine::Node* frame = sticker->getChildByTag(kFrameTag);
        if (frame && frame->isVisible()) {
            // Converting into the frame's own space takes in the sticker's position, scale and
            // rotation, so the handles are hit where they are drawn.
            const Vec2 inFrame = frame->convertToNodeSpace(world);
            // Handles are tested before the sticker's body. Where a handle lies over the picture,
            // the body test would otherwise win and start a move.
            if (contains(frame->getChildByTag(kDeleteHandleTag), inFrame)) {
                TapButtonSound();
                // The sticker may be destroyed by this call, so the scan ends without using it
                // again.
                removeChild(sticker, true);
                return true;
            }
            if (contains(frame->getChildByTag(kScaleHandleTag), inFrame)) {
                grabSticker(sticker, kStickerScale);
                return true;
            }
            if (contains(frame->getChildByTag(kRotateHandleTag), inFrame)) {
                grabSticker(sticker, kStickerRotate);
                return true;
            }
        }
        // Stickers are direct children of this layer, so touchPoint is already in the right space
        // for them.
        if (contains(sticker, touchPoint)) {
            grabSticker(sticker, kStickerMove);
            return true;
        }
    }
    return false;
}

void HandDecoration::grabSticker(Sprite* sticker, int mode)
{
    TapButtonSound();
    stickerMode = mode;
    // The tag is kept and not the pointer, so a sticker deleted during the gesture is found
    // missing by heldSticker instead of being used after its end.
    selectedStickerTag = sticker->getTag();
    // The same z keeps the sticker's drawing place; coming from below, it is drawn above all.
    sticker->setLocalZOrder(kGrabbedStickerZ);
    // Hides all frames first and then shows this one, so a single sticker has its handles open.
    HideAllFrame();
    stickerGrabbed = true;
    if (engine::Node* frame = sticker->getChildByTag(kFrameTag)) frame->setVisible(true);
}

// --- 4. Touch moved ----------------------------------------------------------------------------

void HandDecoration::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    // A held sticker takes the move before painting does, whatever the current category is.
    if (stickerGrabbed) {
        // Another finger may have deleted the held sticker meanwhile: then the grab is over.
        Sprite* sticker = heldSticker();
        if (!sticker) {
            stickerGrabbed = false;
            return;
        }
        // The previous point is brought into the layer's space, the same one as touchPoint, since
        // dragSticker compares distances measured from both.
        dragSticker(sticker, convertToNodeSpace(touches.front()->getPreviousLocation()));
        return;
    }
    if (currentCategory == kNailPaintCategory) paintMove();
}

void HandDecoration::dragSticker(Sprite* sticker, const Vec2& previousTouch)
{
    const Vec2 p = sticker->getPosition();
    const Vec2 t = touchPoint;
    switch (stickerMode) {
    case kStickerMove:
        // The sticker's position jumps to the finger; the offset at which it was grabbed is not
        // kept.
        sticker->setPosition(t);
        setSettingButtonsVisible(false);
        break;
    case kStickerScale: {
        // Scales by the ratio of the finger's distances from the sticker's centre, now and before:
        // from 100 to 110 points, a scale of 1.0 becomes 1.1. A previous distance of zero gives
        // infinity or NaN, which fails both bounds below and leaves the scale alone.
        const float scaled = sticker->getScale() * (p - t).length() / (p - previousTouch).length();
        if (scaled > kMinStickerScale && scaled < kMaxStickerScale) sticker->setScale(scaled);
        const double s = static_cast<double>(sticker->getScale());
        if (s == 1.0) break;
        // Handles shrink as the sticker grows, since they inherit its scale: a sticker at 1.5 gets
        // handles at 1.2, one at 0.6 gets 1.6. At exactly 1.0 they keep the scale they had.
        const auto handleScale = static_cast<float>((s > 1.0 ? kHandleScaleAbove : kHandleScaleBelow) - s);
        if (engine::Node* frame = sticker->getChildByTag(kFrameTag))
            for (const HandleRow& row : kHandles)
                if (engine::Node* handle = frame->getChildByTag(row.tagAndZ)) handle->setScale(handleScale);
        break;
    }
    case kStickerRotate:
        // The offset makes the sticker follow its rotate handle, which sits at the frame's upper
        // left. A finger up and to the left at 135 degrees gives -1, nearly upright; one straight
        // above, at 90 degrees, gives 44.
        sticker->setRotation(-std::atan2(t.y - p.y, t.x - p.x) * kDegreesPerRadian + kRotationOffset);
        break;
    default:
        break;
    }
}

void HandDecoration::paintMove()
{
    brushCursor->setPosition(touchPoint);
    brushCursor->setRotation(kBrushCursorRotation);
    setSettingButtonsVisible(false);
    // The painter does the colouring from its own touches; this just notes that the finger crossed
    // the nail picture. Once set, the flag spares later moves the test.
    if (!categoryUsed[kNailPaintCategory] && contains(nailColour, touchPoint))
        categoryUsed[kNailPaintCategory] = true;
}

// --- 5. Touch ended ----------------------------------------------------------------------------

void HandDecoration::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    if (stickerGrabbed) releaseSticker();
    // Checked whenever a touch ends, so a tap that fills the last category brings the completion
    // as the finger lifts.
    showCompletionOnce();
    // Brings back the buttons that dragging a sticker or painting had hidden.
    setSettingButtonsVisible(true);
    brushCursor->setPosition(OffscreenPosition);
}

void HandDecoration::releaseSticker()
{
    // Cleared before the lookup, so the grab also ends when the sticker is already gone.
    stickerGrabbed = false;
    Sprite* sticker = heldSticker();
    if (!sticker || stickerMode != kStickerMove) return;
    // Drawn above the other stickers at its z and tagged anew, so the next scan tests it first.
    sticker->setLocalZOrder(kPlacedStickerZ);
    stickers.tagOnTop(sticker);
}

void HandDecoration::showCompletionOnce()
{
    // The three categories may be filled in any order; levelCompleted keeps later touches from
    // starting the show and the button's pulse again.
    if (levelCompleted || !categoryUsed[0] || !categoryUsed[1] || !categoryUsed[2]) return;
    levelCompleted = true;
    addLevelCompletedParticle(this, designPoint(kCompletionPoint));
    // One pulse takes 1 s, half up to 1.05 and half back to 1.0, and goes on until the scene is
    // left.
    levelButton->runAction(engine::RepeatForever::create(Sequence::create(
        engine::ScaleTo::create(kPulseHalf, kPulseScale), engine::ScaleTo::create(kPulseHalf, 1.0f))));
    if (config_.completionLine) PlayVocal(this, kCompletionLineDelay, config_.completionLine);
}

// --- 6. Stickers, sparkles and helpers ---------------------------------------------------------

void HandDecoration::addRing(int item)
{
    HideAllFrame();
    Sprite* sticker = Sprite::create(getFormatedString(config_.ringPattern, item));
    sticker->setPosition(designPoint(kNewStickerPoint));
    // The sticker must be in the layer before its sparkles are made, because setRingGlliter finds
    // it among the layer's children by tag.
    addChild(sticker, config_.newStickerZ);
    addParticle(this, sticker->getPosition());
    // Sparkles come before the frame: addSparkles first removes all children of its target, and
    // would take the frame and its handles with them.
    setRingGlliter(stickers.tagOnTop(sticker), item);

    Sprite* frame = Sprite::create(kFrameFile);
    const engine::Size size = sticker->getContentSize();
    // The frame is a child of the sticker, so half the sticker's size is its centre. As a child it
    // also moves, turns and scales with the sticker.
    frame->setPosition({size.width / 2, size.height / 2});
    sticker->addChild(frame, kFrameTag, kFrameTag);
    for (const HandleRow& row : kHandles) {
        Sprite* handle = Sprite::create(row.file);
        handle->setPosition(designPoint(row.position));
        frame->addChild(handle, row.tagAndZ, row.tagAndZ);
    }
}

void HandDecoration::setRingGlliter(int tag, int item)
{
    if (config_.logSparkleItem) engine::log("index::%d", item);
    if (engine::Node* sticker = getChildByTag(tag))
        addSparkles(sticker, *config_.ringSparkles, item, kRingPopBase, kRingPopSpread);
}

void HandDecoration::setAnckleGlliter(int item)
{
    if (config_.logSparkleItem) engine::log("index::%d", item);
    // One node serves every bracelet, so the sparkles of the one worn before are still on it when
    // this is called.
    addSparkles(wornOrnament, *config_.wornSparkles, item, kWornPopBase, kWornPopSpread);
}

void HandDecoration::addSparkles(engine::Node* target, const SparkleTable& table, int item, float popBase,
                                 float popSpread)
{
    // The sparkles of what the target showed before go first.
    target->removeAllChildren();
    // The table ends at item 10 while the panel has 11 slots. Item 11 therefore loses the old
    // sparkles and gets no new ones.
    if (item < 1 || item > static_cast<int>(table.size())) return;
    const SparkleItem& row = table[static_cast<std::size_t>(item - 1)];
    for (int i = 0; i < row.count; ++i) {
        Sprite* sparkle = Sprite::create(kSparkleFile);
        sparkle->setPosition(designPoint(row.points[i]));
        // Starts invisible because the first step of the cycle fades it in; otherwise it would
        // flash at full strength for a moment.
        sparkle->setOpacity(0);
        target->addChild(sparkle, 0);
        const auto pop = static_cast<float>(static_cast<double>(popBase) +
                                            static_cast<double>(popSpread) * unitDraw(4294967295.0));
        // The pop runs beside the repeating cycle and not inside it, so a sparkle grows once and
        // then keeps its size.
        sparkle->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(kSparklePop, pop)));
        const auto rest =
            static_cast<float>(static_cast<double>(kSparkleRest) +
                               static_cast<double>(kSparkleRestSpread) * unitDraw(4294967296.0));
        // The rest is drawn once per sparkle and reused in each of its cycles. Periods between
        // about 6 and 8 s make the sparkles of one item drift apart instead of blinking together.
        sparkle->runAction(engine::Repeat::create(
            Sequence::create(engine::Spawn::create(engine::RotateBy::create(kSparkleSpin, 360.0f),
                                                   engine::FadeIn::create(kSparkleFadeIn)),
                             engine::Spawn::create(engine::RotateBy::create(kSparkleSpinOut, 360.0f),
                                                   engine::FadeOut::create(kSparkleFadeOut)),
                             engine::DelayTime::create(rest)),
            kSparkleRepeats));
    }
}

Sprite* HandDecoration::heldSticker() const { return stickers.withTag(selectedStickerTag); }

void HandDecoration::HideAllFrame()
{
    // Frames are found by tag on each sticker, so one without a frame is simply passed over.
    for (Sprite* sticker : stickers.topFirst())
        if (engine::Node* frame = sticker->getChildByTag(kFrameTag)) frame->setVisible(false);
}

bool HandDecoration::panelHit(const engine::Node* node) const
{
    // A missing node or one outside any parent counts as not hit, so callers may pass thumbnails
    // and arrows without further checks.
    if (!node || !node->getParent()) return false;
    // Goes through world space because the panels are layers with offsets of their own; the touch
    // has to be expressed in the node's parent before it is compared.
    return contains(node, node->getParent()->convertToNodeSpace(convertToWorldSpace(touchPoint)));
}
