#pragma once
// The sindoor: reached only from the mangalsutra scene (the running level stays that scene's).
// It starts silent; a tap on the groom makes him put sindoor in the bride's hair parting, the
// completion particles show and the Level button pulses; the scene stays until Level.

#include "game/ceremony/OneTapCeremony.hpp"

namespace engine {
class Scene;
}

class SethoPurvo : public OneTapCeremony {
  public:
    static const Setup kSetup;

    // A new scene holding one new, initialised sindoor layer.
    static engine::Scene* createScene();

    SethoPurvo() : OneTapCeremony(kSetup) {}
};
