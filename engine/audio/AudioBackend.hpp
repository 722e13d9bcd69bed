#pragma once
// What plays the sound: the simple audio engine decides ids, volumes and state and
// hands every call to one back end (a device, silence, or a recorder for tests).
//
// The base class is silence: every operation does nothing, so a back end overrides
// what it can do. Ids come from the engine, grow and are never reused; a back end
// ignores ids it does not know (finished, stopped or never played). `path` is the
// resolved full path of the sound file, "" when the file is missing (the engine
// has logged it): a back end plays nothing for it. Engine thread only.

#include <functional>
#include <string>

namespace engine {

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;  // playback rate, 1 = as recorded
    float pan = 0.0f;    // -1 left .. 1 right
    float gain = 1.0f;   // 0 .. 1, scaled by the effects volume
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;

    virtual void playMusic(const std::string& file, const std::string& path, bool loop);
    virtual void stopMusic() {}
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
    // 0 .. 1.
    virtual void setMusicVolume(float volume);
    // Whether the music last started is still going (playing or paused). Back ends
    // that cannot tell answer true: music plays until it is stopped.
    virtual bool isMusicActive() const { return true; }

    virtual void playEffect(unsigned id, const std::string& file, const std::string& path,
                            const EffectParams& params);
    virtual void stopEffect(unsigned id);
    virtual void stopAllEffects() {}
    virtual void pauseEffect(unsigned id);
    virtual void resumeEffect(unsigned id);
    virtual void pauseAllEffects() {}
    virtual void resumeAllEffects() {}
    // 0 .. 1; applies to playing effects at once and to every later one.
    virtual void setEffectsVolume(float volume);

    // Called once when the engine installs this back end, with the volumes in force.
    virtual void attach(float musicVolume, float effectsVolume)
    {
        setMusicVolume(musicVolume);
        setEffectsVolume(effectsVolume);
    }

    // The engine's clock, in seconds (virtual time in tests and headless runs).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

  protected:
    double now() const { return clock_ ? clock_() : 0.0; }

  private:
    std::function<double()> clock_;
};

}  // namespace engine
