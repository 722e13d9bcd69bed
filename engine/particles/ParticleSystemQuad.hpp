#pragma once
// The particle effect that draws each particle as one textured quad, centred on the
// particle, sized and spun by it, in the particle's colour. All the quads of a
// system go to the renderer in one call, with the system's blend function.

#include "engine/particles/ParticleSystem.hpp"

#include <string>
#include <vector>

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
  public:
    // An effect from a particle description file, autoreleased. Never null: a
    // missing or corrupt file gives an empty system (see ParticleSystem).
    static ParticleSystemQuad* create(const std::string& plistFile);
    // An effect from settings in memory; `texture` may be null (plain squares).
    static ParticleSystemQuad* createWithDescription(const ParticleDescription& description,
                                                     Texture2D* texture = nullptr);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    std::vector<V2F_C4B_T2F_Quad> quads_;
};

}  // namespace engine
