#pragma once
// The groom's back in the sun-burn care: the shower (its water starts with its entrance), the
// aloe-vera gel and the rubbing hand; at the end the groom's front (HM_Burn_BoyFront). A tool
// on its way in, back or out cannot be taken.

#include "game/honeymoon/BurnCareView.hpp"

namespace engine {
class Scene;
}

class HoneymoonBurnViewBoy : public BurnCareView {
  public:
    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();
    HoneymoonBurnViewBoy();
};
