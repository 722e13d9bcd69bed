#pragma once
// The device back end: SDL2_mixer on the default audio device (SDL_AUDIODRIVER
// picks the driver; "dummy" gives a device that plays into nothing).
//
// Effects are decoded once per file (WAV, MP3, OGG, FLAC: whatever SDL2_mixer
// recognises by content) and kept in a cache bounded by a byte budget; the least
// recently used sounds that are not playing are dropped first. Each effect plays on
// its own mixer channel: the channel pool starts at 16 and doubles when every
// channel is busy, up to 256; beyond that the effect is dropped with one log line
// (its id stays valid and stale). Channels that finish are handed back through a
// queue filled on the audio thread and read on the engine thread. Pitch is not
// supported by the mixer: effects play at their recorded rate (logged once).
//
// SDL2_mixer is process-global: only one SdlAudioBackend can be open at a time.

#include "engine/audio/AudioBackend.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer names its music type so

namespace engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 256;
    static constexpr std::size_t kDefaultCacheBudget = 64u << 20;

    // Opens the audio device; nullptr with one log line when none opens.
    static std::unique_ptr<SdlAudioBackend> open();
    // open(), or the silent back end when that fails.
    static std::unique_ptr<AudioBackend> openOrSilent();

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* getName() const override { return "sdl"; }

    void playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicActive() const override;

    void playEffect(unsigned id, const std::string& file, const std::string& path,
                    const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Introspection (tests, diagnostics).
    bool isEffectPlaying(unsigned id);  // playing or paused
    std::size_t getPlayingEffectCount();
    int getChannelCount() const { return channels_; }
    std::size_t getCachedEffectCount() const { return cache_.size(); }
    void setCacheBudget(std::size_t bytes) { cacheBudget_ = bytes; }

  private:
    SdlAudioBackend() = default;

    struct Playing {
        int channel = -1;
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
    };
    struct Cached {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    // Forgets the effects whose channels have finished since the last call.
    void collectFinished();
    void forget(unsigned id);
    Mix_Chunk* chunkFor(const std::string& path);
    void trimCache(const Mix_Chunk* keep);
    int freeChannel();
    int channelVolume(float gain) const;

    std::unordered_map<unsigned, Playing> playing_;
    std::vector<unsigned> idOnChannel_;  // 0: the channel holds none of ours
    // Swapped with the audio thread's list, so both keep their room and the
    // mixer's callback never allocates.
    std::vector<int> finished_;
    int channels_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool pitchWarned_ = false;

    std::unordered_map<std::string, Cached> cache_;
    std::unordered_set<std::string> undecodable_;
    std::size_t cacheBytes_ = 0;
    std::size_t cacheBudget_ = kDefaultCacheBudget;
    std::uint64_t useClock_ = 0;

    _Mix_Music* music_ = nullptr;
};

}  // namespace engine
