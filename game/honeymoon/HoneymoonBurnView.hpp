#pragma once
// The bride's back in the sun-burn care: the sunscreen chooser first, then the shower, the
// chosen sunscreen and the rubbing hand; at the end the bride's front (HM_Burn_GirlFront).
// The care itself is BurnCareView's; this class adds the chooser, whose close starts the water.

#include "game/honeymoon/BurnCareView.hpp"

namespace engine {
class Scene;
}

class SunScreen_Option;

class HoneymoonBurnView : public BurnCareView {
  public:
    // A new scene holding one new, initialised layer.
    static engine::Scene* createScene();
    HoneymoonBurnView();

    // Called by the chooser as it goes: the water starts (while the shower is still to be used).
    void chooserClosed();

    SunScreen_Option* sunscreenChooser = nullptr;  // a child until it closes

  protected:
    void buildExtras() override;
    // Also stops the chooser's close, which would start the water.
    void beforeLeaving() override;
};
