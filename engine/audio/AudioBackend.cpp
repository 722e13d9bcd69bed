/*
 * Gives empty bodies to the operations that take arguments, so a back end that overrides only some
 * of them stays silent for the others.
 */
#include "engine/audio/AudioBackend.hpp"

namespace engine {

// Silence: the defaults do nothing.
void AudioBackend::playMusic(const std::string&, const std::string&, bool) {}
void AudioBackend::setMusicVolume(float) {}
void AudioBackend::playEffect(unsigned, const std::string&, const std::string&, const EffectParams&) {}
void AudioBackend::stopEffect(unsigned) {}
void AudioBackend::pauseEffect(unsigned) {}
void AudioBackend::resumeEffect(unsigned) {}
void AudioBackend::setEffectsVolume(float) {}

}  // namespace engine
