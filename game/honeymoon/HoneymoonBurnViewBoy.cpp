/*
 * Runs the shared burn care on the groom's back table and adds no behaviour of its own.
 */
#include "game/honeymoon/HoneymoonBurnViewBoy.hpp"

#include "game/honeymoon/BurnCareTables.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

engine::Scene* HoneymoonBurnViewBoy::createScene() { return sceneWithLayer<HoneymoonBurnViewBoy>(); }

HoneymoonBurnViewBoy::HoneymoonBurnViewBoy() : BurnCareView(BurnCareTables::groomBack()) {}
