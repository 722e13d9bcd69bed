#pragma once
// The swimming activity: the bride and the groom bob among ten rows of waves under five
// drifting clouds. One tap on either swimmer starts DiveChain, a fixed timed sequence (the
// groom dives, resurfaces and swims, the bride dives and resurfaces) whose end covers the sea
// with the end panel and completes the activity. Next (from level 16 to the slush) and Level
// work in every state.
//
// State lives in nodes: the groom's tag (0 ready, 10 from the tap, 1 from his first reset;
// any value but 0 blocks a new tap), the bride's tag (10 once her part has started) and the
// end panel's x (parked while the sea is playable, 0 once the chain has ended).
//
// Engine thread only. The two lists hold one reference to each cloud and wave, given back
// when the scene goes.

#include "engine/core/Geometry.hpp"

#include "game/honeymoon/HoneymoonLayer.hpp"

#include <vector>

namespace engine {
class Event;
class Layer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class Swimming : public HoneymoonLayer {
  public:
    using ActivityLayer::onTouchesBegan;

    static constexpr int kGroomReady = 0;
    static constexpr int kGroomDiving = 10;
    static constexpr int kGroomReset = 1;
    static constexpr int kBrideDiving = 10;

    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();
    ~Swimming() override;

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The timed dive of both swimmers, from the tap to the completion.
    void DiveChain();

    engine::Sprite* background = nullptr;
    std::vector<engine::Sprite*> clouds;
    std::vector<engine::Sprite*> waves;
    engine::SkeletonAnimation* groomSkeleton = nullptr;
    engine::SkeletonAnimation* brideSkeleton = nullptr;
    engine::Layer* swimEndPanel = nullptr;

  private:
    void addClouds();
    void addWaves();
    void startBrideDive();
};
