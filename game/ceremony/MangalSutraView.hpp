#pragma once
// The mangalsutra: a tap on the groom makes him tie the mangalsutra around the bride's neck;
// when his animation is over the completion particles show and, 2 s later, the sindoor scene
// (SethoPurvo) opens by itself. Left otherwise only through the Level button.

#include "game/ceremony/OneTapCeremony.hpp"

namespace engine {
class Scene;
}

class MangalSutraView : public OneTapCeremony {
  public:
    static const Setup kSetup;

    // A new scene holding one new, initialised mangalsutra layer.
    static engine::Scene* createScene();

    MangalSutraView() : OneTapCeremony(kSetup) {}
};
