#pragma once
// The sun bath: a timed cut-scene of the sun-burn chain. The first view (two loungers, the sun,
// a skeleton) goes black while a watch shows an hour passing; the second view (a second
// skeleton, a thought pop-up with a pulsing aloe-vera cream) plays four lines about tanned skin.
// One tap on the cream opens the groom's back (HoneymoonBurnViewBoy); Next and Level as in every
// honeymoon activity. The whole course is actions started in init.
//
// Engine thread only. The scene owns every node.

#include "engine/core/Geometry.hpp"

#include "game/honeymoon/HoneymoonLayer.hpp"

namespace engine {
class Event;
class Layer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class SunBath : public HoneymoonLayer {
  public:
    using ActivityLayer::onTouchesBegan;
    using ActivityLayer::onTouchesEnded;
    using ActivityLayer::onTouchesMoved;

    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // The idle queueing of both skeletons on track 0, every frame.
    void Character_Animtion(float dt);

    engine::Sprite* background = nullptr;
    engine::Sprite* watch = nullptr;
    engine::Sprite* shortHand = nullptr;
    engine::Sprite* longHand = nullptr;
    engine::Sprite* sun = nullptr;
    engine::Sprite* blackScreen = nullptr;
    engine::Sprite* thoughtPopup = nullptr;
    engine::Sprite* cream = nullptr;
    engine::SkeletonAnimation* firstSkeleton = nullptr;
    engine::SkeletonAnimation* secondSkeleton = nullptr;
    engine::Layer* secondView = nullptr;

  private:
    void buildFirstView();
    void buildSecondView();
    void startTimeline();
};
