#pragma once
// The simulation of one particle effect, free of the scene graph: it emits, moves,
// ages and retires particles by a ParticleDescription, one step(dt) at a time.
// Every random draw comes from engine::Random's shared generator, in a fixed order,
// so a seeded run repeats itself exactly.

#include "engine/core/Color.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/particles/ParticleDescription.hpp"

#include <cstddef>
#include <vector>

namespace engine {

struct Particle {
    // Offset from the point it was emitted from, in the emitter's own space.
    Vec2 pos;
    // The emitter's origin when the particle left it; the owner decides its space
    // (world, parent or own, by the position type) and so how far the particle trails.
    Vec2 startPos;
    Color4F color, deltaColor;
    float size = 0.0f, deltaSize = 0.0f;
    // Degrees clockwise.
    float rotation = 0.0f, deltaRotation = 0.0f;
    float timeToLive = 0.0f;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0.0f, tangentialAccel = 0.0f;
    // Radius mode: angle in radians, radius in points.
    float angle = 0.0f, radiansPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
};

class ParticleEmitter {
  public:
    explicit ParticleEmitter(const ParticleDescription& description = {});

    // Replaces the settings and starts over, as reset() does.
    void setDescription(const ParticleDescription& description);
    // The live settings: changes apply to the particles emitted from then on.
    ParticleDescription& settings() { return description_; }
    const ParticleDescription& settings() const { return description_; }

    // Advances the effect by dt seconds: while active it emits at the emission rate
    // (new particles leave from `origin`) and stops itself once its duration is over;
    // then every particle moves and ages, and those whose life is over are retired.
    void step(float dt, Vec2 origin = Vec2::ZERO);

    // No new particles; the living ones live out their lives.
    void stop();
    // Drops every particle and emits again from the start (an empty description stays idle).
    void reset();

    bool isActive() const { return active_; }
    // Not emitting and no particle left: the effect is over.
    bool isFinished() const { return !active_ && particles_.empty(); }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    float getElapsed() const { return elapsed_; }

    // The pool size; particles above a smaller size are dropped.
    void setTotalParticles(int count);

  private:
    void emit(Vec2 origin);
    void advance(Particle& p, float dt) const;

    ParticleDescription description_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = false;
};

}  // namespace engine
