// The makeup chair.
//
// Sections:
//   1. Tables: layout, tools, arrows, sounds, timings
//   2. Scene build
//   3. Touch locks, hit test, indication
//   4. Touch began: complete button, pick-up, blush panel, Level button
//   5. Touch moved: following the finger and applying the tools
//   6. Touch ended and the return of a tool
//   7. Steps done, praise, completion
//   8. Pop-ups: opening, reports, face composite
//   9. Blush panel and the panel slides

#include "game/makeup/Phase8.hpp"

#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystemQuad.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/makeup/EyeShadow_Popup.hpp"
#include "game/makeup/LipStick_Popup.hpp"
#include "game/makeup/Spray_Popup.hpp"
#include "game/toolkit/CCTagChange.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <new>

using engine::Sequence;
using engine::Spawn;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Ostrevane : Phase8";

// A node of the layout: image, design position, z-order.
struct SpriteRow {
    const char* file;
    // Design coordinates. Most rows go through designPoint(), the panel rows through panelX() and
    // DesignScaleY(), and the chair's is passed on unscaled, so check the place of use before
    // moving a node.
    Vec2 position;
    int z;
};

// On the layer.
constexpr SpriteRow kCompleteButton{"Common_Complete.png", {550, 190}, 1000};
constexpr const char* kBackdropFile = "Complete_PopupBg.png";
constexpr int kBackdropZ = 1000;
constexpr int kChairParticlesZ = 1000;
constexpr SpriteRow kCheckPanel{"Common_CheckPanel.png", {1766, 663}, 3};
constexpr int kToolDoneParticlesZ = 4;
constexpr const char* kBackgroundFile = "P5_BG.png";
constexpr Vec2 kLevelButtonPoint{190, 705};  // x less I5_Width, not scaled
constexpr int kButtonZ = 5;
constexpr const char* kHairShineFile = "hairShineParticle.plist";
constexpr Vec2 kHairShineLeftPoint{375, 500};
constexpr Vec2 kHairShineRightPoint{740, 500};
constexpr int kHairShineZ = 14;
constexpr const char* kArrowFile = "Common_Arrow.png";
constexpr int kArrowZ = 14;
constexpr const char* kHintHandFile = "Indication Hand.png";

// Children of the background, in its own space.
constexpr float kFillScaleX = 1.25f;
constexpr SpriteRow kChair{"P5_chair.png", {560, 10}, 0};
constexpr const char* kCharacterPattern = "P5_Character_%d.png";
struct PieceRow {
    Vec2 position;
    int z;
};
// Character pieces 1-11.
// clang-format off
constexpr PieceRow kCharacterPieces[Phase8::kCharacterPieceCount] = {
    {{498, 522}, 3},  // 1
    {{611, 522}, 3},  // 2
    {{498, 522}, 3},  // 3, opacity 254
    {{611, 522}, 3},  // 4
    {{552, 335}, 3},  // 5, the face
    {{552, 566}, 7},  // 6
    {{488, 528}, 7},  // 7, lashes of the open left eye
    {{620, 528}, 7},  // 8, lashes of the open right eye
    {{554, 519}, 7},  // 9, the closed eyes
    {{553, 413}, 7},  // 10, the lips
    {{574, 439}, 7},  // 11
};
// clang-format on
constexpr int kFacePiece = 5;
// Piece numbers are 1-based: piece n sits in characterPieces[n], while its row is
// kCharacterPieces[n - 1].
constexpr int kLeftLashesPiece = 7;
constexpr int kRightLashesPiece = 8;
constexpr int kClosedEyesPiece = 9;
constexpr int kLipsPiece = 10;
constexpr SpriteRow kBlushOverlay{"P5_Blush_Use_1.png", {555, 435}, 5};
constexpr const char* kBlushUsePattern = "P5_Blush_Use_%d.png";
constexpr Vec2 kLipPaintPoint{535, 407};  // not scaled
constexpr int kLipPaintZ = 3;
constexpr float kLipPaintScale = 0.25f;
constexpr Vec2 kEyeShadowPaintLeftPoint{510, 522};
constexpr Vec2 kEyeShadowPaintRightPoint{595, 522};
constexpr int kEyeShadowPaintZ = 2;
constexpr float kEyeShadowPaintScale = 0.2f;
constexpr SpriteRow kDullLips{"P8_dirtLip.png", {554, 410}, 8};
constexpr SpriteRow kDullEyes{"P8_dirtEye.png", {554, 494}, 6};
constexpr SpriteRow kWetHair{"P8_dirtHair_1.png", {574, 439}, 8};
constexpr SpriteRow kHairWater{"P8_dirtHairWater.png", {574, 439}, 8};
constexpr const char* kHalfDryHair = "P8_dirtHair_2.png";
constexpr const char* kNearlyDryHair = "P8_dirtHair_3.png";
constexpr const char* kDropFile = "DropParticle.plist";
constexpr int kDropZ = 8;
// clang-format off
constexpr Vec2 kDropPoints[Phase8::kDropEmitterCount] = {
    {445, 324}, {364, 368}, {369, 475}, {379, 592}, {434, 671}, {531, 704},
    {636, 681}, {708, 611}, {763, 504}, {694, 409}, {762, 348}, {669, 287},
};
// clang-format on
constexpr int kFaceMaskZ = 4;
// Lower than the z of the other nodes put on the background here. The masks are not meant to be
// seen in place; setMasking() draws them into faceMask.
constexpr int kMaskZ = -10;
constexpr SpriteRow kLipMask{"P5_LP_lip_1.png", {553, 413}, kMaskZ};
constexpr const char* kEyeMaskFile = "P5_EP_eyeShadow_1.png";
constexpr Vec2 kEyeMaskLeftPoint{492, 542};
constexpr Vec2 kEyeMaskRightPoint{616, 542};
constexpr float kMaskScale = 0.25f;
constexpr float kEyeMaskTilt = 2.0f;

// The tool panel: the panel, then the tools in the order they are added, each with its
// Phase8Tool and the point its centre lies on.
constexpr SpriteRow kToolPanel{"Common_Panel.png", {80, 430}, 0};  // x less 1.1 x I5_Width
struct PanelToolRow {
    Phase8Tool tool;
    const char* file;
    float y;  // x is 65 less 1.1 x I5_Width
};
constexpr float kPanelToolX = 65.0f;
constexpr int kPanelToolZ = 9;
constexpr PanelToolRow kPanelTools[Phase8::kToolCount] = {
    {LipstickTool, "P5_MainPanelTool_2.png", 670}, {SprayTool, "P5_PTool3.png", 560},
    {BlushTool, "P5_MainPanelTool_3.png", 440},    {EyeShadowTool, "P5_MainPanelTool_4.png", 320},
    {HairDryerTool, "P8_hairDryer.png", 200},
};
// The order in which a touch tries the panel tools.
constexpr Phase8Tool kPickOrder[Phase8::kToolCount] = {SprayTool, LipstickTool, BlushTool, EyeShadowTool,
                                                       HairDryerTool};
constexpr const char* kPanelLiquidFile = "P5_PanelLiquide.png";
constexpr const char* kPanelLiquidBottleFile = "P5_PanelLiquideBottle.png";
constexpr const char* kMovingBottleFile = "P5_MoveTool3.png";
constexpr const char* kMovingBottleSprayFile = "P5_MoveTool3_1.png";
constexpr const char* kMovingLiquidFile = "P5_PanelLiquideMove.png";
constexpr const char* kDryerFile = "P8_hairDryer_Use.png";
constexpr Vec2 kDryerAnchor{0.35f, 0.9f};
constexpr const char* kBlowerFile = "blowerParticle.plist";
constexpr const char* kBlushBrushFile = "blushbrush.png";
constexpr const char* kLipstickFile = "P5_MainPanelTool_2_Use.png";
constexpr const char* kEyeShadowBrushFile = "P5_MainMoveTool_4.png";
constexpr int kInHandZ = 15;
constexpr float kLipstickBelowFinger = 100.0f;

// The blush panel (x less 1.1 x I5_Width, built 1500 to the left).
constexpr int kBlushPanelZ = 15;
// Distance of one slide. The bounce of 70 is taken back within the same sequence, so an entry adds
// exactly 1500 to x and an exit takes exactly 1500 away, which lets the panels go in and out
// repeatedly without drifting.
constexpr float kPanelSlide = 1500.0f;
constexpr float kPanelBounce = 70.0f;
constexpr SpriteRow kBlushPanelBg{"Common_Panel.png", {80, 430}, kBlushPanelZ};
constexpr SpriteRow kBlushUpArrow{"Common_Up.png", {70, 710}, kBlushPanelZ};
constexpr SpriteRow kBlushDownArrow{"Common_Down.png", {70, 160}, kBlushPanelZ};
constexpr const char* kBlushColourPattern = "P5_Blush_panel_%d.png";
constexpr float kBlushSlotX = 70.0f;
constexpr float kBlushSlotTop = 630.0f;
constexpr float kBlushSlotStep = 97.25f;
constexpr SpriteRow kBlushDone{"SettingDone.png", {130, 200}, kBlushPanelZ};
constexpr Vec2 kBlushDoneAnchor{0.2f, 0.2f};
// The tag marks the chosen colour, so a second tap on it is recognised in tapBlushPanel(). At most
// one colour carries it, because a new choice first retags them all.
constexpr int kChosenBlushTag = 10;
constexpr int kOtherBlushTag = 1;

// Target arrows by indication code: where arrows 0 and 1 stand (none: a negative x).
constexpr Vec2 kNoArrow{-1, -1};
struct IndicationRow {
    Vec2 arrow0;
    Vec2 arrow1;
};
// Indexed by the code given to setIndication(), which is a numbering of its own: blush is 2 and
// lipstick 3 here, whereas openPopup() takes a Phase8Tool value plus 1.
constexpr IndicationRow kIndications[6] = {
    {kNoArrow, kNoArrow},      // 0 none
    {{400, 600}, {750, 600}},  // 1 spray, each side unless it is sprayed
    {{475, 440}, {640, 440}},  // 2 blush
    {{550, 420}, kNoArrow},    // 3 lipstick
    {{500, 550}, {625, 550}},  // 4 eye shadow
    {{446, 707}, kNoArrow},    // 5 dryer, then round the hair
};
// A closed loop at 0.5 s a leg, so one round takes 2 s. The arrow begins at row 5's point and
// joins the loop from there; it does not return to that starting point.
constexpr Vec2 kDryerArrowPath[4] = {{390, 914}, {578, 911}, {666, 773}, {446, 757}};
constexpr float kParkedArrowRotation = 40.0f;
constexpr Vec2 kArrowBob{10, 10};

// Spraying: where the bottle jumps for the left and the right side.
constexpr Vec2 kSprayPoints[2] = {{465, 415}, {800, 415}};
// The drying zone (strict) and the counter's marks.
constexpr float kDryZoneMinX = 500.0f;
constexpr float kDryZoneMinY = 453.0f;
constexpr float kDryZoneMaxY = 781.0f;
// Taken off wetHair's tag for each touch move inside the zone, so drying advances with finger
// movement and not with time.
constexpr int kDryStep = 2;
constexpr int kDryCountsFrom = 11;
// Compared after the step is taken. A tag of 17 becomes 15, which is not yet below 15; the next
// move makes it 13 and finishes the hair.
constexpr int kDryDoneBelow = 15;

// Sparkles: point, delay, scale.
struct Sparkle {
    Vec2 point;
    float delay;
    float scale;
};
constexpr Sparkle kSpraySparkle{{550, 650}, 0.4f, 0.7f};
constexpr Sparkle kDrySparkle{{565, 465}, 0.1f, 1.0f};
constexpr Sparkle kLipSparkle{{560, 420}, 0.1f, 0.7f};
constexpr Sparkle kEyeSparkle{{560, 530}, 0.1f, 0.7f};
constexpr Sparkle kBlushColourSparkle{{560, 430}, 0.0f, 0.5f};
constexpr Sparkle kBlushDoneSparkle{{560, 430}, 0.1f, 0.6f};
constexpr Sparkle kCheckSparkle{{566, 963}, 0.2f, 0.3f};

// Pop-ups by code: start point (the spray's is its own).
constexpr Vec2 kSprayPopupPoint{-108.46f, -646.79f - 10.0f};
constexpr Vec2 kLipstickPopupPoint{409, 437};
constexpr Vec2 kEyeShadowPopupPoint{413, 606};
// Above the backdrop, the complete button and the chair particles, which all lie at 1000 on the
// same layer.
constexpr int kPopupZ = 1000000;

// Sounds and voice lines.
namespace Sfx {
constexpr const char* kPanelTap = "main panel tap.mp3";
constexpr const char* kTapButton = "Tap Button.mp3";
constexpr const char* kDryer = "hair dryer.mp3";
constexpr const char* kSpray = "spray.mp3";
constexpr const char* kLipstickShade = "Pick a nice shade of the lipstick.mp3";
constexpr const char* kLaughPattern = "girl laugh %d.mp3";
constexpr const char* kSprayParticleFile = "SprayBottle.plist";
}  // namespace Sfx
namespace Voice {
constexpr const char* kOpening =
    "Make up will enhance her beauty, so let's help her in doing a trendy make up.mp3";
constexpr const char* kSpray = "Apply some Spray.mp3";
constexpr const char* kMixSpray = "Use the ingredient shown on the upper panel.mp3";
constexpr const char* kBlush = "Select a nice shade of blusher.mp3";
constexpr const char* kEyeShadow = "Choose an awesome shade of eye shadow.mp3";
constexpr const char* kDryer = "i need to style my hair.mp3";
constexpr const char* kCompleted =
    "Awesome! this has definitely enhanced her looks and she feels more relaxed than "
    "before, thank you so much.mp3";
}  // namespace Voice
// Praise by arc4random() AND 3.
constexpr const char* kPraiseLines[4] = {"it suits me.mp3", "nice.mp3", "awesome.mp3", "beautiful.mp3"};

// Timings (seconds).
constexpr float kStartVocalDelay = 1.5f;
constexpr float kKeyBackDelay = 3.0f;
constexpr float kOpeningHold = 5.36f;
constexpr float kApplyHold = 5.0f;
constexpr float kReturnHold = 0.7f;
constexpr float kPopupHold = 1.5f;
constexpr float kBlushDoneHold = 3.0f;
constexpr float kPageHold = 0.6f;
// Long enough to keep the tools out of reach once the finished look has been accepted. The Level
// button is tested outside the touchBusy check and still answers.
constexpr float kCompleteHold = 200.0f;
constexpr float kReturnSeconds = 0.5f;
constexpr float kReportToolDone = 0.2f;
constexpr float kSprayToolDone = 0.5f;
// Gives the praise of the last step a moment before ViewComplete() starts the closing voice, which
// cuts that praise off through playVoice().
constexpr float kViewCompleteDelay = 0.6f;
constexpr float kPraiseGate = 3.0f;
constexpr float kBlinkWait = 3.5f;
constexpr float kBlinkShut = 0.2f;
constexpr float kLevelLock = 2.0f;
// An exit lasts 0.7 s, so with this delay the blush panel starts to come in just as the tool panel
// finishes leaving.
constexpr float kPanelSlideDelay = 0.6f;
constexpr float kPanelReturnDelay = 0.5f;
constexpr float kEntrySoundGuard = 0.5f;
constexpr float kHitPulseSeconds = 0.2f;  // each way
constexpr float kHitPulseScale = 1.1f;
// The one key for every touch hold, whatever its length.
const char* const kTouchOffKey = "TouchOFF";

// The Level exit: every effect stops, the button swells to 1.1 and back over 0.5 s each, the
// whole event dispatch goes off and the fade to the level map starts at once.
constexpr ActivityLayer::LevelExit kLevelExit{.stopActions = false,
                                              .stopEffects = true,
                                              .buttonScale = 1.1f,
                                              .bounceSeconds = 0.5f,
                                              .delay = 0.0f,
                                              .dispatchOff = true};

Vec2 winCentre()
{
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    return {w.width / 2.0f, w.height / 2.0f};
}

// The x of the panels, which lie left of the layer's edge by 1.1 x I5_Width.
float panelX(float x) { return (x - 1.1f * static_cast<float>(I5_Width)) * DesignScaleX(); }

unsigned int playOnce(const std::string& file)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Takes the id that playEffect() returned. The callers pass whatever id they last stored, also
// when that sound has long ended.
void stopSound(unsigned int id) { engine::SimpleAudioEngine::getInstance()->stopEffect(id); }

engine::ParticleSystem* addEmitter(engine::Node* parent, const std::string& file, const Vec2& position, int z)
{
    engine::ParticleSystem* particles = engine::ParticleSystemQuad::create(file);
    particles->setPosition(position);
    parent->addChild(particles, z);
    return particles;
}

// Maps 0-255 channels to 0-1 with full alpha: (255, 51, 0) becomes (1.0, 0.2, 0.0, 1.0).
engine::Color4F opaque(const engine::Color3B& c)
{
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, 1.0f};
}

// The point less a node's content size.
Vec2 lessSize(const Vec2& point, const engine::Node* node)
{
    // For sprites anchored at their bottom left corner, this brings the top right corner onto the
    // point. With a sprite of 100 x 150 and a target of (475, 440), the sprite is placed at (375,
    // 290). The content size ignores scale, so it fits sprites at scale 1.
    const engine::Size s = node->getContentSize();
    return {point.x - s.width, point.y - s.height};
}

// The wiggle of a brush on the face: twice, rotate by 10 and back.
engine::FiniteTimeAction* brushWiggle()
{
    // One round is 0.4 s and ends at the starting angle, so the two rounds take 0.8 s and leave no
    // rotation behind. applyBlush() fades its colour over the same 0.8 s.
    return engine::Repeat::create(
        Sequence::create(engine::RotateBy::create(0.2f, 10.0f), engine::RotateBy::create(0.2f, -10.0f)), 2);
}

constexpr float kToolJumpSeconds = 0.3f;
constexpr float kToolJumpHeight = 25.0f;

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* Phase8::createScene() { return sceneWithLayer<Phase8>(); }

namespace {

// A blush colour shows and hides by opacity; in a turn it fades and shrinks away over 0.5 s
// (back at scale 1, transparent), and grows and fades in from scale 0. The chosen colour's
// pulse goes on while its page is away.
void showBlush(Sprite* item) { item->setOpacity(255); }
// Opacity 0 also takes the colour out of reach of taps, since checkSpriteInterection() accepts
// nothing but 255.
void hideBlush(Sprite* item) { item->setOpacity(0); }
// Opacity reaches 255 only at the end of the 0.5 s fade, so an arriving colour cannot be tapped
// before then. The touch hold of 0.6 s set by turnBlushPage() outlasts it.
void bringBlush(Sprite* item)
{
    item->runAction(Sequence::create(
        engine::ScaleTo::create(0.0f, 0.0f),
        Spawn::create(engine::FadeTo::create(0.5f, 255), engine::ScaleTo::create(0.5f, 1.0f))));
}
// The last step restores scale 1 while the colour is already transparent. Without it the colour
// would stay at scale 0, and showBlush(), which sets opacity alone, could not make it visible
// again.
void takeBlush(Sprite* item)
{
    item->runAction(
        Sequence::create(Spawn::create(engine::FadeTo::create(0.5f, 0), engine::ScaleTo::create(0.5f, 0.0f)),
                         engine::ScaleTo::create(0.0f, 1.0f)));
}
const PagedPanelStyle kBlushPageStyle{5, 255, 150, {showBlush, hideBlush, bringBlush, takeBlush, true}};

}  // namespace

Phase8::Phase8() : blushPages(kBlushPageStyle) {}

Phase8::~Phase8() = default;

// Builds the scene in dependency order: buildLayerNodes() creates chairBackground, the parent of
// what buildCharacter() adds, and applyWideLayout() runs once all the nodes exist. The opening
// voice is only scheduled here. Returns false, with nothing built, when the base init fails.
bool Phase8::init()
{
    if (!ActivityLayer::init()) return false;
    demoClass::VyxPromotion_HideMoreButton();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    announceScreen(kScreenName);

    buildLayerNodes();
    buildCharacter();
    buildToolPanel();
    buildBlushPanel();
    buildIndicators();
    applyWideLayout();

    completionShown = false;
    // The key matters: pickUpTool() unschedules "Start_Vocal" when the spray pop-up opens first,
    // so the opening line does not start over the pop-up.
    scheduleOnce([this](float) { Start_Vocal(); }, kStartVocalDelay, "Start_Vocal");
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    return true;
}

void Phase8::buildLayerNodes()
{
    chairParticles = ParticleSetup::create();
    addChild(chairParticles, kChairParticlesZ);

    completeButton =
        createSprite(this, kCompleteButton.file, designPoint(kCompleteButton.position), kCompleteButton.z);
    // Opacity 0 both hides the button and keeps it from being tapped, because the hit test wants
    // 255. ViewComplete() raises it.
    completeButton->setOpacity(0);
    completeButton->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.3f, 1.02f), engine::ScaleTo::create(0.3f, 1.0f))));

    popupBackdrop = createSprite(this, kBackdropFile, winCentre(), kBackdropZ);
    popupBackdrop->setOpacity(0);

    checkPanel = createSprite(this, kCheckPanel.file, designPoint(kCheckPanel.position), kCheckPanel.z);
    // Despite the name this is not checkPanel's own position but the point where ToolDone() places
    // its burst, taken from kCheckSparkle.
    checkPanelHome = designPoint(kCheckSparkle.point);

    // Parent of the character, paint layers, masks and water drops, so their z-orders compare with
    // each other and not with those of the layer's nodes. Its running actions also serve as the
    // lock of the Level button in onTouchesBegan().
    chairBackground = createSprite(this, kBackgroundFile, winCentre(), 0);

    addSettingButtons({.level = {kLevelButtonPoint.x - static_cast<float>(I5_Width), kLevelButtonPoint.y},
                       .levelZ = kButtonZ,
                       .nextZ = kButtonZ,
                       .backZ = kButtonZ});

    hairShineLeft = addEmitter(this, kHairShineFile, designPoint(kHairShineLeftPoint), kHairShineZ);
    // Both shines are created stopped and wait for setSprayDoneParticle() to restart the one of
    // the side just sprayed.
    hairShineLeft->stopSystem();
    hairShineRight = addEmitter(this, kHairShineFile, designPoint(kHairShineRightPoint), kHairShineZ);
    hairShineRight->setScaleX(1.5f);
    hairShineRight->stopSystem();
}

// Stacks the face so that paint can show through it: eye shadow paint at z 2, face and lip paint
// at z 3, faceMask at z 4, blush at z 5, lashes and lips at z 7, dull overlays and wet hair above.
// Change() and eyeShadowChange() later move the lips and the face within this stack.
void Phase8::buildCharacter()
{
    // The background image once more, inside itself and 1.25 times as wide, so the picture reaches
    // beyond the original's left and right edges.
    Sprite* fill = createSprite(chairBackground, kBackgroundFile, winCentre(), 0);
    fill->setScaleX(kFillScaleX);
    createSprite(chairBackground, kChair.file, kChair.position, kChair.z);

    for (int n = 1; n <= kCharacterPieceCount; ++n) {
        const PieceRow& row = kCharacterPieces[n - 1];
        // The loop counts from 1 because n is both the index in characterPieces and the number in
        // the file name.
        characterPieces[static_cast<std::size_t>(n)] = createSprite(
            chairBackground, getFormatedString(kCharacterPattern, n), designPoint(row.position), row.z);
    }
    characterPieces[3]->setOpacity(254);
    characterPieces[kLeftLashesPiece]->setColor(engine::Color3B::BLACK);
    // The left lashes are mirrored; any later change of this sprite's x scale has to stay
    // negative.
    characterPieces[kLeftLashesPiece]->setScaleX(-1.0f);
    characterPieces[kRightLashesPiece]->setColor(engine::Color3B::BLACK);

    blushOverlay = createSprite(chairBackground, kBlushOverlay.file, designPoint(kBlushOverlay.position),
                                kBlushOverlay.z);
    blushOverlay->setOpacity(0);
    // The image is only a stand-by until there is paint. What counts is the opacity: setMasking()
    // takes 255 as lip paint being present and cuts the lips open only then. The two eye shadow
    // layers below start out the same way, the left one mirrored.
    lipPaintLayer = createSprite(chairBackground, kBackgroundFile, kLipPaintPoint, kLipPaintZ);
    lipPaintLayer->setOpacity(0);
    lipPaintLayer->setScale(kLipPaintScale);
    eyeShadowPaintLeft = createSprite(chairBackground, kBackgroundFile, designPoint(kEyeShadowPaintLeftPoint),
                                      kEyeShadowPaintZ);
    eyeShadowPaintLeft->setOpacity(0);
    eyeShadowPaintLeft->setScale(-kEyeShadowPaintScale, kEyeShadowPaintScale);
    eyeShadowPaintRight = createSprite(chairBackground, kBackgroundFile,
                                       designPoint(kEyeShadowPaintRightPoint), kEyeShadowPaintZ);
    eyeShadowPaintRight->setOpacity(0);
    eyeShadowPaintRight->setScale(kEyeShadowPaintScale);

    dullLipsOverlay =
        createSprite(chairBackground, kDullLips.file, designPoint(kDullLips.position), kDullLips.z);
    dullEyesOverlay =
        createSprite(chairBackground, kDullEyes.file, designPoint(kDullEyes.position), kDullEyes.z);
    wetHair = createSprite(chairBackground, kWetHair.file, designPoint(kWetHair.position), kWetHair.z);
    // The tag is the drying counter, not an identifier. dryHair() counts it down and sets it to 0
    // when the hair is dry, so nothing else may retag this sprite.
    wetHair->setTag(kWetHairStart);
    hairWater =
        createSprite(chairBackground, kHairWater.file, designPoint(kHairWater.position), kHairWater.z);
    for (std::size_t i = 0; i < dropEmitters.size(); ++i)
        dropEmitters[i] = addEmitter(chairBackground, kDropFile, designPoint(kDropPoints[i]), kDropZ);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Holds a copy of the face with the painted regions cut out. At z 4 it covers the paint layers
    // below and lets them show only through the holes. It stays unfilled until setMasking() runs
    // for the first time.
    faceMask = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    faceMask->setPosition(winCentre());
    chairBackground->addChild(faceMask, kFaceMaskZ);
    // The result is destination x (1 - source): a white, opaque mask pixel wipes the colour and
    // alpha already in the texture, and a black, transparent one leaves them as they are. The mask
    // therefore has to be drawn after the image it cuts.
    const engine::BlendFunc cutOut{engine::BlendFunc::ZERO, engine::BlendFunc::ONE_MINUS_SRC_COLOR};
    lipMask = createSprite(chairBackground, kLipMask.file, designPoint(kLipMask.position), kLipMask.z);
    lipMask->setScale(kMaskScale);
    eyeMaskLeft = createSprite(chairBackground, kEyeMaskFile, designPoint(kEyeMaskLeftPoint), kMaskZ);
    eyeMaskLeft->setScale(-kMaskScale, kMaskScale);
    eyeMaskLeft->setRotation(kEyeMaskTilt);
    eyeMaskRight = createSprite(chairBackground, kEyeMaskFile, designPoint(kEyeMaskRightPoint), kMaskZ);
    eyeMaskRight->setScale(kMaskScale);
    eyeMaskRight->setRotation(-kEyeMaskTilt);
    for (Sprite* mask : {lipMask, eyeMaskLeft, eyeMaskRight})
        mask->setBlendFunc(cutOut);

    // The blink: the open-eye lashes give way to the closed eyes for 0.2 s every 3.5 s.
    Sprite* left = characterPieces[kLeftLashesPiece];
    Sprite* right = characterPieces[kRightLashesPiece];
    Sprite* closed = characterPieces[kClosedEyesPiece];
    left->setOpacity(255);
    right->setOpacity(255);
    closed->setOpacity(0);
    auto eyes = [left, right, closed](bool open) {
        left->setOpacity(open ? 255 : 0);
        right->setOpacity(open ? 255 : 0);
        closed->setOpacity(open ? 0 : 255);
    };
    // The whole blink runs as one endless action on the closed-eyes sprite, 3.5 s open and 0.2 s
    // shut. Stopping that sprite's actions would freeze the eyes in whichever state they were in.
    closed->runAction(engine::RepeatForever::create(Sequence::create(
        engine::DelayTime::create(kBlinkWait), engine::CallFunc::create([eyes] { eyes(false); }),
        engine::DelayTime::create(kBlinkShut), engine::CallFunc::create([eyes] { eyes(true); }))));
}

// Builds the tools twice over: the ones resting on the panel, and the ones held in the hand, which
// wait at OffscreenPosition until pickUpTool() brings them to the finger.
void Phase8::buildToolPanel()
{
    toolPanel = createSprite(this, kToolPanel.file,
                             Vec2(panelX(kToolPanel.position.x), kToolPanel.position.y * DesignScaleY()),
                             kToolPanel.z);
    for (const PanelToolRow& row : kPanelTools) {
        Sprite* tool =
            createSprite(this, row.file, Vec2(panelX(kPanelToolX), row.y * DesignScaleY()), kPanelToolZ);
        // Anchored at its bottom centre, half its height lower: its centre stays on the point.
        tool->setAnchorPoint({0.5f, 0.0f});
        tool->setPositionY(tool->getPositionY() - tool->getBoundingBox().size.height / 2.0f);
        // Stored by tool value and not by row, so the rows of kPanelTools may be reordered without
        // changing which tool a touch picks.
        panelTools[static_cast<std::size_t>(row.tool)] = tool;
    }

    Sprite* sprayTool = panelTools[SprayTool];
    const engine::Size spraySize = sprayTool->getContentSize();
    panelSprayLiquid = createSprite(sprayTool, kPanelLiquidFile,
                                    Vec2(spraySize.width / 2.0f, spraySize.height / 2.0f - 3.0f), 1);
    // The opacity is the state of the bottle: 0 is empty and makes a tap open the mixing pop-up,
    // 255 is filled and lets the bottle be picked up. sprayChange() fills it and the second
    // spraySide() empties it.
    panelSprayLiquid->setOpacity(0);
    const engine::Size liquidSize = panelSprayLiquid->getContentSize();
    createSprite(panelSprayLiquid, kPanelLiquidBottleFile,
                 Vec2(liquidSize.width / 2.0f, liquidSize.height / 2.0f), 1);

    movingSprayBottle = createSprite(this, kMovingBottleFile, OffscreenPosition, kInHandZ);
    movingSprayBottle->setAnchorPoint({0.5f, 0.0f});
    movingSprayLiquid = createSprite(movingSprayBottle, kMovingLiquidFile,
                                     Vec2(movingSprayBottle->getContentSize().width / 2.0f, 0.0f), -1);
    // Anchored at the bottom, so that lowering the y scale makes the level sink toward the base of
    // the bottle. Scale 0 is an empty bottle.
    movingSprayLiquid->setAnchorPoint({0.5f, 0.0f});
    movingSprayLiquid->setScale(0.0f);

    dryerInUse = createSprite(this, kDryerFile, OffscreenPosition, kInHandZ);
    dryerInUse->setScale(-1.0f, 1.0f);
    dryerInUse->setAnchorPoint(kDryerAnchor);
    // Both steps of the pulse keep x negative, because the dryer is mirrored; a plain uniform
    // scale would flip it over.
    dryerInUse->runAction(engine::RepeatForever::create(Sequence::create(
        engine::ScaleTo::create(0.2f, -0.98f, 0.98f), engine::ScaleTo::create(0.2f, -1.0f, 1.0f))));
    const engine::Size dryerSize = dryerInUse->getContentSize();
    // Placed at the right end in the dryer's own space, which the mirroring turns to the left on
    // screen.
    addEmitter(dryerInUse, kBlowerFile, Vec2(dryerSize.width, dryerSize.height - 30.0f), 0);

    blushBrush = createSprite(this, kBlushBrushFile, OffscreenPosition, kInHandZ);
    blushBrush->setAnchorPoint({0.0f, 0.0f});
    lipstickInUse = createSprite(this, kLipstickFile, OffscreenPosition, kInHandZ);
    lipstickInUse->setAnchorPoint({0.0f, 0.0f});
    eyeShadowBrush = createSprite(this, kEyeShadowBrushFile, OffscreenPosition, kInHandZ);
    // The eye shadow brush shares this corner anchor with the blush brush and lipstick, but
    // applyEyeShadow() uses a fixed offset in place of lessSize().
    eyeShadowBrush->setAnchorPoint({0.0f, 0.0f});
}

// Builds the panel already shifted by one slide to the left, so that one EntrySpriteTool() per
// sprite brings it exactly into place.
void Phase8::buildBlushPanel()
{
    auto parked = [this](const char* file, const Vec2& at) {
        return createSprite(this, file, Vec2(panelX(at.x) - kPanelSlide, at.y * DesignScaleY()),
                            kBlushPanelZ);
    };
    blushPanelBg = parked(kBlushPanelBg.file, kBlushPanelBg.position);
    blushUpArrow = parked(kBlushUpArrow.file, kBlushUpArrow.position);
    blushDownArrow = parked(kBlushDownArrow.file, kBlushDownArrow.position);
    for (int n = 0; n < kBlushColorCount; ++n) {
        // The pages share the same slots, so colours of different pages lie on top of each other;
        // blushPages decides which of them are shown and may be tapped.
        const float y = kBlushSlotTop - kBlushSlotStep * static_cast<float>(n % blushPages.pageSize());
        Sprite* item = parked(getFormatedString(kBlushColourPattern, n + 1).c_str(), Vec2(kBlushSlotX, y));
        blushColors[static_cast<std::size_t>(n)] = item;
    }
    blushPages.setArrows(blushUpArrow, blushDownArrow);
    blushPages.setEntries({blushColors.begin(), blushColors.end()});
    // Comes after setArrows() and setEntries(), since showing a page sets the state of both.
    blushPages.showPage(0);
    blushDoneButton = parked(kBlushDone.file, kBlushDone.position);
    blushDoneButton->setAnchorPoint(kBlushDoneAnchor);
}

void Phase8::buildIndicators()
{
    // Taken by reference, so the loop stores the new sprites in the array itself.
    for (Sprite*& arrow : targetArrows) {
        arrow = createSprite(this, kArrowFile, OffscreenPosition, kArrowZ);
        arrow->setAnchorPoint({0.5f, 0.0f});
    }
    hintHand = createSprite(this, kHintHandFile, OffscreenPosition, 0);
    hintHand->setAnchorPoint({0.0f, 1.0f});
    // A sprite without an image that serves as a timer and flag for RandomAprs(): tag 1 lets a
    // praise line through, tag 10 holds it back. It is added to the layer so that its delay action
    // runs.
    praiseGate = Sprite::create();
    praiseGate->setTag(1);
    addChild(praiseGate, 0);
}

// --- 3. Touch locks, hit test, indication ------------------------------------------------------

void Phase8::HoldTouchOff(float seconds)
{
    // Two flags work together. touchBusy blocks taps; touchHold says that a timer is pending which
    // will clear it. checkSpriteInterection() sets touchBusy alone, and onTouchesEnded() then
    // turns that into a timed hold. Setting touchBusy somewhere else without either way out would
    // leave the tools blocked.
    touchBusy = true;
    touchHold = true;
    scheduleOnce([this](float) { setIsTouch(); }, seconds, kTouchOffKey);
}

void Phase8::setIsTouch()
{
    touchBusy = false;
    touchHold = false;
}

// A hit test with effects: on a hit it starts the pulse, sets touchBusy and may play the tap
// sound. Call it only for a sprite whose tap is going to be handled, and put conditions without
// effects in front of it. A null sprite gives false.
bool Phase8::checkSpriteInterection(Sprite* sprite, const Vec2& point, bool sound)
{
    // Opacity has to be exactly 255, which rules out the hidden complete button, colours still
    // fading and page arrows dimmed to 150. Visibility set by setVisible() is not looked at.
    if (!sprite || sprite->getOpacity() != 255 || !sprite->getBoundingBox().containsPoint(point))
        return false;
    // To 1.1 and back to 1, whatever scale the sprite stood at.
    sprite->runAction(Sequence::create(engine::ScaleTo::create(kHitPulseSeconds, kHitPulseScale),
                                       engine::ScaleTo::create(kHitPulseSeconds, 1.0f)));
    // No timer is started here. The caller either starts a hold or leaves the release to
    // onTouchesEnded().
    touchBusy = true;
    if (sound) playOnce(Sfx::kTapButton);
    return true;
}

// Clears first and then shows, so at most one tool's arrows are up at a time. A code outside 1-5,
// normally 0, only clears, which also keeps the index inside kIndications.
void Phase8::setIndication(int code)
{
    for (Sprite* arrow : targetArrows) {
        arrow->stopAllActions();
        // Parking the arrows also disarms them: onTouchesMoved() applies a tool when it meets an
        // arrow's box, wherever that arrow stands.
        arrow->setPosition(OffscreenPosition);
        arrow->setRotation(kParkedArrowRotation);
    }
    hintHand->setPosition(OffscreenPosition);
    if (code < 1 || code > 5) return;

    const IndicationRow& row = kIndications[code];
    if (code == 5) {
        Sprite* arrow = targetArrows[0];
        arrow->setPosition(designPoint(row.arrow0));
        std::vector<engine::FiniteTimeAction*> path;
        for (const Vec2& p : kDryerArrowPath)
            path.push_back(engine::MoveTo::create(0.5f, designPoint(p)));
        arrow->runAction(engine::RepeatForever::create(Sequence::create(path)));
        return;
    }
    // A spray arrow is left out for a side already sprayed. With the left side done, code 1 shows
    // arrow 1 at (750, 600) and arrow 0 stays parked.
    const bool show0 = row.arrow0.x >= 0.0f && !(code == 1 && hairSideSprayed[0]);
    const bool show1 = row.arrow1.x >= 0.0f && !(code == 1 && hairSideSprayed[1]);
    auto bob = [](Sprite* arrow, const Vec2& at) {
        arrow->setPosition(designPoint(at));
        // The count is the largest 32-bit unsigned value; at 0.8 s a round it never runs out in
        // practice. setIndication() ends it with stopAllActions().
        arrow->runAction(engine::Repeat::create(Sequence::create(engine::MoveBy::create(0.4f, kArrowBob),
                                                                 engine::MoveBy::create(0.4f, -kArrowBob)),
                                                4294967295u));
    };
    if (show0) bob(targetArrows[0], row.arrow0);
    if (show1) bob(targetArrows[1], row.arrow1);
}

// --- 4. Touch began ----------------------------------------------------------------------------

bool Phase8::hasChildTagged(int tag) const { return getChildByTag(tag) != nullptr; }

// The blush panel does not count as a pop-up: it has no tagged node, and its taps have to get past
// this test to reach tapBlushPanel().
bool Phase8::isPopupOpen() const { return hasChildTagged(OpenPopupTag) || hasChildTagged(MakeupPopupTag); }

// Tries the complete button, the panel tools, the blush panel and then Level, and stops at the
// first that takes the tap. Every path returns true, so the touch is always claimed and
// onTouchesEnded() can release the lock.
bool Phase8::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    if (isPopupOpen() || isLeaving()) return true;
    const Vec2 point = layerPoint(touch);
    if (!touchBusy) {
        if (checkSpriteInterection(completeButton, point, true)) {
            // Moved away at once, so the button can be accepted only once.
            completeButton->setPosition(OffscreenPosition);
            HoldTouchOff(kCompleteHold);
            chairParticles->ResetParticle(true, point, 0.0f, 1.0f, true);
            return true;
        }
        for (Phase8Tool tool : kPickOrder) {
            if (!checkSpriteInterection(panelTools[static_cast<std::size_t>(tool)], point, true)) continue;
            pickUpTool(tool, point);
            touchBusy = true;
            return true;
        }
        if (tapBlushPanel(point)) return true;
    }
    // Outside the touchBusy check, so Level also answers during a hold, such as the one of the
    // opening voice.
    if (levelButton->getBoundingBox().containsPoint(point) &&
        chairBackground->getNumberOfRunningActions() == 0) {
        // The 2 s delay action is the lock against a second tap, read through the running action
        // count above. Any other action put on chairBackground would block the Level button for as
        // long as it runs.
        chairBackground->runAction(engine::DelayTime::create(kLevelLock));
        leaveToLevelMap(levelButton, kLevelExit);
    }
    return true;
}

// Puts the tool into the hand: the panel sprite is hidden, its in-hand sprite moves to the finger
// and toolInHand lets onTouchesMoved() take over. An empty spray bottle is the exception; it opens
// the mixing pop-up and toolInHand stays as it was.
void Phase8::pickUpTool(Phase8Tool tool, const Vec2& point)
{
    // Undone by onTouchesEnded() as soon as the finger lifts, also when a pop-up has opened by
    // then.
    setSettingButtonsVisible(false);
    Sprite* panelTool = panelTools[static_cast<std::size_t>(tool)];
    switch (tool) {
    case SprayTool:
        if (panelSprayLiquid->getOpacity() == 255) {
            playVoice(Voice::kSpray);
            currentTool = SprayTool;
            setIndication(1);
            panelTool->setVisible(false);
            movingSprayBottle->setPosition(point);
            playOnce(Sfx::kPanelTap);
            toolInHand = true;
        } else {
            engine::SimpleAudioEngine::getInstance()->stopAllEffects();
            // The opening voice may still be waiting for its 1.5 s delay, and stopping the running
            // effects does not reach it.
            unschedule("Start_Vocal");
            playOnce(Sfx::kPanelTap);
            playVoice(Voice::kMixSpray);
            openPopup(SprayTool + 1);
        }
        break;
    case LipstickTool:
        currentTool = LipstickTool;
        setIndication(3);
        panelTool->setVisible(false);
        lipstickInUse->setPosition(point.x, point.y - kLipstickBelowFinger);
        toolInHand = true;
        playOnce(Sfx::kPanelTap);
        // The shade line is heard on about one pick-up in three, when the remainder is 2.
        if (engine::Random::arc4random() % 3u == 2u) playOnce(Sfx::kLipstickShade);
        break;
    case BlushTool:
        currentTool = BlushTool;
        setIndication(2);
        panelTool->setVisible(false);
        blushBrush->setPosition(point);
        toolInHand = true;
        playOnce(Sfx::kPanelTap);
        playVoice(Voice::kBlush);
        break;
    case EyeShadowTool:
        currentTool = EyeShadowTool;
        setIndication(4);
        panelTool->setVisible(false);
        eyeShadowBrush->setPosition(point);
        toolInHand = true;
        playOnce(Sfx::kPanelTap);
        playVoice(Voice::kEyeShadow);
        break;
    case HairDryerTool:
        // A loop still held (a dryer that was never returned) stops before the next starts.
        stopSound(dryerSoundId);
        dryerSoundId =
            engine::SimpleAudioEngine::getInstance()->playEffect(Sfx::kDryer, true, 1.0f, 0.0f, 1.0f);
        currentTool = HairDryerTool;
        // Once the hair is dry the dryer can still be picked up, but no arrow leads it round any
        // more.
        if (!MakeupStepFlags[HairDryerTool]) setIndication(5);
        panelTool->setVisible(false);
        dryerInUse->setPosition(point);
        toolInHand = true;
        playOnce(Sfx::kPanelTap);
        playVoice(Voice::kDryer);
        break;
    }
}

// Keeps one voice at a time among the lines started here: the id of the last one is held and
// stopped before the next begins.
void Phase8::playVoice(const std::string& file)
{
    stopSound(chairVoiceId);
    chairVoiceId = playOnce(file);
}

// --- 5. Touch moved ----------------------------------------------------------------------------

Sprite* Phase8::inHandSprite(int tool) const
{
    switch (tool) {
    case SprayTool:
        return movingSprayBottle;
    case LipstickTool:
        return lipstickInUse;
    case BlushTool:
        return blushBrush;
    case EyeShadowTool:
        return eyeShadowBrush;
    case HairDryerTool:
        return dryerInUse;
    // Reached only when currentTool is no known tool. The callers use the result without a null
    // test, so toolInHand may become true only after currentTool has been set, as pickUpTool()
    // does.
    default:
        return nullptr;
    }
}

void Phase8::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    // After startApplication() toolInHand is false, so a finger still moving neither drags the
    // tool out of its animation nor applies it twice.
    if (isPopupOpen() || !toolInHand) return;
    const Vec2 point = layerPoint(touch);
    Sprite* held = inHandSprite(currentTool);
    held->setPosition(currentTool == LipstickTool ? Vec2(point.x, point.y - kLipstickBelowFinger) : point);

    // Taken after the move, so the test uses the tool's new place. For the hand tools the sprite's
    // box has to meet the arrow; the dryer is judged by the finger's point instead.
    const engine::Rect box = held->getBoundingBox();
    auto meets = [&box, this](int arrow) {
        Sprite* a = targetArrows[static_cast<std::size_t>(arrow)];
        if (!box.intersectsRect(a->getBoundingBox())) return false;
        // The point is saved here because startApplication() parks the arrows before the apply
        // methods run; reading the arrow there would give the offscreen position.
        toolTargetPoint = a->getPosition();
        return true;
    };
    switch (currentTool) {
    case SprayTool:
        for (int side = 0; side < 2; ++side) {
            if (!hairSideSprayed[static_cast<std::size_t>(side)] && meets(side)) {
                startApplication();
                spraySide(side);
                // One pass sprays one side. The second side needs the bottle to be picked up
                // again.
                return;
            }
        }
        break;
    case LipstickTool:
        if (meets(0)) {
            startApplication();
            applyLipstick();
        }
        break;
    case BlushTool:
        // Arrow 0 is tried first, so when the brush touches both arrows the target is arrow 0.
        if (meets(0) || meets(1)) {
            startApplication();
            applyBlush();
        }
        break;
    case EyeShadowTool:
        if (meets(0) || meets(1)) {
            startApplication();
            applyEyeShadow();
        }
        break;
    case HairDryerTool:
        dryHair(point);
        break;
    default:
        break;
    }
}

void Phase8::startApplication()
{
    setIndication(0);
    // Tells onTouchesEnded() not to bring the tool back; the apply sequence now does that itself.
    toolInHand = false;
    HoldTouchOff(kApplyHold);
}

void Phase8::spraySide(int side)
{
    // Marked before the animation starts, so setIndication() and onTouchesMoved() already leave
    // this side out.
    hairSideSprayed[static_cast<std::size_t>(side)] = true;
    engine::Animation* frames = engine::Animation::create();
    for (const char* file :
         {kMovingBottleSprayFile, kMovingBottleFile, kMovingBottleSprayFile, kMovingBottleFile})
        frames->addSpriteFrameWithFile(file);
    frames->setDelayPerUnit(0.2f);
    // Timeline: the jump ends at 0.3 s, puffs follow at 0.3 and 0.5 s beside 0.8 s of frames, the
    // side is reported at 1.1 s and the bottle goes home at 1.5 s.
    movingSprayBottle->runAction(Sequence::create(
        engine::JumpTo::create(kToolJumpSeconds, designPoint(kSprayPoints[side]), kToolJumpHeight, 1),
        Spawn::create(
            engine::Animate::create(frames),
            engine::Repeat::create(Sequence::create(engine::CallFunc::create([this] { setSprayParticle(); }),
                                                    engine::DelayTime::create(0.2f)),
                                   2)),
        engine::CallFunc::create([this, side] { setSprayDoneParticle(side); }),
        engine::DelayTime::create(0.4f), engine::CallFunc::create([this] { toolTouchEnd(); })));

    // The level tells which side this is. sprayChange() sets it to 1.0, so the first side goes
    // through 0.9 to 0.7; the second finds 0.7, which is not above 0.7, and goes through 0.5 to 0.
    if (movingSprayLiquid->getScaleY() > 0.7f) {
        movingSprayLiquid->runAction(
            Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, 1.0f, 0.9f),
                             engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 0.9f, 0.7f)));
    } else {
        movingSprayLiquid->runAction(
            Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, 0.7f, 0.5f),
                             engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 0.5f, 0.0f),
                             engine::ScaleTo::create(0.0f, 0.0f)));
        // Marks the bottle as empty, so the next tap on it opens the mixing pop-up.
        panelSprayLiquid->setOpacity(0);
    }
}

void Phase8::setSprayParticle()
{
    if (!hasChildTagged(OpenPopupTag)) playOnce(Sfx::kSpray);
    const engine::Size size = movingSprayBottle->getContentSize();
    engine::ParticleSystem* spray =
        addEmitter(movingSprayBottle, Sfx::kSprayParticleFile, Vec2(10.0f, size.height - 10.0f), 0);
    spray->setDuration(0.2f);
    spray->setStartSize(5.0f);
    spray->setEndSize(10.0f);
    spray->setStartColor(opaque(sprayColor));
    spray->setEndColor(opaque(sprayColor));
    // Each puff adds an emitter of its own to the bottle; without the automatic removal they would
    // pile up there.
    spray->setAutoRemoveOnFinish(true);
}

void Phase8::setSprayDoneParticle(int side)
{
    (side == 1 ? hairShineRight : hairShineLeft)->resetSystem();
    // One side alone gives only its shine. The step counts when both sides have been sprayed.
    if (!hairSideSprayed[0] || !hairSideSprayed[1]) return;
    // With a new mix both sides can be sprayed again; the flag then keeps ToolDone() from running
    // twice, while the sparkle below is repeated.
    if (!MakeupStepFlags[SprayTool]) {
        MakeupStepFlags[SprayTool] = true;
        scheduleOnce([this](float) { ToolDone(); }, kSprayToolDone, "ToolDoneSpray");
    }
    sparkle(kSpraySparkle.point, kSpraySparkle.delay, kSpraySparkle.scale);
}

void Phase8::applyLipstick()
{
    // The strokes add up to no movement: -10 + 20 - 10 in 0.4 s, done twice. The pop-up opens at
    // 0.3 + 0.8 = 1.1 s and the lipstick returns at 1.5 s behind it.
    lipstickInUse->runAction(Sequence::create(
        engine::JumpTo::create(kToolJumpSeconds, lessSize(toolTargetPoint, lipstickInUse), kToolJumpHeight,
                               1),
        engine::Repeat::create(Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10.0f, 0.0f)),
                                                engine::MoveBy::create(0.2f, Vec2(20.0f, 0.0f)),
                                                engine::MoveBy::create(0.1f, Vec2(-10.0f, 0.0f))),
                               2),
        engine::CallFunc::create([this] { openPopup(LipstickTool + 1); }), engine::DelayTime::create(0.4f),
        engine::CallFunc::create([this] { toolTouchEnd(); })));
}

void Phase8::applyBlush()
{
    // Waits out the brush's 0.3 s jump and then fades in over the 0.8 s of the wiggle, so the
    // colour is full when the blush panel is called.
    blushOverlay->runAction(
        Sequence::create(engine::DelayTime::create(0.3f), engine::FadeTo::create(0.8f, 255)));
    // Ends without toolTouchEnd(), unlike the other tools: the panel's blush tool stays hidden
    // until the Done button in tapBlushPanel() shows it. The home position is read now, while the
    // tool panel is still in place, and not after it has slid out.
    blushBrush->runAction(Sequence::create(
        engine::JumpTo::create(kToolJumpSeconds, lessSize(toolTargetPoint, blushBrush), kToolJumpHeight, 1),
        brushWiggle(), engine::CallFunc::create([this] { openPopup(BlushTool + 1); }),
        engine::DelayTime::create(0.4f),
        engine::MoveTo::create(kReturnSeconds, panelTools[BlushTool]->getPosition()),
        engine::Place::create(OffscreenPosition)));
}

void Phase8::applyEyeShadow()
{
    eyeShadowBrush->runAction(Sequence::create(
        engine::JumpTo::create(kToolJumpSeconds, toolTargetPoint + Vec2(-85.0f, -105.0f), kToolJumpHeight, 1),
        brushWiggle(), engine::CallFunc::create([this] { openPopup(EyeShadowTool + 1); }),
        engine::DelayTime::create(0.4f), engine::CallFunc::create([this] { toolTouchEnd(); })));
}

// Counts the hair dry while the dryer moves in the zone and swaps the hair image on the way. After
// the last step the tag is 0, below the starting limit, so later calls return at once.
void Phase8::dryHair(const Vec2& point)
{
    const bool inZone = point.x > kDryZoneMinX && point.y > kDryZoneMinY && point.y < kDryZoneMaxY;
    if (!inZone || wetHair->getTag() < kDryCountsFrom) return;
    setIndication(0);
    const int counter = wetHair->getTag() - kDryStep;
    wetHair->setTag(counter);
    // Subtracting 0.5 and cutting off the fraction lowers the opacity by one: 255 gives 254.5 and
    // then 254. At 0 it gives -0.5, which is cut to 0.
    const int water = static_cast<int>(static_cast<float>(hairWater->getOpacity()) - 0.5f);
    hairWater->setOpacity(static_cast<std::uint8_t>(water < 0 ? 0 : water));

    // The band is wider than the step of 2, so the countdown cannot jump over it, whether the
    // counter is odd or even. It may set the same image several times in a row.
    if (counter >= 171 && counter <= 179) {
        wetHair->setTexture(kHalfDryHair);
        return;
    }
    if (counter >= 71 && counter <= 79) {
        wetHair->setTexture(kNearlyDryHair);
        return;
    }
    if (counter >= kDryDoneBelow) return;
    if (!MakeupStepFlags[HairDryerTool]) {
        MakeupStepFlags[HairDryerTool] = true;
        ToolDone();
        sparkle(kDrySparkle.point, kDrySparkle.delay, kDrySparkle.scale);
        wetHair->setVisible(false);
        hairWater->setVisible(false);
        for (engine::ParticleSystem* drops : dropEmitters)
            drops->stopSystem();
    }
    wetHair->setTag(0);
    // The dryer goes back by itself while the finger is still down. toolInHand becomes false, so
    // lifting the finger does not return it a second time.
    toolTouchEnd();
}

// --- 6. Touch ended and the return of a tool ---------------------------------------------------

void Phase8::onTouchesEnded(engine::Touch*, engine::Event*)
{
    // Stands before the pop-up test, because the touch that opened a pop-up ends while it is
    // already open and the buttons still have to come back.
    setSettingButtonsVisible(true);
    if (isPopupOpen()) return;
    // Busy without a timer means that a tap set the lock alone, as a tap on a blush colour does.
    // It becomes a 0.7 s hold here; otherwise nothing would ever clear it.
    if (touchBusy && !touchHold) {
        setIndication(0);
        HoldTouchOff(kReturnHold);
    }
    // A tool still in hand always goes back, also when a hold started while it was held.
    if (toolInHand) {
        setIndication(0);
        toolTouchEnd();
    }
}

// Sends the tool named by currentTool home. The in-hand sprite travels for 0.5 s and is then
// parked, and the panel sprite appears at the same moment, so the two look like one object. The
// hold of 0.7 s covers the trip.
void Phase8::toolTouchEnd()
{
    HoldTouchOff(kReturnHold);
    toolInHand = false;
    Sprite* panelTool = panelTools[static_cast<std::size_t>(currentTool)];
    panelTool->runAction(Sequence::create(engine::DelayTime::create(kReturnSeconds), engine::Show::create()));
    if (currentTool == BlushTool)
        panelTool->runAction(
            Sequence::create(engine::DelayTime::create(kReturnSeconds), engine::ScaleTo::create(0.0f, 0.9f)));
    // The dryer's sound is a loop and would go on playing after the tool is back.
    if (currentTool == HairDryerTool) stopSound(dryerSoundId);
    inHandSprite(currentTool)
        ->runAction(Sequence::create(engine::MoveTo::create(kReturnSeconds, panelTool->getPosition()),
                                     engine::Place::create(OffscreenPosition)));
}

// --- 7. Steps done, praise, completion ---------------------------------------------------------

void Phase8::sparkle(const engine::Vec2& point, float delay, float scale)
{
    chairParticles->ResetParticle(false, designPoint(point), delay, scale, true);
}

void Phase8::ToolDone()
{
    // A ParticleSetup of its own, because the steps also sparkle through chairParticles at about
    // the same time and one reset would disturb the other.
    ParticleSetup* burst = ParticleSetup::create();
    addChild(burst, kToolDoneParticlesZ);
    burst->ResetParticle(false, checkPanelHome, kCheckSparkle.delay, kCheckSparkle.scale, true);
    checkPanel->runAction(engine::RotateBy::create(0.5f, 360.0f));
    // Opens the gate by force, so a finished step is praised even if a blush colour was praised
    // less than 3 s before.
    praiseGate->setTag(1);
    RandomAprs();
    HappyExp();
    scheduleOnce([this](float) { ViewComplete(); }, kViewCompleteDelay, "ViewComplete");
}

void Phase8::RandomAprs()
{
    // Colours tapped at 0 s and 2 s give one line, for the first; the gate opens again after 3 s.
    if (praiseGate->getTag() != 1) return;
    praiseGate->setTag(10);
    praiseGate->runAction(Sequence::create(engine::DelayTime::create(kPraiseGate), CCTagChange::create(1)));
    playVoice(kPraiseLines[engine::Random::arc4random() & 3u]);
}

void Phase8::HappyExp()
{
    if (hasChildTagged(OpenPopupTag)) return;
    stopSound(laughSoundId);
    // The remainder is 0-2, so the files used are numbered 1 to 3.
    laughSoundId = playOnce(
        getFormatedString(Sfx::kLaughPattern, static_cast<int>(engine::Random::arc4random() % 3u) + 1));
}

void Phase8::ViewComplete()
{
    for (bool done : MakeupStepFlags)
        if (!done) return;
    // Keeps the closing voice and the shine from being started twice when two steps finish close
    // together.
    if (completionShown) return;
    completionShown = true;
    playVoice(Voice::kCompleted);
    // Makes the button visible and, by the same value, open to the hit test.
    completeButton->setOpacity(255);
    const engine::Size size = completeButton->getContentSize();
    engine::ParticleSystem* shine =
        addEmitter(completeButton, kHairShineFile, Vec2(size.width / 2.0f, size.height / 2.0f), 0);
    shine->setRotation(90.0f);
    levelButton->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 0.9f), engine::ScaleTo::create(0.5f, 1.0f))));
    checkPanel->setPosition(OffscreenPosition);
}

void Phase8::Start_Vocal()
{
    // Played directly and not through playVoice(), so chairVoiceId does not refer to it and a
    // later playVoice() does not stop it.
    playOnce(Voice::kOpening);
    HoldTouchOff(kOpeningHold);
}

// --- 8. Pop-ups --------------------------------------------------------------------------------

namespace {

// A paint pop-up built as the chair builds them: no-throw allocation, init, autorelease;
// null (the object freed) when it cannot be built.
template <class Popup> Popup* newPaintPopup()
{
    auto* popup = new (std::nothrow) Popup();
    if (!popup) return nullptr;
    if (!popup->init()) {
        // The object has not been handed to the autorelease pool yet, so it is deleted directly.
        // After autorelease() that would free it twice.
        delete popup;
        return nullptr;
    }
    // From here on the pool holds the only claim, so the caller has to add the pop-up to the layer
    // right away, as openPaintPopup() does.
    popup->autorelease();
    return popup;
}

}  // namespace

// Takes a Phase8Tool value plus 1. Spray, lipstick and eye shadow open a tagged node over the
// backdrop; blush exchanges the tool panel for the blush panel and leaves the backdrop alone.
// Other codes only start the hold.
void Phase8::openPopup(int code)
{
    HoldTouchOff(kPopupHold);
    switch (code) {
    case SprayTool + 1: {
        popupBackdrop->setOpacity(255);
        Spray_Popup* popup = Spray_Popup::create();
        if (!popup) {
            popupFailed("spray");
            return;
        }
        // The two tags differ in effect: both block the chair's touches through isPopupOpen(), but
        // only OpenPopupTag also silences the spray sound and the laugh.
        addChild(popup, kPopupZ, OpenPopupTag);
        popup->SprayViewZoomOutAtPoint(designPoint(kSprayPopupPoint));
        break;
    }
    case LipstickTool + 1:
        openPaintPopup(newPaintPopup<LipStick_Popup>(), kLipstickPopupPoint);
        break;
    case BlushTool + 1:
        ExitSpriteTool(toolPanel, true, 0.0f);
        for (Sprite* tool : panelTools)
            ExitSpriteTool(tool, true, 0.0f);
        for (Sprite* sprite : blushPanelSprites())
            EntrySpriteTool(sprite, true, kPanelSlideDelay);
        break;
    case EyeShadowTool + 1:
        openPaintPopup(newPaintPopup<EyeShadow_Popup>(), kEyeShadowPopupPoint);
        break;
    default:
        break;
    }
}

void Phase8::openPaintPopup(PaintPopup* popup, const Vec2& startPoint)
{
    popupBackdrop->setOpacity(255);
    // The backdrop is already up at this point, so the failure path has to take it down again.
    if (!popup) {
        popupFailed("paint");
        return;
    }
    addChild(popup, kPopupZ, MakeupPopupTag);
    popup->ViewStartEntry(designPoint(startPoint));
}

void Phase8::popupFailed(const char* which)
{
    engine::logf(engine::LogLevel::Warning, "makeup",
                 "the %s pop-up could not be built; the chair stays as it was", which);
    // The locks need no undoing here: the hold set by openPopup() runs out, and a lipstick or eye
    // shadow brush is returned by its own sequence.
    popupBackdrop->setOpacity(0);
}

void Phase8::Change()
{
    if (!MakeupStepFlags[LipstickTool]) {
        MakeupStepFlags[LipstickTool] = true;
        scheduleOnce([this](float) { ToolDone(); }, kReportToolDone, "ToolDoneLipstick");
    }
    sparkle(kLipSparkle.point, kLipSparkle.delay, kLipSparkle.scale);
    dullLipsOverlay->setOpacity(0);
    Sprite* lips = characterPieces[kLipsPiece];
    lips->setTexture("P5_Character_10_1.png");
    // Puts the lips one below the face: 2 while the face is at 3, or 0 once eyeShadowChange() has
    // moved the face to 1. They are then seen as part of faceMask, with the paint showing through
    // the cut.
    lips->setLocalZOrder(characterPieces[kFacePiece]->getLocalZOrder() - 1);
    // Last, because it draws the lips piece into the texture and has to find the new image.
    setMasking();
}

void Phase8::eyeShadowChange(const engine::Color3B& eyelashColour)
{
    if (!MakeupStepFlags[EyeShadowTool]) {
        MakeupStepFlags[EyeShadowTool] = true;
        scheduleOnce([this](float) { ToolDone(); }, kReportToolDone, "ToolDoneEyeShadow");
    }
    sparkle(kEyeSparkle.point, kEyeSparkle.delay, kEyeSparkle.scale);
    dullEyesOverlay->setOpacity(0);
    // The face has to go below the eye shadow paint at z 2, or it would cover the paint behind the
    // holes of faceMask.
    characterPieces[kFacePiece]->setLocalZOrder(1);
    characterPieces[kLeftLashesPiece]->setColor(eyelashColour);
    characterPieces[kRightLashesPiece]->setColor(eyelashColour);
    setMasking();
}

void Phase8::sprayChange(const engine::Color3B& colour)
{
    // The flag is used up by the call, so one finished mix fills the bottle once, and a repeated
    // call changes nothing.
    if (!isSparyDone) return;
    isSparyDone = false;
    // A new mix opens both sides again. A finished spray step stays finished, since
    // MakeupStepFlags is not touched.
    hairSideSprayed = {false, false};
    sprayColor = colour;
    panelSprayLiquid->setColor(colour);
    panelSprayLiquid->setOpacity(255);
    movingSprayLiquid->setColor(colour);
    movingSprayLiquid->setScale(1.0f);
}

// Redraws the face into faceMask and cuts out whatever has been painted. Call it after each change
// to the face, the lips or the opacity of a paint layer; the texture does not follow those nodes
// by itself.
void Phase8::setMasking()
{
    faceMask->begin();
    faceMask->drawNode(characterPieces[kFacePiece]);
    // Without paint behind them the holes would show whatever lies underneath, so the eyes are cut
    // only when their layer is at 255. The left layer stands for both.
    if (eyeShadowPaintLeft->getOpacity() == 255) {
        faceMask->drawNode(eyeMaskLeft);
        faceMask->drawNode(eyeMaskRight);
    }
    if (lipPaintLayer->getOpacity() == 255) {
        // Drawn after the eye masks and before the lip mask, because each mask cuts everything
        // already in the texture at its place.
        faceMask->drawNode(characterPieces[kLipsPiece]);
        faceMask->drawNode(lipMask);
    }
    faceMask->end();
    // Has the queued drawing carried out now, while the nodes are in the state just set.
    engine::Director::getInstance()->getRenderer()->flush();
}

// --- 9. Blush panel and the panel slides -------------------------------------------------------

std::vector<Sprite*> Phase8::blushPanelSprites() const
{
    // The sprites are separate children of the layer and slide one by one, so a new part of the
    // blush panel has to be listed here or it stays behind when the panel moves.
    std::vector<Sprite*> sprites{blushPanelBg, blushUpArrow, blushDownArrow};
    sprites.insert(sprites.end(), blushColors.begin(), blushColors.end());
    sprites.push_back(blushDoneButton);
    return sprites;
}

bool Phase8::tapBlushPanel(const Vec2& point)
{
    for (int n = 0; n < kBlushColorCount; ++n) {
        Sprite* item = blushColors[static_cast<std::size_t>(n)];
        // isShown() comes first because colours of the other page lie in the same slots, and a hit
        // test on one would already pulse and lock.
        if (!blushPages.isShown(n) || !checkSpriteInterection(item, point, true)) continue;
        sparkle(kBlushColourSparkle.point, kBlushColourSparkle.delay, kBlushColourSparkle.scale);
        if (item->getTag() == kChosenBlushTag) return true;
        RandomAprs();
        if (!hasChildTagged(OpenPopupTag)) SparkleSound();
        blushOverlay->setTexture(getFormatedString(kBlushUsePattern, n + 1));
        for (Sprite* other : blushColors) {
            // Ends the pulse of the former choice, and also the tap pulse just started on this
            // one, which would otherwise work against the endless pulse below. The scale is reset
            // because a pulse can stop anywhere between 0.9 and 1.
            other->stopAllActions();
            other->setTag(kOtherBlushTag);
            other->setScale(1.0f);
        }
        item->setTag(kChosenBlushTag);
        item->runAction(engine::RepeatForever::create(
            Sequence::create(engine::ScaleTo::create(0.3f, 1.0f), engine::ScaleTo::create(0.3f, 0.9f))));
        return true;
    }
    if (checkSpriteInterection(blushDoneButton, point, true)) {
        HoldTouchOff(kBlushDoneHold);
        // The panel can be opened and closed again later; the step is reported only the first
        // time.
        if (!MakeupStepFlags[BlushTool]) {
            MakeupStepFlags[BlushTool] = true;
            ToolDone();
        }
        Sprite* blushTool = panelTools[BlushTool];
        // applyBlush() left this tool hidden, so it is shown here, while it is still out to the
        // left, and comes back with the others.
        blushTool->setVisible(true);
        blushTool->setScale(0.9f);
        sparkle(kBlushDoneSparkle.point, kBlushDoneSparkle.delay, kBlushDoneSparkle.scale);
        blushDoneButton->runAction(
            Sequence::create(engine::ScaleTo::create(0.3f, 1.0f), engine::ScaleTo::create(0.3f, 0.9f)));
        EntrySpriteTool(toolPanel, true, kPanelReturnDelay);
        for (Sprite* tool : panelTools)
            EntrySpriteTool(tool, true, kPanelReturnDelay);
        for (Sprite* sprite : blushPanelSprites())
            ExitSpriteTool(sprite, true, 0.0f);
        return true;
    }
    // No tap sound is asked for, since turnBlushPage() plays its own. An arrow dimmed below 255
    // fails the test.
    if (checkSpriteInterection(blushUpArrow, point, false)) {
        turnBlushPage(false);
        return true;
    }
    if (checkSpriteInterection(blushDownArrow, point, false)) {
        turnBlushPage(true);
        return true;
    }
    return false;
}

void Phase8::turnBlushPage(bool toSecond)
{
    playOnce(Sfx::kPanelTap);
    HoldTouchOff(kPageHold);
    // There are just two pages here, 0 and 1, so each arrow names its page directly in place of
    // counting.
    blushPages.turnTo(toSecond ? 1 : 0);
}

// Slides by relative moves: 1500 in, 70 back, 70 forward. It must be paired with one
// ExitSpriteTool() of the same direction, and stopping it half way would leave the sprite off its
// place for good. The hold covers the delay plus 0.4 + 0.2 + 0.1 s.
void Phase8::EntrySpriteTool(Sprite* sprite, bool inward, float delay)
{
    HoldTouchOff(delay + 0.7f);
    const float sign = inward ? 1.0f : -1.0f;
    sprite->runAction(Sequence::create(engine::DelayTime::create(delay),
                                       engine::MoveBy::create(0.4f, Vec2(sign * kPanelSlide, 0.0f)),
                                       engine::CallFunc::create([this] { playEntryExitSFX(Sfx::kPanelTap); }),
                                       engine::MoveBy::create(0.2f, Vec2(-sign * kPanelBounce, 0.0f)),
                                       engine::MoveBy::create(0.1f, Vec2(sign * kPanelBounce, 0.0f))));
}

// The mirror image of the entry: the bounce comes first and the long move last, for a net -1500
// when outward is true.
void Phase8::ExitSpriteTool(Sprite* sprite, bool outward, float delay)
{
    HoldTouchOff(delay + 0.7f);
    const float sign = outward ? 1.0f : -1.0f;
    sprite->runAction(Sequence::create(engine::DelayTime::create(delay),
                                       engine::MoveBy::create(0.1f, Vec2(-sign * kPanelBounce, 0.0f)),
                                       engine::CallFunc::create([this] { playEntryExitSFX(Sfx::kPanelTap); }),
                                       engine::MoveBy::create(0.2f, Vec2(sign * kPanelBounce, 0.0f)),
                                       engine::MoveBy::create(0.4f, Vec2(-sign * kPanelSlide, 0.0f))));
}

void Phase8::playEntryExitSFX(const std::string& file)
{
    // Each sliding sprite calls this at the same moment, and the lock lets one sound through for
    // the whole group. When the blush panel opens, the exit sounds at 0.1 s and the entry at 1.0
    // s, so with a guard of 0.5 s both are heard.
    if (entrySoundLock) return;
    entrySoundLock = true;
    scheduleOnce([this](float) { setIsEntryExit(); }, kEntrySoundGuard, "setIsEntryExit");
    playOnce(file);
}

void Phase8::setIsEntryExit() { entrySoundLock = false; }
