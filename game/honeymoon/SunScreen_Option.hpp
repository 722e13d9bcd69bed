#pragma once
// The sunscreen chooser: a pop-up over the bride's back with two bottles. The tapped bottle
// becomes the sunscreen of both bride scenes (SelectedSunScreen); the chooser then shrinks
// away, starts the host's shower water and removes itself. While it is up it claims and
// swallows every touch but a bottle tap, which the host also receives.
//
// Engine thread only; a child of its host, which it never outlives.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class HoneymoonBurnView;

// The chosen sunscreen, 1 or 2; 0 until the chooser is first used, and never reset.
extern int SelectedSunScreen;

class SunScreen_Option : public ActivityLayer {
  public:
    using ActivityLayer::onTouchesBegan;

    // The chooser over `host`, which must hold it as a child.
    explicit SunScreen_Option(HoneymoonBurnView* host = nullptr) : hostView(host) {}

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* backdrop = nullptr;
    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, 2> bottles{};
    unsigned int chooserVoiceId = 0;

  private:
    HoneymoonBurnView* hostView;
};
