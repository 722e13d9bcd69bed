// The kiss on the beach.
//
// Sections:
//   1. Tables: files, emitter colours, the dialogue, timings
//   2. Scene build and exit
//   3. The fireworks and their shuffle
//   4. Touches: Level, the heart, the end

#include "game/honeymoon/KissOnBeach.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/Repeat.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/bridge/GoogleAnalytics.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

#include <utility>
#include <vector>

using engine::Sequence;
using engine::Vec2;

// --- 1. Tables ---------------------------------------------------------------------------------

namespace {

constexpr const char* kScreenName = "Talvorin : KissOnBeach";
constexpr const char* kBackgroundFile = "KissOnBeachBg.png";
constexpr const char* kProposeLoop = "propose view.mp3";
constexpr const char* kFireworksFile = "FireWorks.plist";
constexpr const char* kFarJson = "KissingViewPos1.json";
constexpr const char* kFarAtlas = "KissingViewPos1.atlas";
constexpr const char* kCloseJson = "KissingViewPos2.json";
constexpr const char* kCloseAtlas = "KissingViewPos2.atlas";
constexpr const char* kHeartFile = "KissHeart.png";
constexpr const char* kFireworkSound = "Firework single.mp3";
constexpr const char* kKissVoice = "this was unforgettable moment of life.mp3";
constexpr const char* kCompletionFile = "PhaseCompleted.plist";
constexpr const char* kCompletionSound = "PhaseCompleteParticle.mp3";

constexpr Vec2 kFarPosition{512, -20};
constexpr Vec2 kClosePosition{512, -777};
constexpr float kCloseScale = 2;
constexpr Vec2 kHeartPosition{512, 300};
constexpr float kLevelX = 50;  // less 3 x I5_Width1
constexpr float kLevelY = 705;

// Start and end colour of each emitter.
struct EmitterColours {
    engine::Color4F start;
    engine::Color4F end;
};
constexpr std::array<EmitterColours, KissOnBeach::kEmitterCount> kEmitterColours = {{
    {{1, 0, 0, 1}, {1, 1, 1, 0}},
    {{0.9f, 1, 0.5f, 1}, {1, 1, 1, 1}},
    {{0.5f, 1, 0.4f, 1}, {0.8f, 1, 0.9f, 1}},
    {{1, 0.25f, 0, 1}, {1, 1, 0.8f, 1}},
    {{0.7f, 0.5f, 1, 1}, {1, 0.8f, 1, 1}},
}};

// The spots: x = base + arc4random() % 251, y = 650 + arc4random() % 119.
constexpr std::array<int, KissOnBeach::kEmitterCount> kSpotBaseX = {-100, 150, 400, 650, 900};
// A draw of 0..250 on the base 150 gives x from 150 to 400, so neighbouring columns meet at their
// border value and the five together span -100 to 1150.
constexpr std::uint32_t kSpotSpreadX = 251;
constexpr int kSpotBaseY = 650;
constexpr std::uint32_t kSpotSpreadY = 119;
constexpr std::uint32_t kMaxShufflePasses = 10;
constexpr std::mt19937::result_type kShuffleSeed = 5489;

// The dialogue, run by the layer: the wait before each step, the animation set on the close
// couple (looping) and the voice.
struct DialogueStep {
    // The waits add up, because the steps form one sequence: the voices start at 0.5, 4, 6.5, 8,
    // 12, 19, 20.5, 21.75 and 23.25 s, and the last step puts the couple back to "Idle" at 24.75
    // s. The first lip-sync, at 12 s, thus comes after the close couple has moved into view at
    // 10.5 s.
    float delayBefore;
    const char* animation;  // nullptr: none
    const char* voice;      // nullptr: none
};
// clang-format off
constexpr DialogueStep kKissDialogue[] = {
    {0.5f,  nullptr,        "look at the sunset...it's awesome.mp3"},
    {3.5f,  nullptr,        "yes, i love watching sunset.mp3"},
    {2.5f,  nullptr,        "me too.mp3"},
    {1.5f,  nullptr,        "really.mp3"},
    {4.0f,  "Boy_Lipsing",  "I want to tell you  something. You are the one I wanted to find, to tell that I need you all my life.mp3"},
    {7.0f,  "Girl_Lipsing", "me too.mp3"},
    {1.5f,  nullptr,        "i love you.mp3"},
    {1.25f, "Boy_Lipsing",  "really.mp3"},
    {1.5f,  nullptr,        "i love you too.mp3"},
    {1.5f,  "Idle",         nullptr},
};
// clang-format on

constexpr float kFireworksInterval = 2.0f;
constexpr float kEmitterShortRest = 2.0f;
constexpr float kEmitterLongRest = 4.0f;
// Just after the dialogue ends at 24.75 s. If the dialogue grows longer than this, the heart shows
// but refuses taps until the last step has run.
constexpr float kHeartGrows = 25.0f;
constexpr float kHeartPulseHalf = 0.5f;
// At 1 s a pulse this count outlasts a visit by far. A counted Repeat has a finite duration and so
// can follow the delay inside a Sequence.
constexpr unsigned kHeartPulses = 4294967295u;
// Cover and view change must stay in step: the cover starts to darken at 10 s, is black at 10.5 s,
// when kViewChange swaps the couples, and is clear again at 11 s.
constexpr float kCoverDelay = 10.0f;
constexpr float kCoverFade = 0.5f;
constexpr float kViewChange = 10.5f;
constexpr float kKeyBackDelay = 2.0f;
constexpr float kKissVoiceDelay = 1.0f;
constexpr float kKissEndDelay = 2.0f;
constexpr float kLevelPulseHalf = 0.5f;

void playEffect(const char* file) { engine::SimpleAudioEngine::getInstance()->playEffect(file); }

// Scales to 1.1 and back to 1.0 in `half` seconds each. The start scale is whatever the node has,
// so the heart's first pulse is also its growth from 0.
engine::Sequence* pulseOnce(float half)
{
    return Sequence::create(engine::ScaleTo::create(half, 1.1f), engine::ScaleTo::create(half, 1.0f));
}

}  // namespace

// --- 2. Scene build and exit -------------------------------------------------------------------

engine::Scene* KissOnBeach::createScene() { return sceneWithLayer<KissOnBeach>(); }

bool KissOnBeach::init()
{
    if (!ActivityLayer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2, win.height / 2};

    background = engine::Sprite::create(kBackgroundFile);
    background->setPosition(centre);
    background->setScale(DesignScaleX(), DesignScaleY());
    addChild(background);
    proposeLoopId = engine::SimpleAudioEngine::getInstance()->playEffect(kProposeLoop, true);

    // The emitters are hidden rather than stopped, so FireWorks() can run its normal cycle before
    // the kiss and tapHeart() needs just to make them visible.
    for (std::size_t i = 0; i < kEmitterCount; ++i) {
        engine::ParticleSystem* emitter = AddParticle(this, kFireworksFile, {}, true, false, 0);
        emitter->setVisible(false);
        emitter->setStartColor(kEmitterColours[i].start);
        emitter->setEndColor(kEmitterColours[i].end);
        FireworkEmitters[i] = emitter;
    }
    schedule(&KissOnBeach::FireWorks, kFireworksInterval);

    KissingPos1 = createSkeletonAnimation(this, kFarJson, kFarAtlas, 1.0f, kFarPosition, 0);
    // The close couple waits off-screen but is animated by the dialogue from the start; its move
    // into view is a plain Place under the black cover.
    KissingPos2 = createSkeletonAnimation(this, kCloseJson, kCloseAtlas, kCloseScale, OffscreenPosition, 0);
    cover = engine::Sprite::create(kBackgroundFile);
    cover->setPosition(centre);
    cover->setColor({0, 0, 0});
    cover->setOpacity(0);
    addChild(cover);
    heart = addUnscaledSprite(this, kHeartFile, kHeartPosition);
    heart->setScale(0);
    // Runs on the heart itself. On the layer it would keep the running-action count above zero and
    // onTouchesBegan() would refuse the heart for good.
    heart->runAction(Sequence::create(engine::DelayTime::create(kHeartGrows),
                                      engine::Repeat::create(pulseOnce(kHeartPulseHalf), kHeartPulses)));

    KissingPos1->setAnimation(0, "Idle", false);
    KissingPos2->setAnimation(0, "Idle", true);
    runDialogue();
    Char_Animation();
    cover->runAction(Sequence::create(engine::DelayTime::create(kCoverDelay),
                                      engine::FadeIn::create(kCoverFade),
                                      engine::FadeOut::create(kCoverFade)));
    KissingPos1->runAction(
        Sequence::create(engine::DelayTime::create(kViewChange), engine::Place::create(OffscreenPosition)));
    KissingPos2->runAction(
        Sequence::create(engine::DelayTime::create(kViewChange), engine::Place::create(kClosePosition)));

    addSettingButtons({.level = {kLevelX - 3.0f * static_cast<float>(I5_Width1), kLevelY},
                       .hasNext = false,
                       .designScaled = false});

    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    applyWideLayout();
    return true;
}

// Flattens the table into delay, call, delay, call and runs it as a single action on the layer, so
// the layer stays busy from init() until the final "Idle" step.
void KissOnBeach::runDialogue()
{
    std::vector<engine::FiniteTimeAction*> steps;
    for (const DialogueStep& step : kKissDialogue) {
        steps.push_back(engine::DelayTime::create(step.delayBefore));
        // The row is captured by value, so the callback does not depend on the loop variable,
        // which is gone when it runs.
        steps.push_back(engine::CallFunc::create([this, step] {
            if (step.animation) KissingPos2->setAnimation(0, step.animation, true);
            if (step.voice) playEffect(step.voice);
        }));
    }
    runAction(Sequence::create(steps));
}

void KissOnBeach::Char_Animation()
{
    QueueAnimations(KissingPos1, 0,
                    {"Idle", "Idle", "Idle", "Idle", "Idle", "Random"});  // five idles, then one random
}

void KissOnBeach::onExit()
{
    // The loop must not play on in the next scene, however this one is left.
    engine::SimpleAudioEngine::getInstance()->stopEffect(proposeLoopId);
    ActivityLayer::onExit();
}

// --- 3. The fireworks and their shuffle ---------------------------------------------------------

std::mt19937& KissOnBeach::ShuffleEngine()
{
    // Being a function-local static, it outlives the scene: a second visit goes on in the sequence
    // where the first one stopped.
    static std::mt19937 engine(kShuffleSeed);
    return engine;
}

// The loop ends one short of the last spot, which has nothing left to swap with. For five spots
// and a first draw of 7, r = 7 % 5 = 2 and spots 0 and 2 change places; at p = 3 the modulus is 2.
// With r = 0 a spot stays where it is.
void KissOnBeach::ShuffleSpots(Spots& spots, std::mt19937& engine)
{
    for (std::size_t p = 0; p + 1 < spots.size(); ++p) {
        const std::size_t r =
            static_cast<std::size_t>(engine() % static_cast<std::uint32_t>(spots.size() - p));
        std::swap(spots[p], spots[p + r]);
    }
}

// Restarts the emitters that have rested, then draws new spots, shuffles them and moves all five
// emitters, the resting ones included.
void KissOnBeach::FireWorks(float)
{
    for (engine::ParticleSystem* emitter : FireworkEmitters) {
        // The DelayTime set below does nothing but mark the rest: while it runs, the emitter is
        // skipped.
        if (emitter->getNumberOfRunningActions() != 0) continue;
        emitter->resetSystem();
        // Before the kiss the emitters are invisible, and a sound would give them away.
        if (KissDone) playEffect(kFireworkSound);
        // An odd draw rests the emitter 4 s, an even one 2 s, so the five soon stop firing in
        // unison.
        const bool longRest = (engine::Random::arc4random() & 1u) == 1u;
        emitter->runAction(engine::DelayTime::create(longRest ? kEmitterLongRest : kEmitterShortRest));
    }
    for (std::size_t j = 0; j < kEmitterCount; ++j) {
        const int x = kSpotBaseX[j] + static_cast<int>(engine::Random::arc4random() % kSpotSpreadX);
        const int y = kSpotBaseY + static_cast<int>(engine::Random::arc4random() % kSpotSpreadY);
        FireworkSpots[j] = {static_cast<float>(x), static_cast<float>(y)};
    }
    // The limit is drawn anew at each test, not once for the loop. Draws of 4, 6 and 1 give two
    // passes: 0 < 4, 1 < 6, then 2 < 1 fails. A first draw of 0 leaves the spots in column order.
    for (std::uint32_t pass = 0; pass < engine::Random::arc4random() % kMaxShufflePasses; ++pass)
        ShuffleSpots(FireworkSpots, ShuffleEngine());
    for (std::size_t j = 0; j < kEmitterCount; ++j)
        FireworkEmitters[j]->setPosition(FireworkSpots[j]);
}

// --- 4. Touches --------------------------------------------------------------------------------

bool KissOnBeach::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    // Tested before the busy check below, so Level can be used during the dialogue too.
    if (contains(levelButton, point)) {
        leaveToLevelMap(levelButton, {.stopActions = false,
                                      .stopEffects = true,
                                      .buttonScale = 0.9f,
                                      .dispatchOff = true,
                                      .sound = "Tap Button.mp3"});
        return true;
    }
    if (contains(backButton, point)) return true;  // parked: never hit
    if (getNumberOfRunningActions() != 0) return true;
    // While growing from 0 to 1.1 the heart passes 1.0 after about 0.45 s and can be taken from
    // then on. tapHeart() sets the scale back to 0, so this test also refuses a second kiss.
    if (contains(heart, point) && heart->getScale() >= 1.0f) tapHeart();
    return true;
}

void KissOnBeach::tapHeart()
{
    // The pulse has to stop before the scale is cleared, or its next step would make the heart
    // visible again.
    heart->stopAllActions();
    heart->setScale(0);
    // Queued behind the looping "Idle" rather than set, so the running cycle is not cut off.
    KissingPos2->addAnimation(0, "kissview", true, 0);
    // Voice after 1 s, showEnd() 2 s later. It runs on the couple, which leaves the layer's own
    // action count untouched.
    KissingPos2->runAction(Sequence::create(
        engine::DelayTime::create(kKissVoiceDelay), engine::CallFunc::create([] { playEffect(kKissVoice); }),
        engine::DelayTime::create(kKissEndDelay), engine::CallFunc::create([this] { showEnd(); })));
    // From the next FireWorks() call on, every emitter that restarts is also heard.
    KissDone = true;
    for (engine::ParticleSystem* emitter : FireworkEmitters)
        emitter->setVisible(true);
}

void KissOnBeach::showEnd()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    AddParticle(this, kCompletionFile, {win.width / 2, win.height / 2}, false, true, 0);
    playEffect(kCompletionSound);
    // Has no end of its own: a 1-s pulse that invites the tap on Level, the one exit left.
    levelButton->runAction(engine::RepeatForever::create(pulseOnce(kLevelPulseHalf)));
}
