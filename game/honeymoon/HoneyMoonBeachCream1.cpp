/*
 * Shows a beach page on which the player picks one of two scenes while a skeleton plays random
 * idle moves. init builds the nodes, starts the opening line, the idle queueing and the two
 * pulses, and turns touch input on last. From then on the idle queueing runs by itself through the
 * scheduler, while a touch is offered first to the setting buttons and then to the two choices. A
 * hit on a choice ends in choose, which replaces the running sounds and leaves for the scene it
 * was given.
 */
#include "game/honeymoon/HoneyMoonBeachCream1.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/honeymoon/HoneymoonBurnView.hpp"
#include "game/honeymoon/Swimming.hpp"
#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Effects.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

namespace {

constexpr const char* kScreenName = "TalvorinPart2 : HoneyMoonBeachCream1";

// The beach, in build order after the background and the buttons: image, point, z.
struct SpriteRow {
    const char* file;
    engine::Vec2 point;
    int z;
};
constexpr SpriteRow kDecorations[] = {
    {"BeachCream_1_9.png", {620, 662}, 0},
    {"BeachCream_1_8.png", {451, 425}, 0},
    {"BeachCream_1_3.png", {715, 350}, 0},
    {"BeachCream_1_4.png", {188, 333}, 0},
};
constexpr const char* kBackground = "picnicbg2.png";
constexpr const char* kSkeletonJson = "01.json";
constexpr const char* kSkeletonAtlas = "01.atlas";
constexpr engine::Vec2 kSkeletonPoint{513, 8};
constexpr float kSkeletonScale = 1.2f;
constexpr int kSkeletonZ = 2;
// The two choices and the picture between them: image, design point (times the design ratios),
// x offset.
struct ChoiceRow {
    const char* file;
    engine::Vec2 design;
    float offsetX;
};
// The offset is not scaled: at ratio 1.5 the two centres fall at x 578 and 958, still 380 apart as
// at ratio 1.
constexpr ChoiceRow kSwimming{"BeachCream_1_5.png", {512, 199}, -190};
// This is a SpriteRow, so its last value is the z order, equal to kChoiceZ, and not an x offset;
// its point is used without the design ratios.
constexpr SpriteRow kMiddlePicture{"BeachCream_1_6.png", {512, 175}, 4};
constexpr ChoiceRow kSunscreen{"BeachCream_1_7.png", {512, 199}, 190};
constexpr int kChoiceZ = 4;
// The two button layers lie on either side of the choices at z 4: 10 is above them, 3 is below
// them but still above the skeleton at 2.
constexpr int kLevelButtonZ = 10;
constexpr int kOtherButtonZ = 3;

constexpr const char* kIdleNames[] = {"Idle", "Idle_EB", "Smile", "Talk"};
constexpr int kIdleTrack = 1;
constexpr const char* kOpeningLine = "Choose  your preference_.mp3";
constexpr float kOpeningDelay = 1.0f;

constexpr float kPulseWait = 3.0f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseScale = 0.8f;

constexpr const char* kExitSound = "Other button.mp3";
constexpr const char* kSwimmingLine = "Swimming.mp3";
constexpr const char* kSunscreenLine = "Apply Sunscreenn.mp3";
constexpr float kSwimmingDelay = 0.5f;
constexpr float kSunscreenDelay = 1.0f;

engine::Sprite* addChoice(engine::Node* parent, const ChoiceRow& row)
{
    return createSprite(parent, row.file,
                        {row.design.x * DesignScaleX() + row.offsetX, row.design.y * DesignScaleY()},
                        kChoiceZ);
}

// One cycle lasts 3.0 + 0.3 + 0.3 = 3.6 s. With waitFirst the button shrinks from 3.0 to 3.3 s and
// is back at full size at 3.6 s; without it the same dip takes the first 0.6 s. Two buttons
// started together therefore never dip at the same time, and changing one wait alone would make
// them drift.
engine::ActionInterval* pulse(bool waitFirst)
{
    engine::FiniteTimeAction* wait = engine::DelayTime::create(kPulseWait);
    engine::FiniteTimeAction* down = engine::ScaleTo::create(kPulseSeconds, kPulseScale);
    engine::FiniteTimeAction* up = engine::ScaleTo::create(kPulseSeconds, 1.0f);
    return engine::RepeatForever::create(waitFirst ? engine::Sequence::create(wait, down, up)
                                                   : engine::Sequence::create(down, up, wait));
}

}  // namespace

engine::Scene* HoneyMoonBeachCream1::createScene() { return sceneWithLayer<HoneyMoonBeachCream1>(); }

bool HoneyMoonBeachCream1::init()
{
    if (!HoneymoonLayer::init()) return false;
    announceScreen(kScreenName);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = createSprite(this, kBackground, {win.width / 2.0f, win.height / 2.0f}, 0);
    addSettingButtons(kLevelButtonZ, kOtherButtonZ);
    for (const SpriteRow& row : kDecorations)
        createSprite(this, row.file, row.point, row.z);
    characterSkeleton = createSkeletonAnimation(this, kSkeletonJson, kSkeletonAtlas, kSkeletonScale,
                                                kSkeletonPoint, kSkeletonZ);
    swimmingButton = addChoice(this, kSwimming);
    middlePicture = createSprite(this, kMiddlePicture.file, kMiddlePicture.point, kMiddlePicture.z);
    sunscreenButton = addChoice(this, kSunscreen);

    // Plays once without looping; what follows on this track is queued by RandomAnimation.
    characterSkeleton->setAnimation(kIdleTrack, "Idle", false);
    // On the skeleton, so a choice (which never stops the skeleton) leaves the line in place.
    characterSkeleton->runAction(
        engine::Sequence::create(engine::DelayTime::create(kOpeningDelay), engine::CallFunc::create([] {
                                     engine::SimpleAudioEngine::getInstance()->playEffect(kOpeningLine);
                                 })));

    // Filled before scheduling because RandomAnimation takes a remainder by the list's size, so
    // the list must never be empty while it runs.
    idleAnimations.assign(std::begin(kIdleNames), std::end(kIdleNames));
    schedule(&HoneyMoonBeachCream1::RandomAnimation);

    swimmingButton->runAction(pulse(true));
    sunscreenButton->runAction(pulse(false));

    applyWideLayout();
    // Comes after the nodes are built, so the buttons and the skeleton exist before a touch can
    // arrive.
    addInputListeners(TouchKind::OneByOne, 1.0f);
    return true;
}

void HoneyMoonBeachCream1::RandomAnimation(float)
{
    // The scheduler calls this again and again; without this check each call would add three more
    // animations to the track. It must look at the same track that the queue below fills.
    if (!WantsIdleAnimations(characterSkeleton, kIdleTrack)) return;
    // The remainder keeps the index between 0 and 3: a draw of 10 gives 2, so Smile is queued,
    // followed by Idle and Idle_EB.
    const std::string& pick = idleAnimations[engine::Random::arc4random() % idleAnimations.size()];
    QueueAnimations(characterSkeleton, kIdleTrack, {pick, "Idle", "Idle_EB"});
}

bool HoneyMoonBeachCream1::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    // Stored first because all the hit tests below read touchPoint.
    storeTouchPoint(touch);
    if (tapSettingButton(touchPoint)) return true;
    // The tests exclude each other, so one touch starts at most one choice. A touch that hits
    // nothing also returns true.
    if (contains(swimmingButton, touchPoint))
        choose(swimmingButton, kSwimmingLine, kSwimmingDelay, &Swimming::createScene, true);
    else if (contains(sunscreenButton, touchPoint))
        choose(sunscreenButton, kSunscreenLine, kSunscreenDelay, &HoneymoonBurnView::createScene, false);
    return true;
}

void HoneyMoonBeachCream1::choose(engine::Sprite* button, const char* line, float delay,
                                  engine::Scene* (*openScene)(), bool raiseLevel)
{
    auto* audio = engine::SimpleAudioEngine::getInstance();
    // Silences what is playing before the two new sounds start; in the other order it would cut
    // them off as well.
    audio->stopAllEffects();
    playSound(kExitSound);
    playSound(line);
    TapEffect(button);
    // The delay comes from the caller, 0.5 s for swimming and 1.0 s for the sunscreen, and only
    // swimming passes true for raiseLevel.
    leaveToScene(openScene, delay, raiseLevel);
}
