#pragma once
// The layer of a stand-in activity: a Level button where the activities have theirs and the
// activities' exit through it, and the back key heard from 1 s on doing nothing, so every
// thumbnail of the level map can be entered and left. See PlaceholderScene.hpp.
//
// Engine thread only.

#include "game/toolkit/ActivityLayer.hpp"

namespace engine {
class Sprite;
}

class StandInLayer : public ActivityLayer {
  public:
    bool init() override;
    using ActivityLayer::onTouchesBegan;
    // A touch on the Level button leaves to the level map; other touches do nothing.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* levelButton = nullptr;
};
