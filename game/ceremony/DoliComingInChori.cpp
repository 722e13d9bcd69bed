// The doli arrival.
//
// Sections:
//   1. Tables: the doli, buttons, hint hand, timings
//   2. Scene build
//   3. Idle queueing
//   4. Touches: Level, the doli tap, the completion

#include "game/ceremony/DoliComingInChori.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/RotateActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "TalvorinPart2 : DoliComingInChori";
constexpr const char* kOpeningVoice = "Tap the wedding doli to bring the bride to the mandap!.mp3";

constexpr float kLevelButtonX = 60.0f;  // the Level button, placed outward by I5_Width
constexpr int kButtonZ = 25;

// The doli layer's sprites, in the order they are added; the skeleton goes in after the fourth.
// clang-format off
constexpr DoliComingInChori::DoliRow kDoliRows[] = {
    {"Doli_1.png",  {572, 298}},
    {"Doli_2.png",  {349, 355}},
    {"Doli_3.png",  {705, 376}},
    {"Doli_4.png",  {536, 486}},
    {"Doli_5.png",  {536, 486}},
    {"Doli_6.png",  {566, 477}},
    {"Doli_7.png",  {524, 480}},
    {"Doli_8.png",  {517, 539}},
    {"Doli_9.png",  {728, 360}},  // wheel
    {"Doli_10.png", {350, 332}},  // wheel
};
// clang-format on
constexpr std::size_t kSpritesBeforeSkeleton = 4;
constexpr const char* kDoliJson = "doli &girl doli.json";
constexpr const char* kDoliAtlas = "doli &girl doli.atlas";
constexpr Vec2 kDoliSkeletonPosition{554, 287};
constexpr float kDoliSkeletonScale = 0.7f;

// The doli's road: it waits, is carried in to its rest, and after the tap slides off.
constexpr Vec2 kDoliStart{790, 58};
// With the doli layer here, its skeleton at (554, 287) stands at about (384, 353) in design units,
// close to the hint hand's x of 374. Moving the rest point means moving the hand too.
constexpr Vec2 kDoliRest{-170, 66};
constexpr float kDoliWait = 1.0f;
constexpr float kDoliCarryIn = 6.0f;
constexpr float kArrivalWheelSpeed = -200.0f;  // degrees per second
// Must equal kDoliWait + kDoliCarryIn, here 1 + 6 = 7, but is not computed from them. A change to
// either time needs a change here, or the wheels stop early or turn on after the doli rests.
constexpr unsigned kArrivalWheelTurns = 7;     // turns of 1 s: from the start until the doli rests
// An offset, unlike the start and rest points: from x -170 the slide ends at -970.
constexpr Vec2 kDoliLeave{-800, 0};
constexpr float kDoliLeaveSeconds = 5.0f;
constexpr float kLeaveWheelSpeed = -360.0f;
// Ten turns of 1 s outlast the 5 s slide, so the wheels are still turning when the doli stops.
constexpr unsigned kLeaveWheelTurns = 10;

constexpr const char* kHintHandFile = "Indication Hand.png";
constexpr Vec2 kHintHandPosition{374, 553};
// Scaling works around the anchor, so this point near the hand's upper left corner stays fixed
// while the rest of the hand pulses.
constexpr Vec2 kHintHandAnchor{0.1f, 0.9f};
constexpr int kHintHandZ = 9;
constexpr float kHintHandShowsAt = kDoliWait + kDoliCarryIn;

constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalf = 0.3f;
// Shorter than kDoliLeaveSeconds: the completion comes while the doli still has 2 s to slide.
constexpr float kCompletionDelay = 3.0f;
constexpr Vec2 kCompletionBurst{512, 384};
constexpr float kVoiceDelay = 2.0f;
constexpr int kIdleTrack = 1;

// Builds a fresh action for each caller, because one action drives one node. A cycle lasts 0.6 s
// and returns to scale 1.0, an absolute value, so it suits only nodes whose normal scale is 1.
engine::Action* pulseForever()
{
    return engine::RepeatForever::create(Sequence::create(engine::ScaleTo::create(kPulseHalf, kPulseScale),
                                                          engine::ScaleTo::create(kPulseHalf, 1.0f)));
}

constexpr float kKeyBackDelay = 1.0f;

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

engine::Scene* DoliComingInChori::createScene() { return sceneWithLayer<DoliComingInChori>(); }

bool DoliComingInChori::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(kScreenName);

    addSettingButtons(
        {.level = levelButtonPoint(kLevelButtonX), .levelZ = kButtonZ, .nextZ = kButtonZ, .backZ = kButtonZ});

    // The doli is built between the two stage calls, so it is added after pieces 1 to 3 and before
    // the others.
    stage.add(this, {1, 2, 3});
    buildDoli();
    stage.add(this, {4, 5, 6, 7, 8, WeddingStagePieces::kPanditRow, 9, 10, 11, 12,
                     WeddingStagePieces::kGroomRow, WeddingStagePieces::kBrideRow});
    panditSkeleton = stage.skeleton(WeddingStagePieces::kPanditRow);
    groomSkeleton = stage.skeleton(WeddingStagePieces::kGroomRow);
    brideSkeleton = stage.skeleton(WeddingStagePieces::kBrideRow);
    WeddingStagePieces::playListedAnimation(panditSkeleton, 0, true);
    WeddingStagePieces::playListedAnimation(groomSkeleton, 0, true);
    WeddingStagePieces::playListedAnimation(brideSkeleton, 0, false);
    doliIdles = {"Idle", "Idle_EB"};
    groomIdles = {"Idle", "Idle_EB"};
    brideIdles = {"Idle", "Idle_EB"};
    // RandomAnimation reads entries 0 and 1 of each list unchecked and divides by this list's size
    // minus one, so each list needs at least two names.
    panditIdles = {"Idle", "Idle_EB", "Random", "Random_2"};
    // Stays hidden until tapDoli swaps her with the skeleton riding in the doli.
    brideSkeleton->setVisible(false);

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    buildHintHand();

    // Scheduled after the skeletons and idle lists are set, since the callback uses them all
    // without checking.
    schedule(&DoliComingInChori::RandomAnimation);
    applyWideLayout();
    PlayVocal(this, kVoiceDelay, kOpeningVoice);
    return true;
}

// Puts sprites and skeleton in a layer of their own, so a single move carries the whole doli while
// the wheels rotate separately.
void DoliComingInChori::buildDoli()
{
    doliLayer = engine::Layer::create();
    addChild(doliLayer, 0);
    for (std::size_t i = 0; i < std::size(kDoliRows); ++i) {
        if (i == kSpritesBeforeSkeleton) {
            doliSkeleton = createSkeletonAnimation(doliLayer, kDoliJson, kDoliAtlas, kDoliSkeletonScale,
                                                   designPoint(kDoliSkeletonPosition), 0);
            WeddingStagePieces::playListedAnimation(doliSkeleton, 0, false);
        }
        engine::Sprite* sprite =
            createSprite(doliLayer, kDoliRows[i].file, designPoint(kDoliRows[i].position), 0);
        // Wheels are found by position in the table: of ten rows, index 8 becomes frontWheel and
        // index 9 backWheel. The wheel rows must remain the last two, in this order.
        if (i + 2 == std::size(kDoliRows)) frontWheel = sprite;
        if (i + 1 == std::size(kDoliRows)) backWheel = sprite;
    }
    doliLayer->setPosition(designPoint(kDoliStart));
    doliLayer->runAction(Sequence::create(engine::DelayTime::create(kDoliWait),
                                          engine::MoveTo::create(kDoliCarryIn, designPoint(kDoliRest))));
    turnWheels(kArrivalWheelSpeed, kArrivalWheelTurns);
}

void DoliComingInChori::buildHintHand()
{
    doliHintHand = createSprite(this, kHintHandFile, designPoint(kHintHandPosition), kHintHandZ);
    doliHintHand->setAnchorPoint(kHintHandAnchor);
    doliHintHand->runAction(pulseForever());
    doliHintHand->setVisible(false);
    // Runs beside the endless pulse, which has been going unseen since the scene was built. The
    // hand appears at 7 s, when the doli comes to rest and can be tapped.
    doliHintHand->runAction(
        Sequence::create(engine::DelayTime::create(kHintHandShowsAt), engine::Show::create()));
}

void DoliComingInChori::turnWheels(float degreesPerSecond, unsigned seconds)
{
    for (engine::Sprite* wheel : {backWheel, frontWheel})
        wheel->runAction(engine::Repeat::create(engine::RotateBy::create(1.0f, degreesPerSecond), seconds));
}

// --- 3. Idle queueing --------------------------------------------------------------------------

void DoliComingInChori::RandomAnimation(float)
{
    // Hidden characters are served too, so the bride is idling when she appears.
    for (auto [skel, idles] : {std::pair{doliSkeleton, &doliIdles}, std::pair{groomSkeleton, &groomIdles},
                               std::pair{brideSkeleton, &brideIdles}}) {
        if (WantsIdleAnimations(skel, kIdleTrack))
            QueueAnimations(skel, kIdleTrack, {(*idles)[0], (*idles)[1]});
    }
    if (WantsIdleAnimations(panditSkeleton, kIdleTrack)) {
        // Never index 0: the pick is one of the names after "Idle", and "Idle", "Idle_EB" follow it.
        const std::size_t pick = 1 + engine::Random::arc4random() % (panditIdles.size() - 1);
        QueueAnimations(panditSkeleton, kIdleTrack, {panditIdles[pick], panditIdles[0], panditIdles[1]});
    }
}

// --- 4. Touches --------------------------------------------------------------------------------

bool DoliComingInChori::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    // Tested ahead of the doli's movement, so Level answers even while the doli is being carried.
    if (contains(levelButton, point)) {
        leaveToLevelMap(levelButton);
        return true;
    }
    if (contains(nextButton, point) || contains(backButton, point)) return true;  // parked
    // Ignores taps during the 7 s arrival and the 5 s departure. Only the layer's own actions
    // count, not those of its wheels.
    if (doliLayer->getNumberOfRunningActions() != 0) return true;
    // The skeleton's box is in the doli layer's space, which moves with the doli: at rest, a tap
    // at design (384, 353) becomes (554, 287).
    const Vec2 inDoli = doliLayer->convertToNodeSpace(convertToWorldSpace(point));
    if (contains(doliSkeleton, inDoli)) tapDoli();
    return true;
}

void DoliComingInChori::tapDoli()
{
    // This move also makes the layer busy again, so a second tap during the slide cannot start
    // another departure or completion.
    doliLayer->runAction(engine::MoveBy::create(kDoliLeaveSeconds, designPoint(kDoliLeave)));
    turnWheels(kLeaveWheelSpeed, kLeaveWheelTurns);
    // Ends the endless pulse and would also drop a pending Show, so the hand cannot reappear after
    // being hidden.
    doliHintHand->stopAllActions();
    doliHintHand->setVisible(false);
    doliSkeleton->setVisible(false);
    brideSkeleton->setVisible(true);
    runAction(Sequence::create(engine::DelayTime::create(kCompletionDelay),
                               engine::CallFunc::create([this] { ShowDoliComplete(); })));
}

void DoliComingInChori::ShowDoliComplete()
{
    addLevelCompletedParticle(this, kCompletionBurst);
    // The scene does not change by itself; the pulse draws the player to Level, which leads back
    // to the map.
    levelButton->runAction(pulseForever());
}
