/*
 * Binds the shared care mechanism to the groom's table; no hook is overridden here.
 */
#include "game/honeymoon/HM_Burn_BoyFront.hpp"

#include "game/honeymoon/BurnCareTables.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

engine::Scene* HM_Burn_BoyFront::createScene() { return sceneWithLayer<HM_Burn_BoyFront>(); }

HM_Burn_BoyFront::HM_Burn_BoyFront() : BurnCareView(BurnCareTables::groomFront()) {}
