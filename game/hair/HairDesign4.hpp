#pragma once
// The fourth hairstyle: 22 steps of comb strokes, rubber bands and pins on the one hair-design
// engine (HairDesign), opened by the hairstyle choice.

#include "game/hair/HairDesign.hpp"

namespace engine {
class Scene;
}

class HairDesign4 : public HairDesign {
  public:
    HairDesign4();
    // A new scene holding one new, initialised layer of the design.
    static engine::Scene* createScene();
};

// The design's particle and hint layers while its scene runs; nullptr before and after.
extern ParticleSetup* P4ParObj;
extern HintAnimation* P4HintObj;
