#pragma once
// The back end used when no audio device is open: nothing is heard, while the
// engine still hands out ids and tracks volumes and music state as if it played.

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
  public:
    const char* getName() const override { return "silent"; }
};

}  // namespace engine
