#pragma once
// The particle layer a scene keeps for its whole life: it fires one burst after a delay, the
// tool-completed burst at a point or the activity-completed burst along the bottom of the
// window. The bursts stay children of the layer (they are not removed when finished) until
// the scene goes. At most one burst is pending: a new ResetParticle replaces it.

#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

namespace engine {
class Scene;
}

class ParticleSetup : public engine::Layer {
  public:
    static ParticleSetup* create();
    // A new scene holding one new particle layer.
    static engine::Scene* createScene();
    ~ParticleSetup() override;
    bool init() override;

    // Stores the arguments and runs ResetTimer once, `delay` seconds from now.
    void ResetParticle(bool isPhase, const engine::Vec2& pos, float delay, float scale, bool playSound);
    // The burst: "PhaseCompleted.plist" design-scaled at the window's (width / 2, 10), wherever
    // this layer stands, z-order 9990,
    // after "PhaseCompleteParticle.mp3"; or "ToolCompletion.plist" of scale burstScale at
    // burstPosition, z-order 10000, after "ToolCompleteParticle.mp3". Sounds only with
    // playParticleSound.
    void ResetTimer();

    // The arguments of the last ResetParticle.
    bool playParticleSound = false;
    bool isPhaseBurst = false;
    float burstScale = 0.0f;
    engine::Vec2 burstPosition;
};
