#pragma once
// The simple audio engine: one looping-or-not background music track and any
// number of sound effects, each effect known by the id playEffect() returns.
//
// Ids start at 1, grow with every playEffect() call and are never reused, so an id
// kept after its sound ended (or was stopped) is just stale: stopping, pausing or
// resuming it does nothing. A missing sound file logs one line naming it and still
// gets a fresh id (it plays silence). Volumes are 0 .. 1 (clamped): the effects
// volume scales every playing and later effect, the music volume the music.
// Every call reports an "audio" trace event with its op and arguments.
//
// What is heard comes from the back end: silence until a host installs a device
// back end (SdlAudioBackend::openOrSilent()) or a test a RecordingAudioBackend.
// A host that installed a device back end calls setBackend(nullptr) before it
// shuts SDL down, so the device is closed while SDL still runs. Engine thread only.

#include "engine/audio/AudioBackend.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SimpleAudioEngine {
  public:
    static SimpleAudioEngine* getInstance();

    // Replaces the back end (nullptr: silence); the old one is destroyed first, so
    // a device back end releases the device before the new one opens its own. The
    // new one is told the current volumes; ids and volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // The clock back ends stamp their work with (the director's virtual time).
    void setClock(std::function<double()> clock);

    // Starts `file` as the background music, replacing (and restarting) any music.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // `releaseData` is accepted for compatibility; music is never kept decoded.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music plays (not paused, not stopped, not run out).
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

  private:
    SimpleAudioEngine();
    enum class MusicState { Stopped, Playing, Paused };

    std::unique_ptr<AudioBackend> backend_;
    std::function<double()> clock_;
    unsigned int lastId_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    MusicState musicState_ = MusicState::Stopped;
};

}  // namespace engine
