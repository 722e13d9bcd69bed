#pragma once
// The first scene: one full-screen picture for half a second, then the title screen. It sends
// no screen name and takes no input.

#include "engine/scene/Layer.hpp"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class SplashScreen : public engine::Layer {
  public:
    // A new scene holding one new, initialised splash layer.
    static engine::Scene* createScene();

    bool init() override;
    // Replaces the splash with the title screen, without a transition.
    void RunMyScene(float dt);
    // Once the persisted flag "isObbLoaded" is set: clears it, stops its own repeating
    // schedule and moves on to the title screen 0.5 s later. Nothing schedules it.
    void CheckOBB(float dt);

    engine::Sprite* splash = nullptr;
};
