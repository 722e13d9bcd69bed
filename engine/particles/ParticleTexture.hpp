#pragma once
// Finds the texture of a particle description.

#include "engine/core/Ref.hpp"

#include <string>

namespace engine {

struct ParticleDescription;
class Texture2D;

// The texture a description names, looked up beside the description file first and
// then through the search paths (via the TextureCache); failing that, the image the
// description carries inside itself. Without a GL context only the size is read.
// nullptr, with one log line naming the description, when neither gives a picture:
// the particles then draw as plain coloured squares.
RefPtr<Texture2D> loadParticleTexture(const ParticleDescription& description,
                                      const std::string& descriptionPath);

}  // namespace engine
