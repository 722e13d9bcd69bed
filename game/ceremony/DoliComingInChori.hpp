#pragma once
// The doli arrival: on the wedding stage a decorated doli carrying the bride is carried in from
// the right (1 s wait, 6 s move, its wheels turning). Once it rests, one tap on it brings the
// bride to the mandap while the empty doli leaves to the left; the activity is complete 3 s
// later. The Level button is the only way out.
//
// The doli layer's running move is the busy flag: the doli takes the tap only while its layer
// runs no action, so neither while it is carried in nor while it leaves; after it has left, its
// box lies left of the screen, so the tap happens once per visit.
//
// Engine thread only. The scene owns every node; the members only point into its tree.

#include "game/ceremony/WeddingStagePieces.hpp"
#include "game/toolkit/ActivityLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class DoliComingInChori : public ActivityLayer {
  public:
    // The doli's sprites in its layer, in the order they are added (the skeleton sits between
    // the fourth and the fifth).
    struct DoliRow {
        const char* file;
        engine::Vec2 position;
    };

    // A new scene holding one new, initialised doli layer.
    static engine::Scene* createScene();

    bool init() override;

    // Queues idles on the doli skeleton, the groom, the bride and the pandit (every frame).
    void RandomAnimation(float dt);
    using ActivityLayer::onTouchesBegan;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The completion particles; the Level button pulses.
    void ShowDoliComplete();

    WeddingStagePieces stage;
    engine::Layer* doliLayer = nullptr;
    engine::SkeletonAnimation* doliSkeleton = nullptr;
    engine::SkeletonAnimation* panditSkeleton = nullptr;
    engine::SkeletonAnimation* groomSkeleton = nullptr;
    engine::SkeletonAnimation* brideSkeleton = nullptr;
    engine::Sprite* doliHintHand = nullptr;
    engine::Sprite* frontWheel = nullptr;  // "Doli_9.png"
    engine::Sprite* backWheel = nullptr;   // "Doli_10.png"
    std::vector<std::string> doliIdles;
    std::vector<std::string> groomIdles;
    std::vector<std::string> brideIdles;
    std::vector<std::string> panditIdles;

  private:
    void buildDoli();
    void buildHintHand();
    void tapDoli();
    // Turns both wheels by `degreesPerSecond` for `seconds` turns of 1 s each.
    void turnWheels(float degreesPerSecond, unsigned seconds);
};
