#pragma once
// A particle description in the common particle-designer property-list format (XML),
// made from a manifest row: a burst (emits for the row's duration, then ends) or a
// continuous stream, gravity emitter, colours from the name's hash, and a small soft
// round texture beside it.

#include "tools/placeholders/Canvas.hpp"
#include "tools/placeholders/Manifest.hpp"

#include <string>

namespace assets {

struct ParticleFiles {
    std::string plist;
    Canvas texture{0, 0, {}};
};

// `textureName` is the texture's name as the description refers to it (beside the plist).
ParticleFiles buildParticle(const ManifestRow& row, const std::string& textureName);

}  // namespace assets
