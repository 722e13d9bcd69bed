// The hair-design scene engine.
//
// Sections:
//   1. Tables: images, voices, timings
//   2. Scene build
//   3. The step table (HairComb), the plate and the voices
//   4. Touches: routing, the Level button, item pick-up
//   5. Stroke tracing: the move scans, the trail, the end of a touch
//   6. Items: drag, placement, return
//   7. Operations no flow calls

#include "game/hair/HairDesign.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/bridge/demoClass.hpp"
#include "game/toolkit/BrushStamps.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/HintAnimation.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleSetup.hpp"
#include "game/toolkit/SoundHelpers.hpp"

#include <algorithm>
#include <array>
#include <string>

using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

// Images.
constexpr const char* kBackgroundFile = "HS_BG.png";
constexpr const char* kCharacterBodyFile = "HD_CharacterBody.png";
constexpr const char* kArrowPattern = "HD_Arrow%d.png";
constexpr const char* kDotFile = "HD_Dot.png";
constexpr const char* kCorridorFile = "HD_ArrowIntersect.png";
constexpr const char* kCombFile = "HD_Comb.png";
constexpr const char* kBrushFile = "HD_RenderDot.png";
constexpr const char* kRubberFile = "HS_Rubber.png";
constexpr const char* kPlatePinFile = "HS_Pin1.png";
constexpr const char* kPlacedPinFile = "HS_Pin5.png";
constexpr const char* kHandPlateFile = "HS_PlateWithHand.png";

// Z-orders on the scene layer (and the dots' in hairLayer).
constexpr int kLayerZ = 1000;  // the particle and hint layers
constexpr int kLevelButtonZ = 10000;
constexpr int kParkedButtonZ = 100000;
constexpr int kDotZ = 1;
constexpr int kPlateItemZ = 2;
constexpr int kPlacedPinZ = 10;
constexpr int kBrushZ = -1;  // behind the background: never seen itself

constexpr float kDotScale = 1.2f;
constexpr float kStartDotScale = 2.0f;
constexpr float kPlacedPinScale = 1.2f;
constexpr float kCombStartRotation = 25.0f;
constexpr int kTrailWidth = 1024;
constexpr int kTrailHeight = 768;
// Half of kTrailWidth and kTrailHeight (1024 / 2, 768 / 2); the three constants have to change
// together or the trail no longer lines up with the finger.
constexpr Vec2 kTrailPosition{512.0f, 384.0f};
constexpr float kItemHang = 100.0f;  // a dragged item hangs this far above the finger

// The plate: the item point and the hand's entry point, before the design's plate offset; x
// also moves 3 x I5_Width1 left. The hand leaves to 300 units left of its entry.
constexpr Vec2 kPlateItemPoint{171.35f, 416.16f};
constexpr Vec2 kPlateEntryPoint{109.45f, 416.16f};
constexpr float kPlateI5Factor = -3.0f;
constexpr float kPlateExitShift = -300.0f;

// Voices, all plain effects.
constexpr const char* kOpeningLine = "A good hair style can change complete look.mp3";
constexpr const char* kFinalLine = "Wow! a wonderful hairstyle is ready.mp3";
constexpr const char* kWrongSound = "incorrect.mp3";
// Praise, by the odd draws 1, 3, ... 13 of a uniform integer from 1 to 13; even draws are silent.
constexpr std::array<const char*, 7> kPraiseLines = {
    "Hey, you are going great.mp3",  // 1
    "It's an easy one.mp3",          // 3
    "Make a braid.mp3",              // 5
    "Some turns.mp3",                // 7
    "Some twists.mp3",               // 9
    "You are doing good.mp3",        // 11
    "You have got nice skills.mp3",  // 13
};
// Has to stay 2 x kPraiseLines.size() - 1. Appreciation() halves an odd draw to get its index, so
// 13 gives 6, the last entry, while a draw of 15 would read past the array.
constexpr int kPraiseDraws = 13;
// The idle nudge, by a uniform integer from 1 to 3.
constexpr std::array<const char*, 3> kIdleLines = {
    "Hey she is waiting, where are you_.mp3",
    "Hey, she is getting late,hurry up. where are you_.mp3",
    "Hey, we are not done yet ,where are you_.mp3",
};

// Timings (seconds).
constexpr float kOpeningBusy = 1.0f;  // the scene ignores touches during its first second
constexpr float kIdleInterval = 15.0f;
constexpr float kOpeningLineDelay = 1.0f;
constexpr float kKeyBackDelay = 1.0f;
// finishStroke() uses this twice, for the busy delay on the background and for the delay before
// the continuation, so touches come back just as the next step is laid out.
constexpr float kStrokeWait = 0.9f;  // from a finished stroke's touch end to the next step
constexpr float kCombSlide = 0.9f;
constexpr float kPlateSlide = 0.3f;
// Equal to kPlateSlide, so an item and the hand that carries it reach the plate together.
constexpr float kItemToPlate = 0.3f;
constexpr float kItemReturn = 0.5f;
constexpr const char* kLevelTapSound = "common pick.mp3";  // TapSound's
constexpr float kLevelBounce = 0.3f;
constexpr float kLevelBounceScale = 1.1f;
constexpr float kLevelExitDelay = 0.6f;
constexpr float kRingDelay = 0.02f;
constexpr float kFinalBurstDelay = 0.02f;

// Plays the file once, without looping, and returns the id that stopSound() needs; a caller that
// may want to cut the line later has to keep that id.
unsigned int playLine(const char* file)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopSound(unsigned int id) { engine::SimpleAudioEngine::getInstance()->stopEffect(id); }

void place(Sprite* sprite, const HairPlacement& placement)
{
    sprite->setRotation(placement.rotation);
    sprite->setScale(placement.scale.x, placement.scale.y);
    sprite->setPosition(placement.point);
}

// Compares axis-aligned bounding boxes, each in its own parent's coordinates. The brush is a child
// of this layer while the dots and the corridor are children of hairLayer, so the test relies on
// the two spaces coinciding.
bool meets(const engine::Node* a, const engine::Node* b)
{
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// Resolves a table point whose x depends on the screen's side margin: with i5Factor -3 and
// I5_Width1 at 10, a point at x 200 lands at x 170. The y is taken as it is.
Vec2 edgePoint(const EdgePoint& p)
{
    return {p.point.x + p.i5Factor * static_cast<float>(I5_Width1), p.point.y};
}

}  // namespace

// --- 2. Scene build ----------------------------------------------------------------------------

HairDesign::HairDesign(const HairDesignData& data) : data_(data) {}

HairDesign::~HairDesign()
{
    // The design's globals name this scene's layers only while it lives.
    if (*data_.particleLayer == particleLayer) *data_.particleLayer = nullptr;
    if (*data_.hintLayer == hintLayer) *data_.hintLayer = nullptr;
}

// The order matters: the effect layers, the background and the hair and plate nodes have to exist
// before HairComb(1), which positions them without null checks, and the listeners come after that,
// once there is something to touch.
bool HairDesign::init()
{
    if (!ActivityLayer::init()) return false;
    GoogleAnalytics::sendScreen(data_.screenName);
    demoClass::VyxPromotion_ShowHomeScreenPopup(false);
    demoClass::VyxPromotion_HideMoreButton();

    strokeStarted = false;
    strokeDone = false;
    armedStep = 0;
    nextStep = 1;

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, kLayerZ);
    *data_.particleLayer = particleLayer;
    hintLayer = HintAnimation::create();
    addChild(hintLayer, kLayerZ);
    *data_.hintLayer = hintLayer;

    buildButtons();
    background = createSprite(this, kBackgroundFile, data_.background);
    // This delay has no visible effect; it exists because busy() counts the background's running
    // actions, so touches are turned away until it ends.
    background->runAction(engine::DelayTime::create(kOpeningBusy));
    applyWideLayout();
    buildHair();
    buildPlate();

    // The corridor and the dots are hit areas, not pictures. Hiding them leaves their bounding
    // boxes intact, so meets() still works on them during tracing.
    corridorGuide->setVisible(false);
    startDot->setVisible(false);
    midDot->setVisible(false);
    endDot->setVisible(false);
    // Overrides the kDotScale set in buildHair(). The start dot's box becomes 2.0 / 1.2, about
    // 1.67 times as wide as the other dots', which makes a stroke easier to begin.
    startDot->setScale(kStartDotScale);

    // Arms step 1 at once. The praise draw inside it also runs here, unless the design lists step
    // 1 in stepsWithoutPraise.
    HairComb(1);
    schedule(&HairDesign::idleVocal, kIdleInterval);
    scheduleOnce(&HairDesign::Start_Vocal, kOpeningLineDelay);
    addInputListeners(TouchKind::AllAtOnce, kKeyBackDelay);
    setPosition(data_.layerPosition);
    return true;
}

void HairDesign::buildButtons()
{
    addSettingButtons({.level = edgePoint(data_.levelButton),
                       .levelZ = kLevelButtonZ,
                       .nextZ = kParkedButtonZ,
                       .backZ = kParkedButtonZ});
}

void HairDesign::buildHair()
{
    hairLayer = engine::Layer::create();
    // Keep this at the origin: the stroke tests compare children of this layer with brushSprite, a
    // child of the scene layer, and would be off by whatever offset is given here.
    hairLayer->setPosition(0.0f, 0.0f);
    addChild(hairLayer);
    characterBody = createSprite(hairLayer, kCharacterBodyFile, data_.characterBody);
    characterBody->setScaleX(data_.characterBodyScaleX * DesignScaleX());
    hairSprite = createSprite(hairLayer, getFormatedString(data_.hairImagePattern, 1), data_.hairSprite);
    // Records the image just loaded, so that HairComb() sets a new texture only when a step's
    // image number differs from it.
    shownImage_ = 1;

    // Pairs of an arrow guide and a dot: the first three dots are the stroke's, a fourth stays parked.
    std::array<Sprite**, 4> dots = {&startDot, &midDot, &endDot, &fourthDot};
    // The design needs at least three guides, because init() and HairComb() use startDot, midDot
    // and endDot unchecked. With exactly three, fourthDot keeps its initial value, and
    // Hide_Intersection() tests each dot for null before moving it.
    for (std::size_t g = 0; g < dots.size() && g < static_cast<std::size_t>(data_.arrowGuides); ++g) {
        arrowGuides.push_back(createSprite(
            hairLayer, getFormatedString(kArrowPattern, static_cast<int>(g) + 1), OffscreenPosition));
        *dots[g] = createSprite(hairLayer, kDotFile, OffscreenPosition, kDotZ);
        (*dots[g])->setScale(kDotScale);
    }
    corridorGuide = createSprite(hairLayer, kCorridorFile, OffscreenPosition);
    combSprite = createSprite(hairLayer, kCombFile, OffscreenPosition);
    combSprite->setRotation(kCombStartRotation);
}

void HairDesign::buildPlate()
{
    for (int i = 0; i < data_.rubberBands; ++i)
        rubberBands.push_back(createSprite(this, kRubberFile, OffscreenPosition, kPlateItemZ));
    platePin = createSprite(this, kPlatePinFile, OffscreenPosition, kPlateItemZ);
    for (const FixedSprite& pin : data_.placedPins) {
        Sprite* placed = createSprite(this, kPlacedPinFile, pin.point, kPlacedPinZ);
        placed->setScale(kPlacedPinScale);
        placed->setRotation(pin.rotation);
        // The pins already sit at their final places but are transparent; placeItem() reveals one
        // by raising its opacity to 255 when the matching item is dropped in place.
        placed->setOpacity(0);
        placedPins.push_back(placed);
    }
    for (const Vec2& point : data_.rubberTargets) {
        Sprite* target = createSprite(this, kRubberFile, point);
        // An invisible target still has a bounding box, which isPlaced() tests the dragged band
        // against.
        target->setVisible(false);
        rubberTargets.push_back(target);
    }
    // Where the plate goes decides whether it covers the trail or the trail covers it.
    if (!data_.plateCoversTrail)
        handPlate = createSprite(this, kHandPlateFile, edgePoint(data_.handPlateStart));
    buildTrail();
    if (data_.plateCoversTrail)
        handPlate = createSprite(this, kHandPlateFile, edgePoint(data_.handPlateStart));
}

// Sets up three parts of the stroke: brushSprite, which follows the finger and serves as the hit
// box; trailTexture, which holds the drawn trail; and stamp_, the sprite drawn into it. If the
// texture or the stamp is missing, strokes can still be traced and finished, just without a
// visible trail.
void HairDesign::buildTrail()
{
    brushSprite = createSprite(this, kBrushFile, data_.brushStart, kBrushZ);
    trailTexture = engine::RenderTexture::create(kTrailWidth, kTrailHeight);
    if (trailTexture) {
        trailTexture->setPosition(kTrailPosition);
        addChild(trailTexture);
    } else {
        engine::log("HairDesign: the trail texture could not be made; strokes leave no trail");
    }
    if (brushSprite->getTexture()) {
        // A separate sprite sharing the brush's texture, and its blend function below, is drawn
        // into the trail, so rotating it for each stamp never alters the box of brushSprite that
        // the corridor and dot tests use.
        stamp_.reset(Sprite::createWithTexture(brushSprite->getTexture()));
        if (stamp_) stamp_->setBlendFunc(brushSprite->getBlendFunc());
    }
}

// --- 3. The step table, the plate and the voices -----------------------------------------------

void HairDesign::HairComb(int step)
{
    // Steps count from 1, so step 3 is data_.steps[2]. A step beyond the table, for example after
    // the last row's stroke, changes nothing but the log.
    if (step < 1 || step > static_cast<int>(data_.steps.size())) {
        engine::logf(engine::LogLevel::Warning, "hair", "HairDesign: no step %d in the table; ignored", step);
        return;
    }
    const HairStep& row = data_.steps[static_cast<std::size_t>(step - 1)];
    if (row.image != shownImage_) {
        hairSprite->setTexture(getFormatedString(data_.hairImagePattern, row.image));
        shownImage_ = row.image;
    }
    // Also primes the stroke tracer. An odd step within the token limit is armed straight away,
    // while an even one waits for the start dot: step 2 becomes token 3 in strokeMove(). Item
    // steps set it too, but their parked start dot keeps tracing from beginning.
    armedStep = step;
    if (std::find(data_.stepsWithoutPraise.begin(), data_.stepsWithoutPraise.end(), step) ==
        data_.stepsWithoutPraise.end())
        Appreciation();

    switch (row.kind) {
    case HairStepKind::Stroke: {
        // Guides are numbered from 1 in the table and from 0 in the vector; a guide of 0 would
        // wrap to a huge index.
        place(arrowGuides[static_cast<std::size_t>(row.guide - 1)], row.arrow);
        startDot->setPosition(row.startDot);
        midDot->setPosition(row.midDot);
        endDot->setPosition(row.endDot);
        place(corridorGuide, row.corridor);
        // The comb is shown for the first stroke alone; finishStroke() slides it away once
        // nextStep has become 2.
        if (step == 1) {
            combSprite->setRotation(data_.combRotation);
            combSprite->setPosition(data_.combPoint);
        }
        break;
    }
    case HairStepKind::Item: {
        HandPlateEntry();
        if (const PlateItem* item = plateItem(row.item))
            itemSprite(*item)->runAction(engine::MoveTo::create(kItemToPlate, platePoint()));
        break;
    }
    case HairStepKind::Final: {
        finished_ = true;  // no idle nudge from now on
        stopIdleTimer();
        // The final line cuts a praise line that this call may just have started.
        stopSound(voiceId);
        voiceId = playLine(kFinalLine);
        // Called from the continuation, an action of this very layer: the engine lets it stop
        // its own sequence and finish.
        background->stopAllActions();
        // Clears a pending continuation as well. The stop on the background just above ends the
        // busy state, so the Level button can be tapped as soon as it starts to pulse.
        stopAllActions();
        ScaleInOutEffect(levelButton);
        particleLayer->ResetParticle(true, Vec2(0.0f, 0.0f), kFinalBurstDelay, 1.0f, true);
        break;
    }
    }
}

// The design's offset is subtracted in x but added in y. With an offset of (20, 5) and I5_Width1
// at 10, the point is 171.35 - 20 - 30 = 121.35 across and 416.16 + 5 = 421.16 up.
Vec2 HairDesign::platePoint() const
{
    return {kPlateItemPoint.x - data_.plateOffset.x + kPlateI5Factor * static_cast<float>(I5_Width1),
            kPlateItemPoint.y + data_.plateOffset.y};
}

Vec2 HairDesign::plateEntryPoint() const
{
    return {kPlateEntryPoint.x - data_.plateOffset.x + kPlateI5Factor * static_cast<float>(I5_Width1),
            kPlateEntryPoint.y + data_.plateOffset.y};
}

// With no offset and I5_Width1 at 0 this is x 109.45 - 300 = -190.55, beyond the left edge at x 0.
Vec2 HairDesign::plateExitPoint() const { return plateEntryPoint() + Vec2(kPlateExitShift, 0.0f); }

void HairDesign::HandPlateEntry()
{
    // Cancels a slide still in progress; two MoveTo actions on the same node would pull it towards
    // different points.
    handPlate->stopAllActions();
    handPlate->runAction(engine::MoveTo::create(kPlateSlide, plateEntryPoint()));
}

void HairDesign::HandPlateExit()
{
    handPlate->stopAllActions();
    handPlate->runAction(engine::MoveTo::create(kPlateSlide, plateExitPoint()));
}

void HairDesign::Appreciation()
{
    // Runs before the draw, so a silent result still cuts the line that was playing. A draw of 7
    // plays index 7 / 2 = 3, \"Some turns.mp3\"; 8 plays nothing.
    stopSound(voiceId);
    const int draw = engine::Random::randomInt(1, kPraiseDraws);
    if (draw % 2 == 1) voiceId = playLine(kPraiseLines[static_cast<std::size_t>(draw / 2)]);
}

// Parks the tracing nodes off-screen instead of changing their visibility, so no dot or corridor
// can be met until HairComb() positions them again.
void HairDesign::Hide_Intersection()
{
    corridorGuide->setPosition(OffscreenPosition);
    combSprite->setPosition(OffscreenPosition);
    for (Sprite* arrow : arrowGuides)
        arrow->setPosition(OffscreenPosition);
    for (Sprite* dot : {startDot, midDot, endDot, fourthDot})
        if (dot) dot->setPosition(OffscreenPosition);
}

// Keeping the id in voiceId lets the next praise draw, the final step or the Level exit stop this
// line.
void HairDesign::Start_Vocal(float) { voiceId = playLine(kOpeningLine); }

void HairDesign::idleVocal(float)
{
    // A tick that falls in a busy moment is skipped, not postponed: the next chance comes a full
    // kIdleInterval later.
    if (busy()) return;
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    stopAndForget(idleVoiceId);
    const int draw = engine::Random::randomInt(1, static_cast<int>(kIdleLines.size()));
    idleVoiceId = playLine(kIdleLines[static_cast<std::size_t>(draw - 1)]);
}

// The background's actions are the scene's lock, so a purely decorative action run on it would
// also block touches for as long as it lasts.
bool HairDesign::busy() const { return background->getNumberOfRunningActions() > 0; }

void HairDesign::stopIdleTimer()
{
    stopAndForget(idleVoiceId);
    unschedule(&HairDesign::idleVocal);
}

void HairDesign::restartIdleTimer()
{
    // Unscheduling first makes the 15 seconds count from this touch instead of from the previous
    // schedule.
    stopIdleTimer();
    if (!finished_) schedule(&HairDesign::idleVocal, kIdleInterval);
}

// --- 4. Touches --------------------------------------------------------------------------------

void HairDesign::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    // Comes before the busy test, so even a touch that is otherwise ignored counts as activity and
    // silences the nudge.
    restartIdleTimer();
    if (busy()) return;
    if (contains(levelButton, touchPoint)) {
        pressLevelButton();
        return;
    }
    // Uses the same offset as trailEnd in strokeMove(), so the first segment begins under the
    // finger and not where the last stroke stopped.
    trailStart = touchPoint + kTrailOffset;
    if (contains(startDot, touchPoint)) strokeStarted = true;
    pickUpItem();
}

void HairDesign::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    stopIdleTimer();  // the wait starts again when the touch ends
    if (busy()) return;
    if (strokeStarted) strokeMove();
    if (heldItem != 0) dragItem();
}

void HairDesign::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (touches.empty()) return;
    storeTouchPoint(touches.front());
    restartIdleTimer();
    // A touch that ends during a busy moment skips ToolTouchEnd(), so the stroke flags, the held
    // item and the trail stay as they are.
    if (busy()) return;
    ToolTouchEnd();
}

void HairDesign::pressLevelButton()
{
    // The scene ignores every touch from now on; as the exit goes, everything stops, the
    // voice line first.
    leaveToLevelMap(levelButton, {.stopActions = false,
                                  .stopEffects = false,
                                  .buttonScale = kLevelBounceScale,
                                  .bounceSeconds = kLevelBounce,
                                  .delay = kLevelExitDelay,
                                  .sound = kLevelTapSound,
                                  .busyNode = background,
                                  .clearOnGo = true,
                                  .voiceId = &voiceId});
}

// The loop does not stop at the first hit: where items overlap, each match plays its sound and
// ring and the last one in the table is held.
void HairDesign::pickUpItem()
{
    for (const PlateItem& item : data_.plateItems) {
        if (!contains(itemSprite(item), touchPoint)) continue;
        // onlyAtStep 0 allows the item at any step. Otherwise nextStep has to equal it: an item
        // marked 7 cannot be picked up while nextStep is still 6.
        if (item.onlyAtStep != 0 && nextStep != item.onlyAtStep) continue;
        TapButtonSound();
        heldItem = item.value;
        hintLayer->RoundHint(item.ring, kRingDelay);
    }
}

// Returns a pointer into data_.plateItems, or null for an unknown value. Values have to be unique
// and nonzero, since the first match wins and heldItem 0 means that nothing is held.
const PlateItem* HairDesign::plateItem(int value) const
{
    for (const PlateItem& item : data_.plateItems)
        if (item.value == value) return &item;
    engine::logf(engine::LogLevel::Warning, "hair", "HairDesign: no plate item %d; ignored", value);
    return nullptr;
}

Sprite* HairDesign::itemSprite(const PlateItem& item) const
{
    if (item.sprite == PlateSprite::Pin) return platePin;
    return rubberBands[static_cast<std::size_t>(item.band)];
}

// --- 5. Stroke tracing -------------------------------------------------------------------------

bool HairDesign::isToken(int t) const { return t % 2 == 1 && t >= 1 && t <= data_.strokeTokenLimit; }

// Tokens are odd numbers up to strokeTokenLimit, and the even number below one means waiting. With
// a limit of 3 or more, armedStep 2 becomes 3 on the start dot, falls back to 2 when the finger
// leaves the corridor, and has to become 3 again before drawing resumes.
void HairDesign::strokeMove()
{
    // Arming: a waiting stroke (even token t - 1) arms as t when the finger is on the start dot.
    if (!isToken(armedStep) && isToken(armedStep + 1) && contains(startDot, touchPoint)) ++armedStep;

    // Drawing, while armed: inside the corridor the trail grows and meeting the mid dot records
    // the token; outside it the trail goes and the stroke waits for the start dot again.
    if (isToken(armedStep)) {
        const int t = armedStep;
        // Has to precede the corridor test, which uses the brush's box and not the raw touch
        // point. Draw_Line() then moves the brush along the stamps.
        brushSprite->setPosition(touchPoint);
        trailEnd = touchPoint + kTrailOffset;
        if (meets(brushSprite, corridorGuide)) {
            Draw_Line();
            if (meets(brushSprite, midDot)) midReachedStep = t;  // where the last stamp left it
        } else {
            // Moves keep arriving while the finger is outside, so the flag keeps the sound from
            // repeating with each one.
            if (!wrongSoundPlayed) {
                wrongSoundPlayed = true;
                playLine(kWrongSound);
            }
            clearTrail();
            armedStep = t - 1;
            // Forgets the mid dot, so a stroke that left the corridor cannot be completed by going
            // straight to the end dot.
            midReachedStep = 0;
        }
    }

    // Finishing: the end dot after the mid dot.
    if (isToken(midReachedStep) && meets(brushSprite, endDot)) {
        wrongSoundPlayed = true;
        // Further moves over the end dot come back through here; strokeDone makes the step count
        // rise once per stroke. The step itself changes later, when the touch ends.
        if (!strokeDone) ++nextStep;
        strokeDone = true;
    }
}

void HairDesign::Draw_Line()
{
    const BrushStamps stamps(trailStart, trailEnd, {.offset = designPoint(kStampOffset)});
    // Returning without updating trailStart lets short moves add up: the next call measures from
    // the same start until the segment is long enough to stamp.
    if (stamps.tooShort()) return;
    if (trailTexture) trailTexture->begin();
    stamps.forEach([this](const Vec2& at) {
        brushSprite->setPosition(at);
        if (!stamp_ || !trailTexture) return;
        stamp_->setPosition(brushSprite->getPosition());
        // A random whole-degree angle below 360 for each stamp keeps the repeated brush image from
        // showing a regular pattern.
        stamp_->setRotation(static_cast<float>(engine::Random::rand() % 360));
        trailTexture->drawNode(stamp_.get());
    });
    // Ending the drawing pops the target, which draws the queued stamps at once.
    if (trailTexture) trailTexture->end();
    // The next segment starts where this one ended, which keeps the trail continuous.
    trailStart = trailEnd;
}

void HairDesign::clearTrail()
{
    if (trailTexture) trailTexture->clear(0.0f, 0.0f, 0.0f, 0.0f);
}

void HairDesign::parkArrowGuides(std::size_t count)
{
    for (std::size_t i = 0; i < std::min(count, arrowGuides.size()); ++i)
        arrowGuides[i]->setPosition(OffscreenPosition);
}

// Runs at each touch end that is not busy, whether a stroke, an item or nothing was under way. An
// unfinished stroke merely loses its trail, while a finished one goes on to finishStroke().
void HairDesign::ToolTouchEnd()
{
    setSettingButtonsVisible(true);
    clearTrail();
    if (strokeStarted) {
        if (strokeDone) finishStroke();
        if (data_.resetTokenAtTouchEnd) {
            // For designs with this switch, touching the start dot next arms token 1 whatever the
            // step. That works because nextStep, not the token, selects the following row, and
            // finishStroke() has already queued the continuation.
            strokeDone = false;
            armedStep = 0;
        }
        strokeStarted = false;
    }
    if (heldItem != 0) returnItem();
    // returnItem() leaves heldItem set when the table has no such value, so it is cleared here as
    // well.
    heldItem = 0;
}

void HairDesign::finishStroke()
{
    // Drops the token to its waiting value. If the finger left the corridor after the end dot,
    // strokeMove() has already done so and the value is even: both 3 and 2 end as 2.
    if (armedStep % 2 == 1) --armedStep;
    // nextStep was raised when the end dot was met, so 2 here means that step 1 has just been
    // completed.
    if (nextStep == 2) {  // the visit's first stroke: the comb slides away
        combSprite->stopAllActions();
        combSprite->runAction(engine::MoveTo::create(kCombSlide, data_.combTarget));
    }
    // Fired while midDot still lies on the hair; Hide_Intersection() parks it when the
    // continuation runs.
    particleLayer->ResetParticle(false, midDot->getPosition(), 0.0f, 1.0f, true);
    midReachedStep = 0;
    parkArrowGuides(arrowGuides.size());
    background->runAction(engine::DelayTime::create(kStrokeWait));
    // Runs on this layer and captures it, so the callback cannot outlive the layer, and a
    // stopAllActions() on the layer cancels the move to the next step.
    runAction(Sequence::create(engine::DelayTime::create(kStrokeWait),
                               engine::CallFunc::create([this] { ContinueAfterStroke(); })));
}

void HairDesign::ContinueAfterStroke()
{
    strokeDone = false;
    // Has to come before HairComb(), which lays out the new step's guides and dots; in the reverse
    // order they would be parked at once.
    Hide_Intersection();
    HairComb(nextStep);
}

// --- 6. Items ----------------------------------------------------------------------------------

void HairDesign::dragItem()
{
    const PlateItem* item = plateItem(heldItem);
    if (!item) {
        heldItem = 0;
        return;
    }
    setSettingButtonsVisible(false);
    Sprite* sprite = itemSprite(*item);
    // With the finger at y 300 the item is drawn at y 400, so it stays visible above the finger.
    // Placement is judged from this raised position.
    sprite->setPosition(touchPoint.x, touchPoint.y + kItemHang);
    if (isPlaced(*item, sprite)) placeItem(*item);
}

// Two kinds of goal: the item's box has to overlap the box of a rubber target, or it has to
// contain a fixed point. Both use the sprite's box, not the finger, and are tested on each move,
// so an item snaps into place without being released.
bool HairDesign::isPlaced(const PlateItem& item, const Sprite* sprite) const
{
    if (item.placement == Placement::MeetsTarget)
        return meets(sprite, rubberTargets[static_cast<std::size_t>(item.target)]);
    return sprite->getBoundingBox().containsPoint(item.point);
}

void HairDesign::placeItem(const PlateItem& item)
{
    setSettingButtonsVisible(true);
    HandPlateExit();
    hintLayer->HideRoundHint();
    itemSprite(item)->setPosition(OffscreenPosition);
    // Parks the used target too, so a later band cannot be placed on it.
    if (item.placement == Placement::MeetsTarget)
        rubberTargets[static_cast<std::size_t>(item.target)]->setPosition(OffscreenPosition);
    // A negative shownPin means that this item reveals no pin.
    if (item.shownPin >= 0) placedPins[static_cast<std::size_t>(item.shownPin)]->setOpacity(255);
    // Until ContinueAfterItem() clears it, this keeps strokeMove() from raising nextStep a second
    // time.
    strokeDone = true;
    ++nextStep;
    if (armedStep % 2 == 1) --armedStep;
    // midDot is parked during an item step: only the burst's sound is noticed.
    particleLayer->ResetParticle(false, midDot->getPosition(), 0.0f, 1.0f, true);
    midReachedStep = 0;
    parkArrowGuides(3);
    // A zero delay still counts as a running action until the engine next updates its actions, so
    // the scene is busy until then and the next step is laid out outside this touch handler.
    background->runAction(engine::DelayTime::create(0.0f));
    const int next = item.next;
    runAction(Sequence::create(engine::DelayTime::create(0.0f),
                               engine::CallFunc::create([this, next] { ContinueAfterItem(next); })));
    // The touch is usually still down at this point. Clearing the held item stops further moves
    // from dragging it and keeps ToolTouchEnd() from sending it back to the plate.
    heldItem = 0;
    clearTrail();
}

// Takes its step from the item's table row, whereas strokes continue from nextStep. HairComb()
// does not set nextStep, so item.next has to agree with the count that placeItem() raised, or the
// next stroke will continue from a different row.
void HairDesign::ContinueAfterItem(int step)
{
    strokeDone = false;
    Hide_Intersection();
    HairComb(step);
}

void HairDesign::returnItem()
{
    const PlateItem* item = plateItem(heldItem);
    if (!item) return;
    hintLayer->HideRoundHint();
    // Locks touches for as long as the item glides back, so it cannot be grabbed in flight.
    background->runAction(engine::DelayTime::create(kItemReturn));
    itemSprite(*item)->runAction(engine::MoveTo::create(kItemReturn, platePoint()));
    heldItem = 0;
}

// --- 7. Operations no flow calls ------------------------------------------------------------------

void HairDesign::HoldTouchOff(float seconds)
{
    DisableTouch();
    // The switch-on is a scheduled callback of this layer; if the layer's schedules are cancelled
    // before the time is up, touches stay off until EnableTouch() is called elsewhere.
    scheduleOnce([this](float) { EnableTouch(); }, seconds, "HoldTouchOff");
}
