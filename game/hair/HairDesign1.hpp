#pragma once
// The first hairstyle: 21 steps of comb strokes, rubber bands and pins on the one hair-design
// engine (HairDesign), opened by the hairstyle choice.

#include "game/hair/HairDesign.hpp"

namespace engine {
class Scene;
}

class HairDesign1 : public HairDesign {
  public:
    HairDesign1();
    // A new scene holding one new, initialised layer of the design.
    static engine::Scene* createScene();
};

// The design's particle and hint layers while its scene runs; nullptr before and after.
extern ParticleSetup* P1ParObj;
extern HintAnimation* P1HintObj;
