/*
 * Runs a scene in which one tap on a skeleton plays its ceremony, driven by a Setup that holds the
 * files, idles and options. init() builds the scene, and RandomAnimation() keeps the skeleton
 * supplied with the two current idles. The tap swaps in a chain of actions on the skeleton: the
 * ceremony animation, a wait for its length, the completion and, if the setup names one, the next
 * scene. The skeleton's opacity records that the tap has been used.
 */
#include "game/ceremony/OneTapCeremony.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/InstantActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/Transition.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/Globals.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/OpacityFlag.hpp"
#include "game/toolkit/ParticleHelpers.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"
#include "game/toolkit/SoundHelpers.hpp"

using engine::Sequence;
using engine::Vec2;

namespace {

constexpr const char* kBackgroundFile = "NacklessandSetho_Bg_Ipad.png";
constexpr float kLevelButtonX = 60.0f;  // the Level button, placed outward by I5_Width
constexpr int kButtonZ = 25;
constexpr Vec2 kSkeletonDesign{502, -85};
constexpr float kSkeletonScale = 1.2f;
constexpr const char* kCeremonyAnimation = "Random";
constexpr int kTrack = 1;
constexpr float kVoiceDelay = 1.0f;
constexpr float kNextSceneDelay = 2.0f;
constexpr float kNextSceneFade = 1.0f;
constexpr Vec2 kCompletionBurst{512, 384};
constexpr float kPulseHalf = 0.3f;

constexpr float kKeyBackDelay = 1.0f;

}  // namespace

bool OneTapCeremony::init()
{
    if (!ActivityLayer::init()) return false;
    announceScreen(setup_.screenName);
    if (setup_.stopsEffectsAtStart) engine::SimpleAudioEngine::getInstance()->stopAllEffects();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = createSprite(this, kBackgroundFile, {win.width / 2.0f, win.height / 2.0f}, 0);
    addSettingButtons(
        {.level = levelButtonPoint(kLevelButtonX), .levelZ = kButtonZ, .nextZ = kButtonZ, .backZ = kButtonZ});
    skeleton = createSkeletonAnimation(this, setup_.skeletonJson, setup_.skeletonAtlas, 1.0f, Vec2::ZERO, 0);
    skeleton->setAnimation(kTrack, "Idle", false);
    skeleton->addAnimation(kTrack, "Idle_EB", false, 0.0f);
    skeleton->setScale(kSkeletonScale);
    skeleton->setPosition({kSkeletonDesign.x * DesignScaleX(), kSkeletonDesign.y * DesignScaleY()});

    idleAnimations = {"Idle", "Idle_EB"};
    schedule(&OneTapCeremony::RandomAnimation);
    if (!setup_.voiceLast) PlayVocal(this, kVoiceDelay, setup_.openingVoice);
    addInputListeners(TouchKind::OneByOne, kKeyBackDelay);
    applyWideLayout();
    if (setup_.voiceLast) PlayVocal(this, kVoiceDelay, setup_.openingVoice);
    return true;
}

void OneTapCeremony::RandomAnimation(float)
{
    if (WantsIdleAnimations(skeleton, kTrack))
        QueueAnimations(skeleton, kTrack, {idleAnimations[0], idleAnimations[1]});
}

bool OneTapCeremony::onTouchesBegan(engine::Touch* touch, engine::Event*)
{
    const Vec2 point = storeTouchPoint(touch);
    if (contains(levelButton, point)) {
        exitToLevelMap();
        return true;
    }
    if (contains(nextButton, point) || contains(backButton, point)) return true;  // parked
    // tapSkeleton() marks the opacity and nothing here resets it, so the ceremony runs once per
    // visit.
    if (contains(skeleton, point) && skeleton->getOpacity() == kUsableOpacity) tapSkeleton();
    return true;
}

void OneTapCeremony::tapSkeleton()
{
    // RandomAnimation() goes on during the ceremony, so idles it queues behind the clip already
    // come from the new list. Without this option the old idles stay in use until
    // showCompletion().
    if (setup_.idlesChangeAtTap) idleAnimations = {setup_.idlesAfterTap[0], setup_.idlesAfterTap[1]};
    skeleton->setOpacity(kMarkedOpacity);
    // Covers the ceremony clip alone, not the one queued after it. With a clip of 5 s the
    // completion comes at 5 s and the fade to the next scene starts at 7 s.
    const float duration = GetAnimationDuration(skeleton, kCeremonyAnimation);
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::CallFunc::create([this] {
            skeleton->setAnimation(kTrack, kCeremonyAnimation, false);
            if (setup_.queuedAfterRandom)
                skeleton->addAnimation(kTrack, setup_.queuedAfterRandom, false, 0.0f);
        }),
        engine::DelayTime::create(duration),
        engine::CallFunc::create([this] { showCompletion(); }),
    };
    // Without a next scene the chain ends at the completion and the player stays here until the
    // Level button is tapped.
    if (setup_.nextScene) {
        steps.push_back(engine::DelayTime::create(kNextSceneDelay));
        steps.push_back(engine::CallFunc::create([this] {
            engine::Director::getInstance()->replaceScene(
                engine::TransitionFade::create(kNextSceneFade, setup_.nextScene()));
        }));
    }
    skeleton->runAction(Sequence::create(steps));
}

void OneTapCeremony::showCompletion()
{
    // Drops whatever is still playing or queued, the clip from queuedAfterRandom included, so
    // leftovers do not delay the idles set below.
    skeleton->clearTracks();
    if (!setup_.idlesChangeAtTap) idleAnimations = {setup_.idlesAfterTap[0], setup_.idlesAfterTap[1]};
    addLevelCompletedParticle(this, kCompletionBurst);
    if (setup_.levelPulsesAtCompletion)
        levelButton->runAction(engine::RepeatForever::create(Sequence::create(
            engine::ScaleTo::create(kPulseHalf, 0.9f), engine::ScaleTo::create(kPulseHalf, 1.0f))));
}

void OneTapCeremony::exitToLevelMap()
{
    skeleton->stopAllActions();  // the tap's steps, the move on to the next scene among them
    leaveToLevelMap(levelButton);
}
