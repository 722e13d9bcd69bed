#pragma once
// The groom's front in the sun-burn care: the shower, the aloe-vera gel and the rubbing hand
// while the groom plays random idle moves; at the end, back to the beach hub.

#include "game/honeymoon/BurnCareView.hpp"

namespace engine {
class Scene;
}

class HM_Burn_BoyFront : public BurnCareView {
  public:
    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();
    HM_Burn_BoyFront();
};
