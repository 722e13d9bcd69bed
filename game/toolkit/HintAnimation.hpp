#pragma once
// The hint layer a scene keeps for its whole life: a ring that pops up on the spot to touch,
// a hand that slides to show a drag, a hand that taps in place, an arrow that nudges in one of
// eight directions and a pair of blinking rings. Each indicator is one sprite of the layer,
// parked far off-screen or transparent while unused; a show operation stops what its sprite
// was doing, moves it and starts its animation after a delay; a hide operation stops and
// parks it. Show and hide operations of different sprites leave each other alone, except
// HideHint, which covers the two hands and the arrow. A few effects act on any node.
//
// Positions are in the layer's coordinates (its parent's); times in seconds; the design
// ratios are recomputed at each use. The sprites are the layer's children; scenes may move
// them after an operation.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Layer.hpp"

#include <array>

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class HintAnimation : public engine::Layer {
  public:
    static HintAnimation* create();
    // A new scene holding one new hint layer.
    static engine::Scene* createScene();
    ~HintAnimation() override;
    bool init() override;
    // Gives the effect target back, so a target that holds this layer (its scene's layer, say)
    // is not kept alive by it once removed.
    void onExit() override;

    // The arrow's nudge offset per direction 0-7: down, up, right, left, down-left, up-right,
    // down-right, up-left. Any other direction does not nudge.
    static constexpr std::array<engine::Vec2, 8> kArrowHintOffsets = {{
        {0, -20},    // 0 down
        {0, 20},     // 1 up
        {20, 0},     // 2 right
        {-20, 0},    // 3 left
        {-20, -20},  // 4 down-left
        {20, 20},    // 5 up-right
        {20, -20},   // 6 down-right
        {-20, 20},   // 7 up-left
    }};

    // The ring, invisible (scale 0) at `pos` during the delay, then pops up at half the design scale.
    void RoundHint(const engine::Vec2& pos, float delay);
    // The same ring pulsing between 0.1 and 0.4 of the design scale from the call on; it shows
    // (opacity 255) once the delay is over.
    void RoundHint_small(const engine::Vec2& pos, float delay);
    void HideRoundHint();
    // After the delay the arrow sits at `pos` and nudges by its direction's offset and back,
    // 0.8 s each way, until hidden.
    void ShowArrowHint(const engine::Vec2& pos, float rotation, float delay, int direction);
    void HideArrowHint();
    // The tap hand, invisible during the delay, then tapping at `pos` once a second until hidden.
    void ShowTapHintHand(const engine::Vec2& pos, float rotation, float delay);
    // The hand slides from (x1, y1) to (x2, y2), both shifted 50 design units right, over
    // `moveTime` whole seconds, `repeats` times, 0.2 s apart; it rests at the start after the last.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int moveTime);
    // The hand slides there and back, `repeats` times, with no shift.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int moveTime);
    // Parks both hands and the arrow.
    void HideHint();
    // The hand blinks at `pos`: fade in 0.5 s, wait 0.5 s, fade out 0.3 s, wait 0.2 s, for ever;
    // with a delay it stays at scale 0 until the delay is over.
    void BlinkHint(const engine::Vec2& pos);
    void BlinkHint(const engine::Vec2& pos, float delay);
    // The two blinking rings at `pos`, in counter-phase, after the delay.
    void RoundBlinkHint(const engine::Vec2& pos, float delay);
    void HideRoundBlinkHint();

    // Effects on any node.
    void setScalingEffect(engine::Node* node);
    void setScalingEffect(engine::Node* node, float delay);
    // The second half of the delayed setScalingEffect, run by the scheduler.
    void scale_start();
    void StopScalingEffect(engine::Node* node);
    // A wobble between 5 and -5 degrees; `angle` has no effect.
    void setRotateEffect(engine::Node* node, float angle);
    void stopRotateEffect(engine::Node* node, float angle);
    // The squash of a tool put down.
    void ToolPut(engine::Node* node);

    engine::Sprite* blinkRing = nullptr;
    engine::Sprite* counterBlinkRing = nullptr;
    engine::Sprite* arrowSprite = nullptr;
    engine::Sprite* tapHand = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* roundRing = nullptr;
    // The node of the delayed pulse and of the wobble; held while this layer is in the scene,
    // so a node removed before its pulse starts is never touched after it is gone, and given
    // back when this layer leaves the scene.
    engine::RefPtr<engine::Node> effectTarget;
    // Rotation of hintHand, roundRing and blinkRing in their show operations (degrees).
    int handRotation = 0;
};
