#pragma once
// The foot decoration activity: the hand decoration's design for the foot (toe-ring stickers, one
// anklet, toe-nail paint), built by HandDecoration from the foot's configuration. Its own
// differences: new toe rings at z-order 103, its own voice lines and no completion line, the
// Level tap stopping the layer's actions and every sound effect first, and an "index::%d" log
// line at the start of each sparkle call.

#include "game/bath/HandDecoration.hpp"

namespace engine {
class Scene;
}

class LegDecoration : public HandDecoration {
  public:
    // A new scene holding one new, initialised foot decoration layer.
    static engine::Scene* createScene();

    LegDecoration();
};
