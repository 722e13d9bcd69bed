/*
 * Supplies the settings with which OneTapCeremony runs this scene. The last entry is the address
 * of SethoPurvo::createScene, not a scene, so the next scene is built only when the change to it
 * begins.
 */
#include "game/ceremony/MangalSutraView.hpp"

#include "engine/scene/Scene.hpp"

#include "game/ceremony/SethoPurvo.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

const OneTapCeremony::Setup MangalSutraView::kSetup = {
    "TalvorinPart2 : MangalSutraView",
    false,
    "mangal sutra.json",
    "mangal sutra.atlas",
    "Tap the groom to help him tie the mangalsutra to the  bride's neck!.mp3",  // two spaces, as the file has
    false,
    {"Idle_Mangal sutra", "Idle_Mangal sutra_EB"},
    true,
    "Idle_Mangal sutra",
    false,
    &SethoPurvo::createScene,
};

engine::Scene* MangalSutraView::createScene() { return sceneWithLayer<MangalSutraView>(); }
