// The bath and spa activity.
//
// Sections:
//   1. Tables: layout, voice lines, rub sounds
//   2. Scene build
//   3. Small operations
//   4. Touch began: exit, tub fill, panel pick-up, petals and bubbles, shower and towel
//   5. Touch ended: completion, hints, putting a tool down
//   6. Touch moved: pouring, rubbing, soaping, rinsing, towelling
//   7. Sounds and helpers

#include "game/bath/BathView.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/Animate.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ProgressActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/action/Spawn.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystemQuad.hpp"
#include "engine/scene/Animation.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/SpriteFrame.hpp"

#include "game/bridge/demoClass.hpp"
#include "game/toolkit/ActivityLayer.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "TalvorinBridge : BathView";

// Voice lines, all through the voice channel on the layer.
namespace Voice {
constexpr const char* kOpening = "She needs to take a refreshing bath. Lets help her.mp3";
constexpr const char* kFillTub = "Fill the bath tub with the warm water.mp3";
constexpr const char* kShampoo = "Apply the shampoo.mp3";
constexpr const char* kPetals = "Add some flowers petals into the bathtub.mp3";
constexpr const char* kBubbles = "Make some bubble in the tub.mp3";
constexpr const char* kCompleted = "Wow! she feels so fresh after this bath. Thank you so much.mp3";
constexpr const char* kWipe = "Wipe it well.mp3";
constexpr const char* kShowerGel = "Add the shower gel into tub.mp3";
constexpr const char* kSoap = "Apply some soap.mp3";
}  // namespace Voice

// Plain sound effects.
namespace Sfx {
constexpr const char* kTubPour = "water pour in bath tub.mp3";
constexpr const char* kShower = "Shower.mp3";
constexpr const char* kShampooBottle = "shampoo bottle.mp3";
}  // namespace Sfx

// The rub sounds of the tools that rub, each repeated at most once per its length.
struct RubSound {
    const char* file;
    float length;
};
// The lengths are typed in, not read from the files. rubSoundLoop waits this many seconds before
// it lets the sound start again, so a replaced file needs its length changed here too.
constexpr RubSound kRubHandSound{"shampoo conditioner rub.mp3", 1.56f};
constexpr RubSound kSoapSound{"soap rub.mp3", 1.43f};
constexpr RubSound kTowelSound{"towel rub.mp3", 0.7f};

// A node of the scene: image, design position, z-order.
struct SpriteRow {
    // The position is in the parent's space and goes through designPoint when the node is built,
    // so the tap's stream is placed relative to the tap and not to the layer.
    const char* file;
    Vec2 position;
    int z;
};

// The tub and its water, on the layer, in build order (the tap and its stream are separate).
constexpr SpriteRow kTubBack{"Bath_Tub_2.png", {475, 223}, 0};
constexpr SpriteRow kTubTap{"Bath_Tub_1.png", {256, 236}, 0};
constexpr SpriteRow kTapWater{"TapWater_1.png", {106, 5}, 0};
constexpr SpriteRow kTubFront{"Bath_Tub_3.png", {136, 118}, 0};
// The water is drawn twice at one point: this picture at z 0 lies behind the character layer (z
// 1), and the top water at z 5 lies in front of it, so the character appears to sit in the tub.
constexpr SpriteRow kTubWater{"Bath_Tub_Water_1.png", {474, 82}, 0};
constexpr SpriteRow kTopWater{"Bath_TopWater_1.png", {474, 82}, 5};
constexpr SpriteRow kTubBubbles{"Bath_Bubble_1.png", {496, 88}, 5};
constexpr SpriteRow kTubPetals{"Bath_Flower_Used_1.png", {474, 82}, 5};
constexpr SpriteRow kTowel{"Bath_Towel.png", {56, 192}, 0};
constexpr SpriteRow kShower{"Bath_Shower.png", {372, 707}, 1};
constexpr Vec2 kShowerSprayPosition{63, 3};
constexpr int kHeldShowerZ = 100;

// The character, in build order. The named rows are the members the mechanics use.
constexpr SpriteRow kBody{"Bath_Character_2.png", {439, 328}, 2};
// clang-format off
constexpr SpriteRow kCharacterParts[] = {
    {"Bath_Character_3.png", {474, 618}, 1},
    {"Bath_Character_4.png", {475, 618}, 1},
    {"Bath_Character_8.png", {474, 586}, 2},
    {"Bath_Character_5.png", {474, 632}, 2},
    {"Bath_Character_1.png", {475, 620}, 2},
    {"Bath_Character_6.png", {474, 619}, 2},
};
// clang-format on
constexpr SpriteRow kEyesClosed{"Bath_Character_3000.png", {474, 617}, 2};
constexpr SpriteRow kFace{"Bath_Character_7.png", {479, 606}, 3};
constexpr SpriteRow kHairFoam{"Bath_HairBubble_1.png", {480, 525}, 3};
// The order matters where boxes overlap, because dragSoap lathers the first foam that holds the
// soap.
constexpr SpriteRow kBodyFoams[] = {
    {"BodyBubble_1.png", {436, 530}, 3},
    {"BodyBubble_2.png", {488, 409}, 3},
    {"BodyBubble_3.png", {434, 230}, 3},
};

// The water drops, in order.
// clang-format off
constexpr Vec2 kWaterDropPoints[16] = {
    {431, 668}, {419, 629}, {434, 581}, {495, 684},
    {529, 645}, {552, 604}, {515, 580}, {375, 540},
    {514, 527}, {517, 463}, {517, 359}, {415, 287},
    {485, 293}, {459, 233}, {433, 222}, {448, 526},
};
// clang-format on
constexpr const char* kWaterDropFile = "Waterdrop.png";
constexpr int kWaterDropZ = 3;

// The panel: one row per kind of item, three items each, with the shadow's height (none: 0).
struct PanelRow {
    // The pattern takes the item's index plus one, so index 0 of the shampoo row is
    // Bath_Shampoo_1.png.
    const char* pattern;
    Vec2 positions[3];
    float shadowY;
};
constexpr SpriteRow kPanel{"Bath_Panel.png", {908, 439}, 0};
constexpr PanelRow kShampooRow{"Bath_Shampoo_%d.png", {{984, 678}, {917, 678}, {843, 676}}, 5};
constexpr PanelRow kSoapRow{"Bath_Soap_%d.png", {{988, 477}, {908, 477}, {835, 477}}, 10};
constexpr PanelRow kPetalRow{"Bath_Flower_%d.png", {{988, 335}, {916, 335}, {835, 335}}, 15};
constexpr PanelRow kBubbleRow{"Bath_Cream_%d.png", {{988, 188}, {913, 188}, {835, 188}}, 0};
constexpr const char* kShadowFile = "Bath_Shadow.png";
constexpr float kPanelOffsetFactor = 1.06f;  // the panel layer's x, times I5_Width

// Images the scene swaps in.
constexpr const char* kHairFoamPattern = "HairBuble_%d.png";
constexpr const char* kTubPetalsPattern = "Bath_Flower_Used_%d.png";
constexpr const char* kTubBubblesPattern = "Bath_Bubble_%d.png";
constexpr const char* kTubWaterPattern = "Bath_Tub_Water_%d.png";
constexpr const char* kTopWaterPattern = "Bath_TopWater_%d.png";
constexpr const char* kTapWaterPattern = "TapWater_%d.png";
constexpr const char* kShampooDropPattern = "Shampoo_Bottle_Drop_%d.png";
constexpr const char* kHairDropPattern = "HairDrop_%d.png";
constexpr const char* kRubHandFile = "RubHand.png";
constexpr const char* kUsedTowelFile = "Bath_Towel_Used.png";

// Buttons, hint hand and progress bar.
constexpr Vec2 kLevelButtonDesign{60, 705};  // x less I5_Width, not scaled
constexpr int kButtonZ = 10;
constexpr const char* kHintHandFile = "Indication Hand.png";
constexpr Vec2 kHintHandAnchor{0.25f, 0.8f};
constexpr Vec2 kHintHandRest{847, 665};
constexpr Vec2 kTapPulsePoint{254, 172};
constexpr float kHintSecondsPerPoint = 0.007f;
constexpr SpriteRow kProgressFrame{"Bath_Progress_1.png", {567, 735}, 0};
constexpr const char* kProgressBarFile = "Bath_Progress_2.png";
constexpr int kToolZ = 100;
constexpr int kShampooDropZ = 3;

// Timings (seconds).
constexpr float kTubFillSeconds = 3.0f;
constexpr float kWaterFrameSeconds = 0.3f;
constexpr float kTapFrameSeconds = 0.1f;
constexpr float kBlinkWait = 4.0f;
constexpr float kBlinkShut = 0.3f;
constexpr float kKeyBackDelay = 1.0f;

// Points of the washing mechanics (design points).
constexpr Vec2 kPourPoint{410, 684};  // the bottle tilts here; the pour box is 100 x 100 about it
constexpr float kPourHalfSize = 50.0f;
constexpr Vec2 kShampooDropStart{457, 701};
constexpr Vec2 kShampooDropEnd{457, 673};
constexpr Vec2 kRubHandRest{477, 649};  // the rub hand flies in from 800 to the right
constexpr float kRubHandEntryOffset = 800.0f;
constexpr Vec2 kRubHandOffset{0, 50};  // the hand and the soap sit above the finger
constexpr Vec2 kTowelOffset{0, 30};
constexpr engine::Rect kBodyArea{365, 142, 209, 435};  // origin scaled, size not
constexpr float kSprayWidth = 100.0f;
constexpr float kSprayHeight = 150.0f;
constexpr float kShowerLowestY = 90.0f;  // below this the shower stays, the spray follows
constexpr float kTowelSquare = 40.0f;
constexpr float kShowerReturnSeconds = 0.3f;

// Burst points of the steps and of the completion.
constexpr Vec2 kShampooDoneBurst{464, 649};
constexpr Vec2 kSoapDoneBurst{440, 411};
constexpr Vec2 kHairRinsedBurst{476, 606};
constexpr Vec2 kBodyRinsedBurst{438, 398};
constexpr Vec2 kTowelDoneBurst{433, 408};
constexpr Vec2 kCompletionBurst{512, 384};

// Opacity as state.
constexpr std::uint8_t kDimmed = 150;
// Foam opacity doubles as a counter of rubbing: each move adds one, so a foam that starts at 0 is
// full after 254 counted moves. Stopping at 254 also keeps the addition within a byte.
constexpr std::uint8_t kFoamFull = 254;

Sprite* addSprite(engine::Node* parent, const SpriteRow& row)
{
    return createSprite(parent, row.file, designPoint(row.position), row.z);
}

// Seconds of one part of a drop's trickle: 1 to 3, drawn once.
float trickleSeconds()
{
    // Dividing by 2 to the 32nd in double maps the random integer to 0..1; 2147483648 gives 0.5
    // and so 2 seconds.
    return 1.0f + 2.0f * static_cast<float>(engine::Random::arc4random() / 4294967296.0);
}

// A frame animation of `pattern` over the numbers first..last.
engine::Animate* frames(const char* pattern, int first, int last, float secondsPerFrame)
{
    // Both ends are included: the tub water runs over 1..11 at 0.3 s a frame, 3.3 s for one round.
    auto* animation = engine::Animation::create();
    for (int n = first; n <= last; ++n)
        animation->addSpriteFrameWithFile(getFormatedString(pattern, n));
    animation->setDelayPerUnit(secondsPerFrame);
    return engine::Animate::create(animation);
}

// The midpoint sits on the bottom edge and only the height changes, so the picture rises from the
// bottom as the percentage grows. At 0 nothing of it shows yet.
engine::ProgressTimer* addFillTimer(engine::Node* parent, const SpriteRow& row)
{
    auto* timer = engine::ProgressTimer::create(Sprite::create(row.file));
    timer->setType(engine::ProgressTimer::Type::BAR);
    timer->setMidpoint({0.5f, 0.0f});
    timer->setBarChangeRate({0.0f, 1.0f});
    timer->setPercentage(0.0f);
    timer->setPosition(designPoint(row.position));
    parent->addChild(timer, row.z);
    return timer;
}

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* BathView::createScene() { return sceneWithLayer<BathView>(); }

BathView::~BathView() = default;

bool BathView::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);
    demoClass::Hide_Banner();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Centred from the window size rather than from a design point. This sprite is also the clock
    // of rubSoundLoop, so it should get no other actions.
    background = createSprite(this, "Bath_Bg_Ipad.png", {win.width / 2, win.height / 2}, 0);
    // The level button's place is worked out here, x by a shift and y by the scale, so
    // designScaled is off to keep it from being scaled a second time.
    addSettingButtons({.level = {kLevelButtonDesign.x - static_cast<float>(I5_Width),
                                 kLevelButtonDesign.y * DesignScaleY()},
                       .levelZ = kButtonZ,
                       .nextZ = kButtonZ,
                       .backZ = kButtonZ,
                       .designScaled = false});
    // The order matters: the water drops are added to the layer that buildCharacter creates, and
    // the hand and the progress bar used right below come from buildOverlays. Siblings with the
    // same z also draw in the order they were added.
    buildTub();
    buildTools();
    buildPanel();
    buildCharacter();
    buildWaterDrops();
    buildOverlays();

    // Place stands inside the loop, so the hand is put on the tap at each round while it pulses.
    // HideHint in fillTub ends it.
    indicationHand->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Place::create(designPoint(kTapPulsePoint)),
                         engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0.4f, 1.0f))));
    HideProgress();
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);

    // The stage steers the drag handlers and the hints: 0 empty tub, 1 tub filled or a bottle in
    // hand, 2 rub hand, 3 hair lathered, 4 soap, 5 body soaped. It is not a straight line: taking
    // a bottle goes back to 1 and a soap bar to 4 from any later stage. Nothing returns it to 0.
    // What has been achieved is kept in the separate done flags.
    bathStage = 0;
    PlayVocal(this, 1.0f, Voice::kOpening);
    PlayVocal(this, 5.0f, Voice::kFillTub);
    StartEyeBlink();
    applyWideLayout();
    // The items stay dim until fillTub enables them. For petals and bubbles the opacity is also
    // the test of whether they can be chosen.
    DisabledPanel();
    scheduleUpdate();
    return true;
}

void BathView::buildTub()
{
    // The design positions in these rows hold for the anchors set here: top centre for the tub's
    // back and its tap, middle of the right edge for the front. Changing an anchor moves the
    // picture.
    addSprite(this, kTubBack)->setAnchorPoint({0.5f, 1.0f});
    tubTap = addSprite(this, kTubTap);
    tubTap->setAnchorPoint({0.5f, 1.0f});
    tapWater = addSprite(tubTap, kTapWater);
    tapWater->setVisible(false);
    addSprite(this, kTubFront)->setAnchorPoint({1.0f, 0.5f});

    tubWater = addSprite(this, kTubWater);
    tubWater->setVisible(false);
    // Both water animations run from the start although the sprites are hidden, so onTubFilled
    // only has to switch visibility.
    tubWater->runAction(engine::RepeatForever::create(frames(kTubWaterPattern, 1, 11, kWaterFrameSeconds)));
    topWater = addSprite(this, kTopWater);
    topWater->setVisible(false);
    topWater->runAction(engine::RepeatForever::create(frames(kTopWaterPattern, 1, 11, kWaterFrameSeconds)));
    // The timers use the same rows as the animated sprites, so when the filling ends one can
    // replace the other without a jump.
    tubWaterFill = addFillTimer(this, kTubWater);
    topWaterFill = addFillTimer(this, kTopWater);

    tubBubbles = addSprite(this, kTubBubbles);
    tubBubbles->setVisible(false);
    tubPetals = addSprite(this, kTubPetals);
    tubPetals->setVisible(false);
}

void BathView::buildTools()
{
    towel = addSprite(this, kTowel);
    // Opacity is the towel's usable flag: it can be picked up only at kUsableOpacity, which
    // isTowelEnabled sets once there are drops to wipe.
    towel->setOpacity(kDimmed);
    shower = addSprite(this, kShower);
    // Anchored at its bottom edge, the shower hangs above the finger while held, and the spray
    // area that dragShower tests begins at that same point.
    shower->setAnchorPoint({0.5f, 0.0f});
    showerSpray = engine::ParticleSystemQuad::create("BathShower.plist");
    showerSpray->setPosition(designPoint(kShowerSprayPosition));
    showerSpray->setVisible(false);
    shower->addChild(showerSpray, 0);
}

void BathView::buildPanel()
{
    panelLayer = engine::Layer::create();
    // The whole panel is shifted, so the items' boxes are not in the coordinates of the layer;
    // touches must pass through toPanelSpace before they are compared.
    panelLayer->setPositionX(static_cast<float>(I5_Width) * kPanelOffsetFactor);
    addChild(panelLayer, 5);
    addSprite(panelLayer, kPanel);

    const auto buildRow = [this](const PanelRow& row, std::array<Sprite*, 3>& items) {
        for (int i = 0; i < 3; ++i) {
            Sprite* item = createSprite(panelLayer, getFormatedString(row.pattern, i + 1),
                                        designPoint(row.positions[i]), 0);
            // The shadow is a child drawn behind its item, so it disappears and returns with it
            // when a tool is taken up and put back.
            if (row.shadowY > 0.0f)
                createSprite(item, kShadowFile, {item->getContentSize().width / 2, row.shadowY}, -1);
            items[static_cast<std::size_t>(i)] = item;
        }
    };
    buildRow(kShampooRow, shampooBottles);
    buildRow(kSoapRow, soapBars);
    buildRow(kPetalRow, petalItems);
    buildRow(kBubbleRow, bubbleItems);
}

void BathView::buildCharacter()
{
    // At z 1 the character lies between the tub parts at 0 and the top water, bubbles and petals
    // at 5.
    characterLayer = engine::Layer::create();
    addChild(characterLayer, 1);
    bodySprite = addSprite(characterLayer, kBody);
    for (const SpriteRow& part : kCharacterParts)
        addSprite(characterLayer, part);
    // Added after the other parts of z 2, so the shut eyes cover them when shown; the face row at
    // z 3 still draws above.
    eyesClosed = addSprite(characterLayer, kEyesClosed);
    eyesClosed->setVisible(false);
    addSprite(characterLayer, kFace);
    hairFoam = addSprite(characterLayer, kHairFoam);
    // Foams are never hidden through visibility: their opacity is the amount of lather, read by
    // the rubbing, rinsing, hint and progress code, and 0 means none.
    hairFoam->setOpacity(0);
    for (std::size_t k = 0; k < bodyFoams.size(); ++k) {
        bodyFoams[k] = addSprite(characterLayer, kBodyFoams[k]);
        bodyFoams[k]->setOpacity(0);
    }
}

// Each drop trickles for ever, shown or not: down 30 points while fading out, a pause, back to
// its point at full opacity. Its three lengths are drawn once, in that order.
void BathView::buildWaterDrops()
{
    // waterDrops is indexed against this list, so it must not be larger than the table. dragTowel
    // also divides by a literal 16, which has to follow if the number of drops changes.
    kBathWaterDropPositions.assign(std::begin(kWaterDropPoints), std::end(kWaterDropPoints));
    for (std::size_t i = 0; i < waterDrops.size(); ++i) {
        const Vec2 point = designPoint(kBathWaterDropPositions[i]);
        Sprite* drop = createSprite(characterLayer, kWaterDropFile, point, kWaterDropZ);
        drop->setOpacity(0);
        // Visibility, not opacity, tells whether a drop is on the body: dragShower shows drops and
        // dragTowel hides them. The opacity belongs to the trickle below, which changes it all the
        // time.
        drop->setVisible(false);
        const float moveSeconds = trickleSeconds();
        const float fadeSeconds = trickleSeconds();
        const float waitSeconds = trickleSeconds();
        // The spawn lasts as long as the longer of its two parts. With a move of 1.5 s, a fade of
        // 2.5 s and a pause of 1 s, one round takes 3.5 s. The separate lengths keep the drops
        // from moving in step.
        drop->runAction(engine::RepeatForever::create(
            Sequence::create(engine::Spawn::create(engine::MoveBy::create(moveSeconds, {0, -30}),
                                                   engine::FadeOut::create(fadeSeconds)),
                             engine::DelayTime::create(waitSeconds), engine::Place::create(point),
                             engine::FadeTo::create(0.0f, 255))));
        waterDrops[i] = drop;
    }
}

void BathView::buildOverlays()
{
    // One sprite stands in for whatever is dragged except the shower: bottle, rub hand, soap or
    // towel. It starts without an image and is put away by moving it off screen, not by hiding it.
    toolSprite = Sprite::create();
    addChild(toolSprite, kToolZ);
    indicationHand = createSprite(this, kHintHandFile, OffscreenPosition, kButtonZ);
    indicationHand->setAnchorPoint(kHintHandAnchor);
    progressFrame = addSprite(this, kProgressFrame);
    progressBar = engine::ProgressTimer::create(Sprite::create(kProgressBarFile));
    progressBar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint on the left and a change in width only make the bar grow from left to right.
    progressBar->setMidpoint({0.0f, 0.0f});
    progressBar->setBarChangeRate({1.0f, 0.0f});
    progressBar->setPercentage(0.0f);
    progressBar->setPosition(contentCentre(progressFrame));
    // As a child of the frame the bar moves with it, so parking the frame off screen hides both.
    progressFrame->addChild(progressBar, 0);
}

void BathView::update(float)
{
    // Runs every frame, so a vertical scale set on the running scene by other code is put back to
    // 1 at the next update. There may be no running scene, hence the test.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->setScaleY(1.0f);
}

// --- 3. Small operations -----------------------------------------------------------------------

void BathView::ShowHint(const Vec2& from, const Vec2& to)
{
    // Clears the earlier hint first; otherwise the old loop would keep running and both would move
    // the hand.
    HideHint();
    indicationHand->setPosition(designPoint(kHintHandRest));
    indicationHand->setVisible(true);
    // The time grows with the distance, so the hand moves at one speed for every hint. From (353,
    // 740) to (478, 565) is about 215 points, which takes about 1.5 s. Both points are used as
    // given, so callers do any scaling themselves.
    const float seconds = from.distance(to) * kHintSecondsPerPoint;
    indicationHand->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Place::create(from), engine::MoveTo::create(seconds, to))));
}

void BathView::HideHint()
{
    indicationHand->stopAllActions();
    indicationHand->setVisible(false);
}

// One round is 4 s open and 0.3 s shut. The old loop is stopped first, so repeated calls do not
// stack.
void BathView::StartEyeBlink()
{
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(false);
    eyesClosed->runAction(engine::RepeatForever::create(
        Sequence::create(engine::DelayTime::create(kBlinkWait), engine::Show::create(),
                         engine::DelayTime::create(kBlinkShut), engine::Hide::create())));
}

// Leaves the eyes shut, for washing. As no action is left on the sprite, dragRubHand can tell from
// the action count whether blinking has started again.
void BathView::StopEyeBlink()
{
    eyesClosed->stopAllActions();
    eyesClosed->setVisible(true);
}

// Only moves the frame into place; the percentage is set by the drag handlers.
void BathView::ShowProgress() { progressFrame->setPosition(designPoint(kProgressFrame.position)); }

void BathView::HideProgress()
{
    // The bar is emptied as well, so the next step does not open with the last one's value.
    progressFrame->setPosition(OffscreenPosition);
    progressBar->setPercentage(0.0f);
}

void BathView::EnabledPanel()
{
    for (auto* items : {&shampooBottles, &soapBars, &petalItems, &bubbleItems})
        for (Sprite* item : *items)
            item->setOpacity(kUsableOpacity);
}

void BathView::DisabledPanel()
{
    for (auto* items : {&shampooBottles, &soapBars, &petalItems, &bubbleItems})
        for (Sprite* item : *items)
            item->setOpacity(kDimmed);
}

// Only ever makes the towel usable; dimming it again is done by dragTowel when the last drop is
// gone. With no drop showing, the towel keeps the state it has.
void BathView::isTowelEnabled()
{
    if (anyWaterDropVisible()) towel->setOpacity(kUsableOpacity);
}

// --- 4. Touch began ----------------------------------------------------------------------------

bool BathView::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    // The checks and helpers below read the stored touchPoint, so it has to be set before them.
    storeTouchPoint(touch);
    // Tested first, so the exit works at every stage, even with the rub hand held. Returning false
    // means that the moves and the end of this touch are not wanted.
    if (levelButton->getBoundingBox().containsPoint(touchPoint)) {
        exitToLevelMap();
        return false;
    }
    // Until the tap is touched, only the shower and the towel react; the panel is not looked at.
    // fillTub sets the stage to 1, so this branch is never entered again.
    if (bathStage == 0) {
        if (!tubTap->getBoundingBox().containsPoint(touchPoint)) {
            pickUpShowerOrTowel();
            return true;
        }
        fillTub();
    }
    // The rub hand stays held when the finger lifts, so isDragging may already be true here.
    // Skipping the panel then lets the new touch carry on rubbing rather than take up a bottle or
    // soap bar.
    if (!isDragging && pickUpFromPanel()) return true;
    if (choosePetalOrBubble()) return false;
    pickUpShowerOrTowel();
    return true;
}

// The layer's pending lines are cancelled and every effect stops before the exit sound.
void BathView::exitToLevelMap() { leaveToLevelMap(levelButton); }

// Input is off for the whole fill; the opening lines still waiting on the layer are cancelled.
void BathView::fillTub()
{
    EnabledPanel();
    TapButtonSound();
    playBathSound(Sfx::kTubPour, false);
    // Stops only the actions of the layer itself. Those on child nodes, such as the water loops
    // and the blinking, go on.
    stopAllActions();
    HideHint();
    bathStage = 1;
    // Touches come back only in onTubFilled, which hangs on the end of the topWaterFill sequence.
    // If that sequence is stopped early, the scene stays without input.
    DisableTouch();

    tapWater->setVisible(true);
    // The stream first plays frames 1 to 5 once, in 0.5 s, then repeats 4 and 5, so that its start
    // is not shown again while it runs.
    tapWater->runAction(Sequence::create(
        frames(kTapWaterPattern, 1, 5, kTapFrameSeconds), engine::CallFuncN::create([](engine::Node* stream) {
            stream->runAction(
                engine::RepeatForever::create(frames(kTapWaterPattern, 4, 5, kTapFrameSeconds)));
        })));
    // Both timers rise together for 3 s, and only one of them carries the callback, so onTubFilled
    // runs once.
    tubWaterFill->runAction(engine::ProgressFromTo::create(kTubFillSeconds, 0.0f, 100.0f));
    topWaterFill->runAction(Sequence::create(engine::ProgressFromTo::create(kTubFillSeconds, 0.0f, 100.0f),
                                             engine::CallFunc::create([this] { onTubFilled(); })));
}

void BathView::onTubFilled()
{
    EnableTouch();
    stopBathSound();
    PlayVocal(this, 0.5f, Voice::kShampoo);
    // The hand starts at the shampoo row, so the panel's shift is added to x after the scaling.
    ShowHint({847 * DesignScaleX() + static_cast<float>(I5_Width), 665}, {454, 680});
    // Swaps the still pictures of the timers for the animated water in one go, so no frame shows
    // the tub empty or doubled.
    tubWaterFill->setVisible(false);
    topWaterFill->setVisible(false);
    tubWater->setVisible(true);
    topWater->setVisible(true);
    tapWater->setVisible(false);
}

// Shampoo bottles, the waiting rub hand, soap bars: true when one was taken.
bool BathView::pickUpFromPanel()
{
    // Items are compared in panel space, but the rub hand further down is a child of the layer and
    // is compared with the plain touchPoint.
    const Vec2 panelPoint = toPanelSpace(touchPoint);
    const auto hit = [&panelPoint](const std::array<Sprite*, 3>& items) {
        for (int i = 0; i < 3; ++i)
            if (items[static_cast<std::size_t>(i)]->getBoundingBox().containsPoint(panelPoint)) return i;
        return -1;
    };
    // The panel item is only hidden and lends its picture to toolSprite. Its index goes into
    // selectedTool, which is how putToolDown and the finishing code find the item to show again.
    const auto takeUp = [this](Sprite* item, int index) {
        selectedTool = index;
        item->setVisible(false);
        toolSprite->setSpriteFrame(item->getSpriteFrame());
        toolSprite->setPosition(touchPoint);
    };

    // Any bottle reopens the shampoo step, even after it has been done. The foam picture changes
    // to match the bottle at once, but the foam keeps its opacity.
    if (const int i = hit(shampooBottles); i >= 0) {
        TapButtonSound();
        HideHint();
        hairFoam->setTexture(getFormatedString(kHairFoamPattern, i + 1));
        bathStage = 1;
        isDragging = true;
        takeUp(shampooBottles[static_cast<std::size_t>(i)], i);
        return true;
    }
    // The rub hand is the only time the tool sprite shows an image outside a drag; an empty
    // tool sprite has nothing to touch.
    const engine::Rect toolBox = toolSprite->getBoundingBox();
    // selectedTool still holds the index of the bottle that was poured, so onTouchesMoved goes by
    // the stage and reaches dragRubHand.
    if (toolBox.size.width > 0 && toolBox.size.height > 0 && toolBox.containsPoint(touchPoint)) {
        StopEyeBlink();
        HideHint();
        bathStage = 2;
        isDragging = true;
        toolSprite->setPosition(touchPoint);
        return true;
    }
    if (const int i = hit(soapBars); i >= 0) {
        TapButtonSound();
        HideHint();
        bathStage = 4;
        isDragging = true;
        takeUp(soapBars[static_cast<std::size_t>(i)], i);
        return true;
    }
    return false;
}

// A usable petal or bubble item: it becomes the tub's choice and the previous one is usable
// again. The scene does not take these touches (true: an item was chosen).
bool BathView::choosePetalOrBubble()
{
    const Vec2 panelPoint = toPanelSpace(touchPoint);
    // The item now shown in the tub is dimmed, so it fails this test and cannot be chosen twice in
    // a row.
    const auto usableHit = [&panelPoint](const Sprite* item) {
        return item->getOpacity() == kUsableOpacity && item->getBoundingBox().containsPoint(panelPoint);
    };
    // The tub overlay shows item `i`; the item it showed before is usable again.
    const auto choose = [this](std::array<Sprite*, 3>& items, Sprite* overlay, const char* pattern, int i) {
        TapButtonSound();
        Sprite* item = items[static_cast<std::size_t>(i)];
        TapEffect(item);
        // The overlay's tag holds the index of the item it shows and must be read before it is
        // overwritten below. Choosing 0 after 2 reads tag 2, makes item 2 usable, dims item 0 and
        // stores 0. On the first choice the overlay is still hidden, so nothing is given back.
        const int previous = overlay->getTag();
        if (overlay->isVisible() && previous >= 0 && previous < 3)
            items[static_cast<std::size_t>(previous)]->setOpacity(kUsableOpacity);
        item->setOpacity(kDimmed);
        overlay->setVisible(true);
        overlay->setTexture(getFormatedString(pattern, i + 1));
        overlay->setTag(i);
        addParticle(this, overlay->getPosition());
    };

    for (int i = 0; i < 3; ++i) {
        if (usableHit(petalItems[static_cast<std::size_t>(i)])) {
            choose(petalItems, tubPetals, kTubPetalsPattern, i);
            // Spoken with the first petal only, as the flag is tested before it is set. The flag
            // is also one of the conditions for completing the level.
            if (!petalsAdded) PlayVocal(this, 1.0f, Voice::kPetals);
            petalsAdded = true;
            return true;
        }
        if (usableHit(bubbleItems[static_cast<std::size_t>(i)])) {
            if (!tubBubblesAdded) PlayVocal(this, 1.0f, Voice::kBubbles);
            choose(bubbleItems, tubBubbles, kTubBubblesPattern, i);
            tubBubblesAdded = true;
            return true;
        }
    }
    return false;
}

void BathView::pickUpShowerOrTowel()
{
    // Keeps a second tool from being taken up while the rub hand is still held between touches.
    if (isDragging) return;
    if (shower->getBoundingBox().containsPoint(touchPoint)) {
        TapButtonSound();
        StopEyeBlink();
        HideHint();
        isDragging = true;
        // The shower may still be on its way home. Stopping that also drops its callback, which
        // would otherwise hide the spray and lower the z-order while the shower is in the player's
        // hand.
        shower->stopAllActions();
        shower->setPosition(touchPoint);
        showerSpray->setVisible(true);
        selectedTool = kShowerTool;
        shower->setLocalZOrder(kHeldShowerZ);
        // Puts away a rub hand that is waiting on screen. Stage 2 makes no sense without it, so
        // the stage falls back to 1 and the hair must be started again with a bottle.
        toolSprite->setPosition(OffscreenPosition);
        if (bathStage == 2) bathStage = 1;
        // This sound loops until stopBathSound, so each way of ending the shower drag has to call
        // it.
        playBathSound(Sfx::kShower, true);
    } else if (towel->getBoundingBox().containsPoint(touchPoint) && towel->getOpacity() == kUsableOpacity) {
        // Unlike the bottles, the towel lies on the layer itself, so the plain touch point was
        // compared.
        HideHint();
        TapButtonSound();
        towel->setVisible(false);
        toolSprite->setTexture(kUsedTowelFile);
        isDragging = true;
        toolSprite->setPosition(touchPoint);
        selectedTool = kTowelTool;
    }
}

// --- 5. Touch ended ----------------------------------------------------------------------------

void BathView::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    setSettingButtonsVisible(true);
    showCompletionOnce();
    // The hint is chosen from what the last move left, before the tool is put down.
    showHintForStage();
    if (isDragging) putToolDown();
}

void BathView::showCompletionOnce()
{
    // The steps may be done in any order, since only the flags count. They are tested when a
    // finger lifts, not inside the drag handlers, and levelCompleted keeps the celebration to a
    // single time.
    const bool allDone =
        shampooDone && soapDone && hairRinsed && bodyRinsed && towelDone && petalsAdded && tubBubblesAdded;
    if (!allDone || levelCompleted) return;
    levelCompleted = true;
    addLevelCompletedParticle(this, kCompletionBurst);
    PlayVocal(this, 1.0f, Voice::kCompleted);
    levelButton->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.5f, 1.0f))));
}

// The hint of the first step that is still open; with none the hand keeps what it shows.
void BathView::showHintForStage()
{
    // At stage 0 the hand must go on pulsing over the tap, and at stage 2 the rub hand is already
    // in play, so neither gets a new hint.
    if (bathStage != 1 && bathStage != 3 && bathStage != 4 && bathStage != 5) return;
    const bool bodyFoamShows = std::any_of(bodyFoams.begin(), bodyFoams.end(),
                                           [](const Sprite* foam) { return foam->getOpacity() != 0; });
    const float panelX = static_cast<float>(I5_Width);
    struct HintRow {
        bool applies;
        Vec2 from;
        Vec2 to;
    };
    // Sorted by urgency: lather that is ready to rinse comes before a new wash, and the towel
    // comes last. With hair foam at 254 and the soap not yet used, the first row wins and the hand
    // points from the shower to the hair. Partly rinsed hair still counts.
    const HintRow rows[] = {
        {hairFoam->getOpacity() != 0, {353, 740}, {478, 565}},
        {bodyFoamShows && soapDone, {353, 740}, {450, 393}},
        {!shampooDone, {847 * DesignScaleX() + panelX, 665}, {454, 680}},
        {!soapDone, {910 * DesignScaleX() + panelX, 481}, {449, 523}},
        {towel->getOpacity() == kUsableOpacity, {63, 208}, {478, 613}},
    };
    for (const HintRow& row : rows) {
        if (!row.applies) continue;
        ShowHint(row.from, row.to);
        return;
    }
}

// A bottle or soap bar goes back to its panel place; the rub hand stays held between touches.
void BathView::putToolDown()
{
    HideProgress();
    if (selectedTool == kTowelTool) {
        stopBathSound();
        isDragging = false;
        towel->setVisible(true);
        toolSprite->setPosition(OffscreenPosition);
        // Must not stay at the towel value, because onTouchesMoved tests selectedTool before the
        // stage and would treat the next drag as towelling.
        selectedTool = 0;
        isTowelEnabled();
        return;
    }
    if (selectedTool == kShowerTool) {
        StartEyeBlink();
        stopBathSound();
        // Zero seconds puts the shower back at once; only a finished rinse lets it glide.
        sendShowerHome(0.0f);
        isDragging = false;
        isTowelEnabled();
        return;
    }
    // selectedTool is a plain item index here: shower and towel have returned above, and a drag at
    // stage 1 or 4 begins with takeUp, which sets it to 0..2.
    const auto putBack = [this](const std::array<Sprite*, 3>& items) {
        stopBathSound();
        toolSprite->setPosition(OffscreenPosition);
        items[static_cast<std::size_t>(selectedTool)]->setVisible(true);
        isDragging = false;
    };
    switch (bathStage) {
    case 4:
        putBack(soapBars);
        break;
    case 2:
        // isDragging stays true on purpose, so only the blinking resumes; dragRubHand shuts the
        // eyes again at the next rub.
        StartEyeBlink();
        break;
    case 1:
        putBack(shampooBottles);
        break;
    default:
        break;
    }
}

void BathView::sendShowerHome(float seconds)
{
    shower->stopAllActions();
    // The callback waits for the arrival, so the spray and the raised z-order last until the
    // shower hangs in its place.
    shower->runAction(Sequence::create(engine::MoveTo::create(seconds, designPoint(kShower.position)),
                                       engine::CallFunc::create([this] { onShowerReturned(); })));
}

void BathView::onShowerReturned()
{
    shower->setLocalZOrder(kShower.z);
    showerSpray->setVisible(false);
}

// --- 6. Touch moved ----------------------------------------------------------------------------

void BathView::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // Finishing a step clears isDragging while the finger may still be down; the rest of that
    // touch is then ignored here.
    if (!isDragging) return;
    setSettingButtonsVisible(false);
    // Shower and towel can be used at several stages, so they are recognised by selectedTool
    // first. The stage decides only among the bottle, rub hand and soap.
    if (selectedTool == kShowerTool)
        dragShower();
    else if (selectedTool == kTowelTool)
        dragTowel();
    else if (bathStage == 1)
        dragBottle();
    else if (bathStage == 2)
        dragRubHand();
    else if (bathStage == 4)
        dragSoap();
}

void BathView::dragBottle()
{
    toolSprite->setPosition(touchPoint);
    const Vec2 pour = designPoint(kPourPoint);
    // With a design scale of 1 the box spans x 360 to 460 and y 634 to 734. The bottle pours as
    // soon as a move brings it inside, without the finger being lifted.
    const engine::Rect pourBox{pour.x - kPourHalfSize, pour.y - kPourHalfSize, 2 * kPourHalfSize,
                               2 * kPourHalfSize};
    if (pourBox.containsPoint(toolSprite->getPosition())) pourShampoo();
}

// Input stays off while the bottle tilts (0.5 + 1.2 + 0.2 s); then the rub hand flies in.
void BathView::pourShampoo()
{
    HideHint();
    // The delay outlasts the 1.9 s of pouring and the 0.5 s in which the rub hand flies in, so the
    // line comes when the hand is ready.
    PlayVocal(this, 3.0f, Voice::kWipe);
    // Ends the drag while the finger is still down, so that further moves do not pull the bottle
    // away from its animation.
    isDragging = false;
    bathStage = 2;
    DisableTouch();
    setSettingButtonsVisible(true);
    stopBathSound();

    // The drop of an earlier pour may still be in the hair. Removing it leaves one node with this
    // tag, which is what shampooDrop relies on.
    removeChildByTag(kShampooDropTag, true);
    const int shampoo = selectedTool + 1;
    Sprite* drop = createSprite(this, getFormatedString(kShampooDropPattern, shampoo),
                                designPoint(kShampooDropStart), kShampooDropZ);
    drop->setTag(kShampooDropTag);
    drop->setVisible(false);
    const std::string hairDrop = getFormatedString(kHairDropPattern, shampoo);
    // The drop waits half a second, as long as the bottle needs to tilt, then falls for another
    // half and takes on the hair picture. It is ready after 1 s, before the input returns. The
    // file name is captured by value because the callback runs long after this method has
    // returned.
    drop->runAction(Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { playSFX(Sfx::kShampooBottle); }),
        engine::Show::create(), engine::MoveTo::create(0.5f, designPoint(kShampooDropEnd)),
        engine::CallFuncN::create(
            [hairDrop](engine::Node* node) { static_cast<Sprite*>(node)->setTexture(hairDrop); })));

    // The two turns of 50 and -50 degrees cancel out, which matters because the same sprite shows
    // the rub hand next and would otherwise be tilted.
    toolSprite->runAction(Sequence::create(
        engine::Place::create(designPoint(kPourPoint)), engine::RotateBy::create(0.5f, 50.0f),
        engine::DelayTime::create(1.2f), engine::RotateBy::create(0.2f, -50.0f),
        engine::CallFunc::create([this] { onShampooPoured(); })));
}

void BathView::onShampooPoured()
{
    // The bottle can reappear on the panel now, as toolSprite is about to change its picture.
    if (selectedTool >= 0 && selectedTool < 3)
        shampooBottles[static_cast<std::size_t>(selectedTool)]->setVisible(true);
    EnableTouch();
    toolSprite->setTexture(kRubHandFile);
    const Vec2 rest = designPoint(kRubHandRest);
    // With a scale of 1 the hand starts at x 1277 and flies to 477; the easing overshoots a little
    // at both ends.
    toolSprite->setPosition(kRubHandRest.x * DesignScaleX() + kRubHandEntryOffset, kRubHandRest.y);
    toolSprite->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, rest)));
}

void BathView::dragRubHand()
{
    // Only the picture is lifted above the finger; the test against the hair foam uses the finger
    // itself.
    toolSprite->setPosition(touchPoint + kRubHandOffset);
    if (!hairFoam->getBoundingBox().containsPoint(touchPoint)) {
        stopRubSound();
    } else {
        // An action on the eyes means that lifting the finger started the blinking again, so they
        // are shut once more. Testing first avoids doing this at every move.
        if (eyesClosed->getNumberOfRunningActions() > 0) StopEyeBlink();
        rubSoundLoop(kRubHandSound.file, kRubHandSound.length);
        Sprite* drop = shampooDrop();
        // The drop loses two steps a move, and the test keeps it from wrapping below 0. From 255
        // it reaches 1 after 127 moves, well before a fresh foam is full.
        if (drop && drop->getOpacity() > 1)
            drop->setOpacity(static_cast<std::uint8_t>(drop->getOpacity() - 2));

        // A foam at 254 finishes only when the drop has faded too. On a first wash the drop is
        // gone by then. When shampoo is poured again over a full foam, the new drop starts the
        // wait afresh, so the player still has to rub.
        if (hairFoam->getOpacity() < kFoamFull) {
            hairFoam->setOpacity(static_cast<std::uint8_t>(hairFoam->getOpacity() + 1));
        } else if (!drop || drop->getOpacity() <= 2) {
            HideProgress();
            StartEyeBlink();
            PlayVocal(this, 1.0f, Voice::kShowerGel);
            setSettingButtonsVisible(true);
            stopBathSound();
            if (!shampooDone) addParticle(this, kShampooDoneBurst);
            shampooDone = true;
            // Off screen the hand can no longer be touched, so pickUpFromPanel does not take it up
            // again after the step is done.
            toolSprite->setPosition(OffscreenPosition);
            isDragging = false;
            bathStage = 3;
            return;
        }
    }
    // Reached on each move that does not finish the step, even outside the hair. An opacity of 127
    // shows as about 50 percent.
    ShowProgress();
    progressBar->setPercentage(static_cast<float>(hairFoam->getOpacity()) / 255.0f * 100.0f);
}

// One foam at most counts per move: the first in order that holds the soap.
void BathView::dragSoap()
{
    toolSprite->setPosition(touchPoint + kRubHandOffset);
    // The foams are children of characterLayer, so the soap's centre is carried through world
    // space into that layer before their boxes are tested.
    const Vec2 soapPoint = characterLayer->convertToNodeSpace(convertToWorldSpace(toolSprite->getPosition()));
    const auto foam = std::find_if(bodyFoams.begin(), bodyFoams.end(), [&soapPoint](const Sprite* f) {
        return f->getBoundingBox().containsPoint(soapPoint);
    });
    if (foam == bodyFoams.end()) {
        const engine::Rect body{kBodyArea.origin.x * DesignScaleX(), kBodyArea.origin.y * DesignScaleY(),
                                kBodyArea.size.width, kBodyArea.size.height};
        // In the gaps between the foams but still on the body, the sound is left as it is; it
        // stops only when the soap leaves the body, which avoids stutter.
        if (!body.containsPoint(toolSprite->getPosition())) stopRubSound();
    } else {
        rubSoundLoop(kSoapSound.file, kSoapSound.length);
        // Worked out before this move adds anything, so the step finishes on the move after the
        // last foam has reached 254.
        const bool allFull = std::all_of(bodyFoams.begin(), bodyFoams.end(),
                                         [](const Sprite* f) { return f->getOpacity() >= kFoamFull; });
        if ((*foam)->getOpacity() < kFoamFull) {
            (*foam)->setOpacity(static_cast<std::uint8_t>((*foam)->getOpacity() + 1));
        } else if (allFull) {
            // Rounds the foams up to fully opaque. They stay on the body until the shower rinses
            // them.
            for (Sprite* f : bodyFoams)
                f->setOpacity(255);
            HideProgress();
            PlayVocal(this, 1.0f, Voice::kShowerGel);
            setSettingButtonsVisible(true);
            stopBathSound();
            bathStage = 5;
            if (!soapDone) addParticle(this, kSoapDoneBurst);
            soapDone = true;
            toolSprite->setPosition(OffscreenPosition);
            if (selectedTool >= 0 && selectedTool < 3)
                soapBars[static_cast<std::size_t>(selectedTool)]->setVisible(true);
            isDragging = false;
            return;
        }
    }
    // Three foams of 255 make 765. Values of 254, 100 and 0 give 354, which is about 46 percent.
    int sum = 0;
    for (const Sprite* f : bodyFoams)
        sum += f->getOpacity();
    ShowProgress();
    progressBar->setPercentage(static_cast<float>(sum) / 765.0f * 100.0f);
}

void BathView::dragShower()
{
    if (touchPoint.y > kShowerLowestY) shower->setPosition(touchPoint);
    // The area hangs down from the finger: at (500, 600) it covers x 450 to 550 and y 450 to 600.
    const engine::Rect spray{touchPoint.x - kSprayWidth / 2, touchPoint.y - kSprayHeight, kSprayWidth,
                             kSprayHeight};
    const auto underSpray = [&spray](const Sprite* foam) {
        return foam->getOpacity() != 0 && spray.intersectsRect(foam->getBoundingBox());
    };
    const auto bodyFoamsAtMost = [this](int limit) {
        return std::all_of(bodyFoams.begin(), bodyFoams.end(),
                           [limit](const Sprite* f) { return f->getOpacity() <= limit; });
    };

    if (underSpray(hairFoam)) {
        // Rinsing stops at 1 and not at 0, so that lathered and rinsed (1) can be told from never
        // lathered (0), which underSpray skips. Hair that is done waits at 1 while any body foam
        // is still above it.
        if (hairFoam->getOpacity() > 1) {
            hairFoam->setOpacity(static_cast<std::uint8_t>(hairFoam->getOpacity() - 1));
        } else if (bodyFoamsAtMost(1)) {
            finishRinse(true);
            return;
        }
    }
    // Unlike soaping, one move may rinse several foams, as each one under the spray loses a step.
    for (Sprite* foam : bodyFoams) {
        if (!underSpray(foam)) continue;
        if (foam->getOpacity() > 1) {
            foam->setOpacity(static_cast<std::uint8_t>(foam->getOpacity() - 1));
            continue;
        }
        // Asks for exactly 1 and not at most 1: the body counts as rinsed only when all three
        // foams had lather on them.
        const bool allAtOne = std::all_of(bodyFoams.begin(), bodyFoams.end(),
                                          [](const Sprite* f) { return f->getOpacity() == 1; });
        if (allAtOne && hairFoam->getOpacity() <= 1) {
            finishRinse(false);
            return;
        }
    }

    // The share is measured against the foams that have lather: 1020 for hair and body together,
    // 255 for hair alone, 765 for the body alone. Hair at 100 and a body sum of 410 leave 510 of
    // 1020, so the bar shows 50 percent.
    const float h = hairFoam->getOpacity();
    float b = 0.0f;
    for (const Sprite* f : bodyFoams)
        b += f->getOpacity();
    float percentage = 0.0f;
    if (h != 0.0f && b != 0.0f)
        percentage = (1.0f - (h + b) / 1020.0f) * 100.0f;
    else if (h != 0.0f)
        percentage = (1.0f - h / 255.0f) * 100.0f;
    else
        percentage = (1.0f - b / 765.0f) * 100.0f;
    ShowProgress();
    progressBar->setPercentage(percentage);

    // Drops appear wherever the spray passes, whatever the stage; they are what later makes the
    // towel usable.
    for (Sprite* drop : waterDrops)
        if (spray.intersectsRect(drop->getBoundingBox())) drop->setVisible(true);
}

// A rinse clears all four foams, so rinsing hair and body together sets one flag only. Every
// rinse ends the drag, the first one of each part also sets its flag and fires its burst.
void BathView::finishRinse(bool hair)
{
    hairFoam->setOpacity(0);
    for (Sprite* foam : bodyFoams)
        foam->setOpacity(0);
    HideProgress();
    StartEyeBlink();
    setSettingButtonsVisible(true);
    stopBathSound();
    isTowelEnabled();
    if (hair) {
        if (!hairRinsed) addParticle(this, kHairRinsedBurst);
        hairRinsed = true;
        // Rinsed hair leads on to the soap stage; a rinsed body leaves the stage alone.
        bathStage = 4;
    } else {
        if (!bodyRinsed) addParticle(this, kBodyRinsedBurst);
        bodyRinsed = true;
    }
    // As the drag is over, lifting the finger will not call putToolDown, so the shower has to be
    // sent home from here.
    isDragging = false;
    sendShowerHome(kShowerReturnSeconds);
    // Picks what to ask for next. Hair rinsed before the soap was used asks for soap, a body
    // rinsed before the shampoo asks for shampoo, and when the other part is done the line is
    // about wiping.
    const bool otherPartDone = hair ? soapDone : shampooDone;
    PlayVocal(this, 1.0f, otherPartDone ? Voice::kWipe : (hair ? Voice::kSoap : Voice::kShampoo));
}

void BathView::dragTowel()
{
    const Vec2 towelPoint = touchPoint + kTowelOffset;
    toolSprite->setPosition(towelPoint);
    if (bodySprite->getBoundingBox().containsPoint(towelPoint))
        rubSoundLoop(kTowelSound.file, kTowelSound.length);
    else
        stopRubSound();

    // The towel wipes a square of 40 points about its centre. A drop is tested where it is at that
    // moment, which may be up to 30 points below its own place because of the trickle.
    const Vec2 centre = toolSprite->getPosition();
    const engine::Rect square{centre.x - kTowelSquare / 2, centre.y - kTowelSquare / 2, kTowelSquare,
                              kTowelSquare};
    // Drops that were never wet count as wiped, so the bar may start part full: with 6 of the 16
    // showing, the first value is 62.5 percent.
    int hidden = 0;
    for (Sprite* drop : waterDrops) {
        if (square.containsPoint(drop->getPosition())) drop->setVisible(false);
        if (!drop->isVisible()) ++hidden;
    }
    if (hidden < static_cast<int>(waterDrops.size())) {
        ShowProgress();
        progressBar->setPercentage(static_cast<float>(hidden) / 16.0f * 100.0f);
        return;
    }

    HideProgress();
    // All drops are hidden now, so the towel stays unusable until the shower brings some back.
    towel->setOpacity(kDimmed);
    toolSprite->setPosition(OffscreenPosition);
    isDragging = false;
    towel->setVisible(true);
    selectedTool = 0;
    setSettingButtonsVisible(true);
    stopBathSound();
    // The flag is set after this test because the test needs its old value. The burst also waits
    // for both rinses, while the flag does not.
    if (hairRinsed && bodyRinsed && !towelDone) addParticle(this, kTowelDoneBurst);
    towelDone = true;
    // The next open step among soap, petals and bubbles.
    const std::pair<bool, const char*> nextSteps[] = {
        {soapDone, Voice::kSoap},
        {petalsAdded, Voice::kPetals},
        {tubBubblesAdded, Voice::kBubbles},
    };
    // Speaks for the first open step only, and stays silent when all three are done.
    for (const auto& [done, line] : nextSteps) {
        if (done) continue;
        PlayVocal(this, 1.0f, line);
        break;
    }
}

// --- 7. Sounds and helpers ---------------------------------------------------------------------

// The background runs a delay of the sound's length, so the sound restarts at most that often.
void BathView::rubSoundLoop(const std::string& file, float length)
{
    // Drag handlers call this on every move, so most calls end here. The file is not compared:
    // while one sound's delay runs, another rub sound does not start either.
    if (background->getNumberOfRunningActions() > 0) return;
    playBathSound(file, false);
    background->runAction(engine::DelayTime::create(length));
}

void BathView::stopRubSound()
{
    // Dropping the delay lets the sound start at once when the tool comes back, without waiting
    // out the rest of its length.
    background->stopAllActions();
    stopBathSound();
}

void BathView::playBathSound(const std::string& file, bool loop)
{
    // TagSFX remembers one effect only. Starting another without stopping this one would lose the
    // number needed to end it, which matters for the looping shower.
    stopBathSound();
    TagSFX = audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void BathView::stopBathSound() { audio()->stopEffect(TagSFX); }

Vec2 BathView::toPanelSpace(const Vec2& layerPoint) const
{
    // Goes through world space because the panel layer has an offset of its own.
    return panelLayer->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

// Gives nullptr until the first pour, so callers must test the result. The cast relies on the tag
// being used for sprites only.
Sprite* BathView::shampooDrop() const { return static_cast<Sprite*>(getChildByTag(kShampooDropTag)); }

// Looks at the visible flag alone; a drop that has faded out within its trickle still counts as
// wet.
bool BathView::anyWaterDropVisible() const
{
    return std::any_of(waterDrops.begin(), waterDrops.end(),
                       [](const Sprite* drop) { return drop->isVisible(); });
}
