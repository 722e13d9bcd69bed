#pragma once
// The third hairstyle: 11 steps of comb strokes, rubber bands and pins on the one hair-design
// engine (HairDesign), opened by the hairstyle choice.

#include "game/hair/HairDesign.hpp"

namespace engine {
class Scene;
}

class HairDesign3 : public HairDesign {
  public:
    HairDesign3();
    // A new scene holding one new, initialised layer of the design.
    static engine::Scene* createScene();
};

// The design's particle and hint layers while its scene runs; nullptr before and after.
extern ParticleSetup* P3ParObj;
extern HintAnimation* P3HintObj;
