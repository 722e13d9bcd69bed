// The sun-burn care mechanism shared by the four care scenes.
//
// Sections:
//   1. Constants
//   2. Scene build and entrance
//   3. Touch began: buttons, scene extras, taking a tool
//   4. Touch moved: counting moves, phase ends
//   5. Touch ended: the released tool's return
//   6. Idles, slots and sounds

#include "game/honeymoon/BurnCareView.hpp"

#include "engine/action/ActionEase.hpp"
#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/particles/ParticleSystemQuad.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"

#include "game/honeymoon/SunScreen_Option.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/FormattedString.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"

#include <cstdint>
#include <iterator>
#include <vector>

// --- 1. Constants ------------------------------------------------------------------------------

namespace {

// Runs a three-step treatment on a skeleton by dragging one tool after another over it: shower,
// cream, then hand. carePhase counts from 0 to 3 and says which tool may be taken, while
// BurnToolMode says which one the finger holds. A touch goes through onTouchesBegan to a take
// method and its moves go to countMove, which shifts slot alphas until phaseEnded holds; an end
// method then flies the tool away and opens the next phase. voiceId and toolSoundId keep the
// latest spoken line and tool loop. The care table supplies places, thresholds and lines.
constexpr const char* kShowerFile = "HB_Shower.png";
constexpr const char* kHandFile = "HB_Hand_Rub.png";
constexpr const char* kShowerParticleFile = "ShowerParticle.plist";
constexpr engine::Vec2 kShowerParticleDesign{42, 151};  // in the shower, times the design ratios
constexpr int kShowerParticleZ = -1;

constexpr const char* kWaterSound = "Shower.mp3";
constexpr const char* kCreamApplySound = "gel apply.mp3";
constexpr const char* kCreamRubSound = "gel rub.mp3";

constexpr int kBackgroundZ = 0;
constexpr int kSkeletonZ = 0;
constexpr int kLevelButtonZ = 10;
constexpr int kOtherButtonZ = 3;

constexpr float kEntranceDelay = 1.0f;
constexpr float kEntranceSeconds = 1.0f;
constexpr float kHandOverSeconds = 1.0f;
constexpr engine::Vec2 kLevelBurstPoint{512, 384};
// On a tool's flights in and out (the entrance, the hand-overs): a flying tool takes no touch.
constexpr int kFlightTag = 1;

// The random moves of the fronts, indexed by arc4random() % 5, each followed by "Idle".
constexpr const char* FrontIdleAnimations[] = {"Down", "Idle_EB", "Left", "Right", "Up"};
constexpr const char* kIdle = "Idle";

// offsetX is added after scaling and is not scaled itself: with DesignScaleX at 2, a point.x of
// 100 and an offsetX of -30 give 170.
engine::Vec2 placeOf(const BurnCareTable::Place& place)
{
    if (!place.scaled) return {place.point.x + place.offsetX, place.point.y};
    return {place.point.x * DesignScaleX() + place.offsetX, place.point.y * DesignScaleY()};
}

// Only builds the eased move; it starts when the result, or a sequence around it, is given to fly.
engine::FiniteTimeAction* handOver(const engine::Vec2& to)
{
    return engine::EaseBackInOut::create(engine::MoveTo::create(kHandOverSeconds, to));
}

// The tag sits on the outermost action, so for a sequence it covers delays as well as the move.
// The shower therefore takes no touch for its whole entrance, 1 s of waiting plus 1 s of flight.
void fly(engine::Node* tool, engine::Action* flight)
{
    if (!flight) return;
    flight->setTag(kFlightTag);
    tool->runAction(flight);
}

unsigned int playEffect(const char* file, bool loop = false)
{
    return engine::SimpleAudioEngine::getInstance()->playEffect(file, loop);
}

}  // namespace

// --- 2. Scene build and entrance ---------------------------------------------------------------

bool BurnCareView::init()
{
    if (!HoneymoonLayer::init()) return false;
    announceScreen(care.screenName);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = createSprite(this, care.background, {win.width / 2.0f, win.height / 2.0f}, kBackgroundZ);
    addSettingButtons(kLevelButtonZ, kOtherButtonZ, care.nextButtonY);

    bodySkeleton = createSkeletonAnimation(this, care.skeletonJson, care.skeletonAtlas, care.skeletonScale,
                                           care.skeletonPosition, kSkeletonZ);
    bodySkeleton->setAnimation(0, kIdle, care.idleLoops);
    // An idle that does not loop leaves track 0 empty at its end, so Character_Animation is polled
    // every frame to queue the next move.
    if (!care.idleLoops) schedule(&BurnCareView::Character_Animation);
    for (const char* slot : care.hiddenSlots)
        if (slot) setSlotAlpha(slot, 0.0f);

    showerSprite = createSprite(this, kShowerFile, placeOf(care.showerStart), care.toolZ);
    showerSprite->setAnchorPoint(care.showerAnchor);
    showerParticles = engine::ParticleSystemQuad::create(kShowerParticleFile);
    // Without the particle system the scene still works, only without spray; makeEntrance tests
    // the pointer too. The system is stopped at once so that nothing sprays before the flight in
    // has ended.
    if (showerParticles) {
        showerParticles->setPosition(
            {kShowerParticleDesign.x * DesignScaleX(), kShowerParticleDesign.y * DesignScaleY()});
        showerSprite->addChild(showerParticles, kShowerParticleZ);
        showerParticles->stopSystem();
    }
    creamSprite = createSprite(this, toolImage(care.creamStartImage), placeOf(care.creamStart), care.toolZ);
    creamSprite->setAnchorPoint(care.creamAnchor);
    rubHand = createSprite(this, kHandFile, care.handStart, care.toolZ);

    // Called when the skeleton and all three tools exist, but before the entrance and the input
    // listeners start, so a scene's extras can rely on those nodes.
    buildExtras();
    makeEntrance();
    applyWideLayout();
    addInputListeners(TouchKind::OneByOne, 1.0f);
    return true;
}

// One sequence does it all: wait, speak the line if the table has one, fly in, then open the
// spray. Since it runs on showerSprite, beforeLeaving can call off whatever is left of it with a
// single stop.
void BurnCareView::makeEntrance()
{
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kEntranceDelay)};
    if (care.entranceLine)
        steps.push_back(engine::CallFunc::create([this] { voiceId = playEffect(care.entranceLine); }));
    steps.push_back(
        engine::EaseBackInOut::create(engine::MoveTo::create(kEntranceSeconds, care.entranceTarget)));
    steps.push_back(engine::CallFunc::create([this] {
        if (showerParticles) showerParticles->resetSystem();
        if (care.waterWithEntrance) startWater();
    }));
    fly(showerSprite, engine::Sequence::create(steps));
}

void BurnCareView::startWater()
{
    // Only for the shower still to be used, and never for a scene on its way out: a loop
    // started then would play on in the next scene.
    if (carePhase != 0 || isLeaving()) return;
    // toolSoundId has room for one id. The running loop must be stopped before the id is
    // overwritten, or nothing could stop it later.
    stopToolSound();
    toolSoundId = playEffect(kWaterSound, true);
}

// Cancels an entrance still under way, whose last step would restart the spray while the scene is
// being left.
void BurnCareView::beforeLeaving() { showerSprite->stopAllActions(); }

void BurnCareView::onExit()
{
    // Tool sounds loop, so one still playing would outlive the scene.
    stopToolSound();
    HoneymoonLayer::onExit();
}

// --- 3. Touch began ----------------------------------------------------------------------------

bool BurnCareView::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // Order decides overlaps: setting buttons, then the scene's extras, then tools. A button tap
    // is left unclaimed, so no move or end follows it. Other touches are claimed even if they take
    // nothing; their moves and end then find kNoTool.
    if (tapSettingButton(touchPoint)) return false;
    if (tapExtras(touchPoint)) return true;
    if (canTake(showerSprite, 0))
        takeShower();
    else if (canTake(creamSprite, 1))
        takeCream();
    else if (canTake(rubHand, 2))
        takeHand();
    return true;
}

bool BurnCareView::canTake(const engine::Node* tool, int phase) const
{
    // Only the tool of the open phase is in play, and not while it flies in or out: caught on
    // its way out it would stay on screen and end its phase again.
    if (phase != carePhase || !contains(tool, touchPoint)) return false;
    if (tool->getActionByTag(kFlightTag)) return false;
    // The return to rest after a release carries no flight tag. With toolsWaitForActions set, a
    // tool cannot be caught during that return either.
    return !care.toolsWaitForActions || tool->getNumberOfRunningActions() == 0;
}

// voiceId doubles as a mark that a line has been spoken. The entrance line sets it, so the shower
// line is heard only if nothing was spoken before.
void BurnCareView::takeShower()
{
    BurnToolMode = kShowerTool;
    showerSprite->setPosition(touchPoint);
    setSettingButtonsVisible(false);
    if (care.showerLine && voiceId == 0) voiceId = playEffect(care.showerLine);
}

void BurnCareView::takeCream()
{
    stopToolSound();
    toolSoundId = playEffect(kCreamApplySound, true);
    // The held picture lasts until onTouchesEnded swaps in the resting one. If the phase ends in
    // mid-drag, the cream flies off with this picture still on.
    creamSprite->setTexture(toolImage(care.creamHeldImage));
    BurnToolMode = kCreamTool;
    creamSprite->setPosition(touchPoint);
    setSettingButtonsVisible(false);
}

void BurnCareView::takeHand()
{
    // endCream zeroes voiceId, so the first touch of the hand speaks; later touches find it set
    // and only restart the rubbing loop. The table decides whether the line starts before or after
    // that loop.
    const bool firstTouch = voiceId == 0;
    if (firstTouch && !care.rubLineAfterRubSound) playLine(care.rubLine);
    stopToolSound();
    toolSoundId = playEffect(kCreamRubSound, true);
    if (firstTouch && care.rubLineAfterRubSound) playLine(care.rubLine);
    BurnToolMode = kHandTool;
    rubHand->setPosition(touchPoint);
    setSettingButtonsVisible(false);
}

// With both files given, the lowest random bit chooses: a draw of 7 plays odd, 8 plays even.
// Without an even file, odd is played each time; with neither, voiceId keeps its value.
void BurnCareView::playLine(const BurnCareTable::Line& line)
{
    const char* file = line.odd;
    if (line.even) file = (engine::Random::arc4random() & 1u) != 0 ? line.odd : line.even;
    if (file) voiceId = playEffect(file);
}

// --- 4. Touch moved ----------------------------------------------------------------------------

void BurnCareView::onTouchesMoved(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // Progress is made per move event, not by time or distance: a finger held still on the body
    // treats nothing.
    switch (BurnToolMode) {
    case kShowerTool:
        showerSprite->setPosition(touchPoint);
        countMove(0);
        break;
    case kCreamTool:
        creamSprite->setPosition(touchPoint);
        countMove(1);
        break;
    case kHandTool:
        rubHand->setPosition(touchPoint);
        countMove(2);
        break;
    default:
        break;
    }
}

namespace {

bool guardHolds(BurnCareTable::Guard guard, float alpha)
{
    switch (guard) {
    case BurnCareTable::Guard::BelowOne:
        return alpha < 1.0f;
    case BurnCareTable::Guard::AboveZero:
        return alpha > 0.0f;
    case BurnCareTable::Guard::None:
        break;
    }
    return true;
}

// Compares in double, so a float alpha is not rounded to fit the threshold. A float 0.1 widens to
// about 0.1000000015, which is Above a double 0.1 and not AtMost it.
bool compare(BurnCareTable::Compare how, double value, double threshold)
{
    switch (how) {
    case BurnCareTable::Compare::Below:
        return value < threshold;
    case BurnCareTable::Compare::Above:
        return value > threshold;
    case BurnCareTable::Compare::AtMost:
        return value <= threshold;
    }
    return false;
}

}  // namespace

// phase is the index of the held tool's row in care.phases. Each move applies every step of that
// row once, then checks whether the phase is over.
void BurnCareView::countMove(int phase)
{
    if (phase != carePhase) return;  // each phase ends once
    const BurnCareTable::Phase& p = care.phases[static_cast<std::size_t>(phase)];
    // The guard reads the alpha of endSlot alone but switches all the steps on or off together.
    // The hit area is the skeleton's bounding box, so a touch beside the drawn body but inside
    // that rectangle counts too.
    if (bodySkeleton->getBoundingBox().containsPoint(touchPoint) &&
        guardHolds(p.guard, slotAlpha(p.endSlot))) {
        for (const BurnCareTable::SlotStep& step : p.steps) {
            // The sum in double precision, kept as a float.
            if (step.slot)
                setSlotAlpha(step.slot,
                             static_cast<float>(static_cast<double>(slotAlpha(step.slot)) + step.amount));
        }
    }
    // Tested on every move, also when the finger is off the body or the guard blocked the steps. A
    // phase whose condition already holds therefore ends at the first move with its tool.
    if (!phaseEnded(p)) return;
    switch (phase) {
    case 0:
        endShower();
        break;
    case 1:
        endCream();
        break;
    default:
        endRubbing();
        break;
    }
}

// Two ways to end: endSlot passes its threshold while the guard still holds, or orBelowSlot, if
// named, drops below orBelow whatever the guard says. For example, BelowOne with Above 0.9 ends
// the phase at an alpha of 0.91, but not at 1.0.
bool BurnCareView::phaseEnded(const BurnCareTable::Phase& phase) const
{
    const float alpha = slotAlpha(phase.endSlot);
    if (guardHolds(phase.guard, alpha) && compare(phase.compare, static_cast<double>(alpha), phase.threshold))
        return true;
    return phase.orBelowSlot && static_cast<double>(slotAlpha(phase.orBelowSlot)) < phase.orBelow;
}

// The shower leaves and the cream arrives at the same time, 1 s each. The cream's line is the last
// step of its sequence, so it is spoken on arrival, after voiceId may have been cleared below.
void BurnCareView::endShower()
{
    const BurnCareTable::Phase& phase = care.phases[0];
    stopToolSound();
    if (phase.burst) addParticle(this, phase.burstPoint);
    fly(showerSprite, handOver(care.showerAway));
    fly(creamSprite, engine::Sequence::create(handOver(care.creamIn), engine::CallFunc::create([this] {
                                                  playLine(care.creamInLine);
                                              })));
    if (care.clearVoiceAtShowerEnd) voiceId = 0;
    // With no tool held, the rest of this drag moves nothing, and its end skips the release that
    // would pull the shower back to its resting point against the flight out.
    BurnToolMode = kNoTool;
    carePhase = 1;
}

void BurnCareView::endCream()
{
    const BurnCareTable::Phase& phase = care.phases[1];
    stopToolSound();
    // The steps stop wherever the threshold happened to be crossed; these values then bring the
    // slots to an exact final alpha. Entries without a slot name are skipped.
    for (const BurnCareTable::SlotValue& value : phase.setAtEnd)
        if (value.slot) setSlotAlpha(value.slot, value.alpha);
    if (phase.burst) addParticle(this, phase.burstPoint);
    BurnToolMode = kNoTool;
    fly(creamSprite, handOver(care.creamAway));
    fly(rubHand, handOver(care.handIn));
    voiceId = 0;  // so the hand's first touch plays its line
    carePhase = 2;
}

void BurnCareView::endRubbing()
{
    const BurnCareTable::Phase& phase = care.phases[2];
    stopToolSound();
    for (const BurnCareTable::SlotValue& value : phase.setAtEnd)
        if (value.slot) setSlotAlpha(value.slot, value.alpha);
    if (phase.burst) addParticle(this, phase.burstPoint);
    BurnToolMode = kNoTool;
    // The table sets when the completion burst shows: after the hand's 1 s flight out, or at once
    // while it is still flying.
    if (care.completionAfterHandLeaves) {
        fly(rubHand, engine::Sequence::create(handOver(care.handAway), engine::CallFunc::create([this] {
                                                  addLevelCompletedParticle(this, kLevelBurstPoint);
                                              })));
    } else {
        fly(rubHand, handOver(care.handAway));
        addLevelCompletedParticle(this, kLevelBurstPoint);
    }
    // No tool belongs to phase 3, so canTake refuses all three from here on while the scene waits
    // to finish.
    carePhase = 3;
    finishCare();
}

// Both ways wait finishDelay seconds or hand that delay on. A table without a nextScene ends in
// onCareFinished, which the layer calls on itself.
void BurnCareView::finishCare()
{
    if (care.nextScene) {
        leaveToScene(care.nextScene, care.finishDelay);
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(care.finishDelay),
                                       engine::CallFunc::create([this] { onCareFinished(); })));
}

// --- 5. Touch ended ----------------------------------------------------------------------------

void BurnCareView::onTouchesEnded(engine::Touch* touch, engine::Event*)
{
    storeTouchPoint(touch);
    // The buttons were hidden when a tool was taken and return at the end of any touch. If a phase
    // ends in mid-drag, they stay hidden until the finger lifts.
    setSettingButtonsVisible(true);
    // Moves a tool to its resting point without kFlightTag, unlike fly, so canTake lets it be
    // caught on the way unless the table makes tools wait. stopActions clears earlier moves first,
    // so that they do not compete with this one.
    const auto release = [](engine::Node* tool, const BurnCareTable::Rest& rest) {
        if (rest.stopActions) tool->stopAllActions();
        tool->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(rest.seconds, rest.point)));
    };
    switch (BurnToolMode) {
    case kShowerTool:
        release(showerSprite, care.rests[0]);  // the water keeps sounding
        break;
    case kCreamTool:
        release(creamSprite, care.rests[1]);
        creamSprite->setTexture(toolImage(care.creamRestImage));
        stopToolSound();
        break;
    case kHandTool:
        release(rubHand, care.rests[2]);
        stopToolSound();
        break;
    default:
        break;
    }
    BurnToolMode = kNoTool;
}

// --- 6. Idles, slots and sounds ----------------------------------------------------------------

void BurnCareView::Character_Animation(float)
{
    // Something is still playing on track 0, so nothing is queued. Without this test each frame
    // would add another animation.
    if (bodySkeleton->getCurrent(0)) return;
    if (care.heldIdle && BurnToolMode != kNoTool) {
        QueueAnimations(bodySkeleton, 0, {care.heldIdle});
        return;
    }
    // A draw of 7 gives 7 % 5 = 2, so "Left" is queued and then "Idle"; the next choice is made
    // when both have run out.
    const std::uint32_t r = engine::Random::arc4random() % std::size(FrontIdleAnimations);
    QueueAnimations(bodySkeleton, 0, {FrontIdleAnimations[r], kIdle});
}

// A null or unknown slot name reads as alpha 0, fully transparent. In a phase table such a name
// fails an AboveZero guard, and counts at once as below any positive orBelow limit.
float BurnCareView::slotAlpha(const char* slot) const
{
    const engine::Slot* found = slot ? bodySkeleton->findSlot(slot) : nullptr;
    return found ? found->getColor().a : 0.0f;
}

// An unknown name is ignored, but slot itself is passed on unchecked, so callers test table
// entries for null first.
void BurnCareView::setSlotAlpha(const char* slot, float alpha)
{
    if (engine::Slot* found = bodySkeleton->findSlot(slot)) found->getColor().a = alpha;
}

// 0 means that no tool loop has been started yet. The id is kept after the stop, so a repeated
// call just names the same sound again.
void BurnCareView::stopToolSound()
{
    if (toolSoundId != 0) engine::SimpleAudioEngine::getInstance()->stopEffect(toolSoundId);
}

// With withSunScreen set, file is a pattern filled with the bottle number: a name ending in
// "_%d.png" ends in "_2.png" for bottle 2. Otherwise file is returned as it stands.
std::string BurnCareView::toolImage(const BurnCareTable::Image& image)
{
    if (!image.withSunScreen) return image.file;
    int bottle = SelectedSunScreen;
    if (bottle != 1 && bottle != 2) {
        // Reached without the chooser (SelectedSunScreen is 0 until a bottle is tapped).
        engine::log("sun-burn care: no sunscreen chosen yet (SelectedSunScreen %d); showing bottle 1",
                    bottle);
        bottle = 1;
    }
    return getFormatedString(image.file, bottle);
}
