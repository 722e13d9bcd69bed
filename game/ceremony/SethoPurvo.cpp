/*
 * Supplies the sindoor scene's Setup; the values are matched by position, so they must keep the
 * order in which Setup declares its fields.
 */
#include "game/ceremony/SethoPurvo.hpp"

#include "engine/scene/Scene.hpp"

#include "game/toolkit/sceneWithLayer.hpp"

const OneTapCeremony::Setup SethoPurvo::kSetup = {
    "TalvorinPart2 : SethoPurvo",
    true,
    "Setho.json",
    "Setho.atlas",
    "Tap the groom to help him put sindoor in his bride's hair partition!.mp3",
    true,
    {"Setho_Idle", "Setho_Idle_EB"},
    false,
    nullptr,
    true,
    nullptr,
};

engine::Scene* SethoPurvo::createScene() { return sceneWithLayer<SethoPurvo>(); }
