#pragma once
// The design ratios by which scenes scale and place their nodes, recomputed from the window
// size that the director reports (the design size under exact fit) at every call, so all
// three are 1 at 1024 x 768. On a portrait window the divisors trade places.

#include "engine/core/Geometry.hpp"

// Window width / (768 when the window is taller than wide, else 1024).
float DesignScaleX();
// Window height / (768 when the window is wider than tall, else 1024).
float DesignScaleY();
// The mean of DesignScaleX and DesignScaleY.
float DesignScale();
// An authored design point scaled by DesignScaleX and DesignScaleY.
engine::Vec2 designPoint(const engine::Vec2& p);
inline engine::Vec2 designPoint(float x, float y) { return designPoint(engine::Vec2(x, y)); }

// The design point at which a node that must not be seen is parked.
inline const engine::Vec2 OffscreenPosition{100000.0f, 100000.0f};
