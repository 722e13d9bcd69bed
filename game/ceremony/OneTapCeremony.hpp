#pragma once
// The one-tap ceremony scenes: the couple stands in front of one background; the player taps
// the groom, who plays his "Random" ceremony animation, and when it is over the completion
// particles show. The mangalsutra and the sindoor scenes are this one scene with the few points
// in which they differ given as a Setup (skeleton, voice, the idles after the tap, what follows
// the completion).
//
// The skeleton's opacity is the scene's only state: 255 until the tap, 254 from then on, so each
// visit takes one tap. The tap's timed steps run on the skeleton, so a Level press stops the
// skeleton's actions as well as the layer's: otherwise a pending move on to the next scene could
// race the level map for the scene replacement.
//
// Engine thread only. The scene owns every node; the members only point into its tree.

#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class OneTapCeremony : public ActivityLayer {
  public:
    struct Setup {
        const char* screenName;
        bool stopsEffectsAtStart;
        const char* skeletonJson;
        const char* skeletonAtlas;
        const char* openingVoice;
        bool voiceLast;  // after the x scale rather than before the listeners
        std::array<const char*, 2> idlesAfterTap;
        bool idlesChangeAtTap;          // at the tap rather than at the completion
        const char* queuedAfterRandom;  // nullptr: the idle queueing fills in
        bool levelPulsesAtCompletion;
        engine::Scene* (*nextScene)();  // nullptr: the scene stays until Level
    };

    explicit OneTapCeremony(const Setup& setup) : setup_(setup) {}

    bool init() override;

    // Queues the current idle pair when the skeleton's track 1 runs dry (every frame).
    void RandomAnimation(float dt);
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* background = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> idleAnimations;

  private:
    void tapSkeleton();
    void showCompletion();
    void exitToLevelMap();

    const Setup& setup_;
};
