#pragma once
// The standard effects of the scene toolkit. Each runs one new action on the node (the
// node's other actions go on) and returns nothing. Scale targets are absolute unless said
// "current". The action tags below let a scene find or stop an effect.

#include "engine/core/Geometry.hpp"

namespace engine {
class Node;
}

inline constexpr int kTapEffectHelprTag = 555;  // on TapEffectHelpr's inner sequence
inline constexpr int kMoveEffectTag = 5555;     // on the eased move of the move effects
inline constexpr int kScaleInOutTag = 5556;     // on the ScaleInOutEffect family

// Bounce-out over: scale to 0.9 in 0.2 s, then to 1 in 0.1 s.
void TapEffect(engine::Node* node);
// Back-out over: scale to 1.1 x DesignScale() in 0.2 s, then to DesignScale() in 0.2 s.
void TapEffectHelpr(engine::Node* node);
// For ever, bounce-in-out over: scale to 0.9 in 0.5 s, then to 1 in 0.5 s.
void ScaleContinueousEffects(engine::Node* node);
// For ever, from the current scales (sx, sy): to (sx + 0.1, sy + 0.1) in 0.5 s and back.
void ScaleInOutEffect(engine::Node* node);
// Unless the node already runs an action tagged 5556: after `delay`, the same pulse as
// ScaleInOutEffect(node) (the pulse tagged), 4294967294 times.
void ScaleInOutEffect(engine::Node* node, float delay);
// For ever: to 1.1 x the design ratios in 0.5 s, back to the design ratios in 0.5 s.
void ScaleInOutEffect1(engine::Node* node);
// Once, from the current scales: to (sx - 0.1, sy - 0.1) in 0.2 s and back.
void ScaleInOutEffectOnce(engine::Node* node);
// Once: to 1.1 x the design ratios in 0.2 s, back to the design ratios in 0.2 s.
void ScaleInOutEffectOnce1(engine::Node* node);
// Wait `delay`, then move to `pos` in 1 s with back-out easing.
void MoveToPositionEffect(engine::Node* node, const engine::Vec2& pos, float delay);
// The tool glides back: wait `delay`, move to `pos` in 1 s with sine-out easing, then park at
// (200000, 200000); `restingNode` becomes visible as the tool arrives (after delay + 1 s).
void ToolBackToPositionEffect(engine::Node* tool, engine::Node* restingNode, const engine::Vec2& pos,
                              float delay);
