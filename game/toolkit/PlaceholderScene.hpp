#pragma once
// The stand-in for an activity that is not built yet: a layer of the class's own name (so
// traces and tests name the scene), alone in a new scene, with the activities' Level exit
// (StandInLayer). A class becomes a stand-in with
//     class HandDecoration : public PlaceholderScene<HandDecoration> {};
// and is later replaced in place by the real class of that name.

#include "game/toolkit/StandInLayer.hpp"
#include "game/toolkit/sceneWithLayer.hpp"

template <class T> class PlaceholderScene : public StandInLayer {
  public:
    // A new scene holding one new, initialised layer of the class.
    static engine::Scene* createScene() { return sceneWithLayer<T>(); }
};
