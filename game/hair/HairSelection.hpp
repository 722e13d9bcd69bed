#pragma once
// The hairstyle choice: four hairstyle cards. A tap on card n bursts over it, and 1 s later
// sets WhichHairStyle to n and opens HairDesign<n> through a 0.5-s round fade; from the tap on
// the background runs a 100-s delay, which makes the scene ignore every later touch and idle
// call. While the player does nothing the bride calls out every 15 s; a touch silences her and
// its end restarts the wait. The Level button is the only way out; the back key does nothing
// and is heard from 2 s on.
//
// Engine thread only. The scene owns every node; the listeners go with the layer.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"

#include <array>

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class HairSelection : public ActivityLayer {
  public:
    // A new scene holding one new, initialised hairstyle choice.
    static engine::Scene* createScene();

    ~HairSelection() override;
    bool init() override;

    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // "Select a trendy hair style.mp3", once, 1 s after init.
    void Start_Vocal(float dt);
    // Every 15 s while the scene is choosing: one of two idle lines, after stopping every effect.
    void idleVocal(float dt);

    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, 4> cards{};
    unsigned int idleVoiceId = 0;

  private:
    bool busy() const;
    void restartIdleTimer();
    void stopIdleTimer();
    void pressLevelButton();
    void chooseCard(int n);
};
