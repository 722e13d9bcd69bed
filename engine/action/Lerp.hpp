#pragma once
// Interpolation for interval actions: exact at the end, so that an action that
// finishes leaves exactly the value it was asked for. t may lie outside 0..1 (eased
// time), which extrapolates.

#include "engine/core/Geometry.hpp"

namespace engine {

constexpr float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

constexpr Vec2 lerp(Vec2 from, Vec2 to, float t) { return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}; }

}  // namespace engine
