#pragma once
// The honeymoon beach hub: a beach with a character, and two choices that pulse in turn,
// swimming (RunningLevel raised by one as the swimming scene opens) and the sunscreen care
// (the bride's back, RunningLevel unchanged). Next and Level as in every honeymoon activity.
// One choice per visit: any live tap switches input off for good.
//
// Engine thread only. The scene owns every node.

#include "engine/core/Geometry.hpp"

#include "game/honeymoon/HoneymoonLayer.hpp"

#include <string>
#include <vector>

namespace engine {
class Event;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class HoneyMoonBeachCream1 : public HoneymoonLayer {
  public:
    using ActivityLayer::onTouchesBegan;

    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The idle queueing of track 1, every frame.
    void RandomAnimation(float dt);

    engine::Sprite* background = nullptr;
    engine::SkeletonAnimation* characterSkeleton = nullptr;
    std::vector<std::string> idleAnimations;
    engine::Sprite* swimmingButton = nullptr;
    engine::Sprite* middlePicture = nullptr;
    engine::Sprite* sunscreenButton = nullptr;

  private:
    void choose(engine::Sprite* button, const char* line, float delay, engine::Scene* (*openScene)(),
                bool raiseLevel);
};
