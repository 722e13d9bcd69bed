#pragma once
// The kiss on the beach: at sunset the couple talks for about 25 s (seen from afar, then close
// with lip-sync from 10.5 s under a black cover), a heart grows in at 25 s, and a tap on the
// grown heart makes the couple kiss: the fireworks that have fired unseen and silent over the
// sea become visible and audible, and 3 s later the phase-complete burst plays and Level
// pulses. Level is the only way out; the looping "propose view.mp3" stops when the scene goes.
//
// The layer's running action (the dialogue, or the Level delay) is the busy flag for the heart.
//
// The firework spots are shuffled by hand with one process-wide std::mt19937 seeded 5489 and
// never reseeded; each Fisher-Yates step reduces a 32-bit draw by `draw % (count - p)`, so the
// order is the same with every standard library.
//
// Engine thread only. The scene owns every node; the members only point into its tree.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <random>

namespace engine {
class Event;
class ParticleSystem;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class KissOnBeach : public ActivityLayer {
  public:
    static constexpr std::size_t kEmitterCount = 5;
    using Spots = std::array<engine::Vec2, kEmitterCount>;

    static engine::Scene* createScene();
    bool init() override;
    void onExit() override;

    void FireWorks(float dt);
    void Char_Animation();
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    // One Fisher-Yates pass over the spots from the first: position p exchanges with p + r,
    // r = draw % (count - p).
    static void ShuffleSpots(Spots& spots, std::mt19937& engine);
    // The process-wide shuffle engine: seeded 5489 on first use and never reseeded.
    static std::mt19937& ShuffleEngine();

    engine::Sprite* background = nullptr;
    engine::Sprite* cover = nullptr;
    engine::Sprite* heart = nullptr;
    std::array<engine::ParticleSystem*, kEmitterCount> FireworkEmitters{};
    engine::SkeletonAnimation* KissingPos1 = nullptr;
    engine::SkeletonAnimation* KissingPos2 = nullptr;
    bool KissDone = false;
    Spots FireworkSpots{};
    unsigned int proposeLoopId = 0;

  private:
    void runDialogue();
    void tapHeart();
    void showEnd();
};
