/*
 * Plays the engine's music and sound effects through SDL_mixer. open() claims the process-wide
 * device and the destructor gives it back. An effect goes from its path through the cache of
 * decoded chunks to a free channel; playing_ and idOnChannel_ then record which id holds which
 * channel, and the two must change together. When a channel ends, the mixer's callback only queues
 * its number. The public effect methods begin with collectFinished(), which drops ended sounds on
 * the engine thread before any lookup. Music takes a separate path, one track at a time.
 */
#include "engine/audio/SdlAudioBackend.hpp"

#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

// Channels that finished, written on the audio thread (or inside Mix_HaltChannel on
// the engine thread) and read by collectFinished(). Never call into the mixer while
// holding the lock: the mixer calls back with its own audio lock held.
struct FinishedChannels {
    std::mutex mutex;
    std::vector<int> channels;
};

// Built on first use, and shared by the process because the mixer's callback carries no pointer to
// a back end.
FinishedChannels& finishedChannels()
{
    static FinishedChannels f;
    return f;
}

void SDLCALL onChannelFinished(int channel)
{
    FinishedChannels& f = finishedChannels();
    // Held for the push alone; collectFinished() takes the same lock from the engine thread.
    std::lock_guard lock(f.mutex);
    f.channels.push_back(channel);
}

// True from the start of open() until a failed open or the destructor has released everything.
std::atomic<bool> deviceOpen{false};

// Turns one side's share of the sound into the mixer's 0 .. 255. With pan 0.5 the left side gets 1
// - 0.5 = 0.5, so 128, and the right side 1.5, clamped to 1, so 255: panning lowers the far side
// and never boosts the near one.
Uint8 panLevel(float side) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(side, 0.0f, 1.0f))); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open()
{
    // exchange() tests and claims in one step, so two callers cannot both go on. Every failure
    // below must reset the flag, or no later open() could succeed.
    if (deviceOpen.exchange(true)) {
        logf(LogLevel::Error, "audio", "the audio device is already open; close the other back end first");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::Warning, "audio", "no audio device (SDL: %s); sound is silent", SDL_GetError());
        deviceOpen = false;
        return nullptr;
    }
    // A decoder that does not load does not stop the opening: files of that format fail later,
    // when they are loaded, and are logged there.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
        logf(LogLevel::Warning, "audio", "no audio device (SDL_mixer: %s); sound is silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    {
        FinishedChannels& f = finishedChannels();
        std::lock_guard lock(f.mutex);
        // Notices left from an earlier back end would name channels of this one, so the list is
        // emptied before the callback is installed.
        f.channels.clear();
        f.channels.reserve(kMaxChannels);
    }
    backend->finished_.reserve(kMaxChannels);
    backend->channels_ = Mix_AllocateChannels(kInitialChannels);
    // Must stay as long as the channel count, since channel numbers index it directly.
    backend->idOnChannel_.assign(static_cast<std::size_t>(backend->channels_), 0);
    Mix_ChannelFinished(onChannelFinished);
    logf(LogLevel::Info, "audio", "audio device open (driver %s)", SDL_GetCurrentAudioDriver());
    return backend;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::openOrSilent()
{
    if (auto backend = open()) return backend;
    return std::make_unique<SilentAudioBackend>();
}

SdlAudioBackend::~SdlAudioBackend()
{
    // The callback goes first, so the halts below queue nothing. Playback then stops before the
    // music and chunks it reads are freed, and those are freed before the mixer closes.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, cached] : cache_)
        Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Last, so that another open() cannot start while this device is still being shut down.
    deviceOpen = false;
}

// ---- music -------------------------------------------------------------------

void SdlAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop)
{
    // The old track ends even when the new one is missing or cannot be decoded: the result is then
    // silence, not the previous music.
    stopMusic();
    if (path.empty()) return;
    // Decoded by content, whatever the file's name says (Mix_LoadMUS trusts the
    // extension).
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 hands the source to the mixer, which closes it; it must not be closed here as well.
    music_ = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!music_) {
        logf(LogLevel::Warning, "audio", "cannot decode music \"%s\": %s", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
    // -1 repeats without end, 0 plays the track once.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        logf(LogLevel::Warning, "audio", "cannot play music \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic()
{
    // Halted before it is freed; music_ is then nulled so that neither the next stop nor the
    // destructor frees it twice.
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void SdlAudioBackend::setMusicVolume(float volume)
{
    musicVolume_ = volume;
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

// Paused music still counts as playing for the mixer, so this stays true during a pause.
bool SdlAudioBackend::isMusicActive() const { return music_ != nullptr && Mix_PlayingMusic() != 0; }

// ---- effects -----------------------------------------------------------------

void SdlAudioBackend::collectFinished()
{
    // clear() keeps the capacity, so the swap hands the audio thread an empty list that still has
    // its room.
    finished_.clear();
    {
        FinishedChannels& f = finishedChannels();
        std::lock_guard lock(f.mutex);
        finished_.swap(f.channels);
    }
    // The lock is already released here, which matters because Mix_Playing() calls into the mixer.
    // Example: channel 3 ends, is reused for id 9 and still plays when its old notice is read;
    // Mix_Playing(3) is not 0, so id 9 stays.
    for (const int channel : finished_) {
        if (channel < 0 || channel >= channels_) continue;
        const unsigned id = idOnChannel_[static_cast<std::size_t>(channel)];
        // A channel that plays again was restarted by us after it finished: the
        // notice was for the sound before, already forgotten when the channel was
        // reused.
        if (id != 0 && Mix_Playing(channel) == 0) forget(id);
    }
}

void SdlAudioBackend::forget(unsigned id)
{
    // Removes both halves of the link between id and channel; an unknown id is ignored. It does
    // not halt the channel.
    const auto it = playing_.find(id);
    if (it == playing_.end()) return;
    idOnChannel_[static_cast<std::size_t>(it->second.channel)] = 0;
    playing_.erase(it);
}

int SdlAudioBackend::channelVolume(float gain) const
{
    // Gain 0.5 at effects volume 0.5 gives 0.5 * 0.5 * 128 = 32.
    return static_cast<int>(std::lround(gain * effectsVolume_ * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path)
{
    if (const auto it = cache_.find(path); it != cache_.end()) {
        // useClock_ counts uses, not time; the smallest lastUse marks the chunk unused for
        // longest.
        it->second.lastUse = ++useClock_;
        return it->second.chunk;
    }
    // A file that failed once is not tried again during this back end's life, which saves decoding
    // it at every play.
    if (undecodable_.count(path) != 0) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        undecodable_.insert(path);
        return nullptr;
    }
    cache_[path] = Cached{chunk, ++useClock_};
    // alen is the size of the decoded samples, so the budget limits memory, not file sizes.
    cacheBytes_ += chunk->alen;
    // The new chunk is not in playing_ yet, so it is passed as the one to keep; otherwise it could
    // be freed before its first play.
    trimCache(chunk);
    return chunk;
}

void SdlAudioBackend::trimCache(const Mix_Chunk* keep)
{
    // Each round scans the whole cache for the oldest idle chunk. The total may stay above the
    // budget when only playing chunks and `keep` are left, and is looked at again after the next
    // decode.
    while (cacheBytes_ > cacheBudget_) {
        auto victim = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (it->second.chunk == keep) continue;
            const bool inUse = std::any_of(playing_.begin(), playing_.end(),
                                           [&](const auto& p) { return p.second.chunk == it->second.chunk; });
            if (inUse) continue;
            if (victim == cache_.end() || it->second.lastUse < victim->second.lastUse) victim = it;
        }
        if (victim == cache_.end()) return;  // everything left is playing
        cacheBytes_ -= victim->second.chunk->alen;
        Mix_FreeChunk(victim->second.chunk);
        cache_.erase(victim);
    }
}

int SdlAudioBackend::freeChannel()
{
    // Gives a free channel, or -1 when all are busy. The pool then grows 16, 32, 64, 128, 256 and
    // never shrinks, so sounds already playing keep their channels.
    int channel = Mix_GroupAvailable(-1);
    while (channel < 0 && channels_ < kMaxChannels) {
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        idOnChannel_.resize(static_cast<std::size_t>(channels_), 0);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& file, const std::string& path,
                                 const EffectParams& params)
{
    collectFinished();
    // An empty path means the file was not found, which the engine has already logged.
    if (path.empty()) return;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        logf(LogLevel::Warning, "audio", "cannot decode sound \"%s\" (playing silence)", file.c_str());
        return;
    }
    if (params.pitch != 1.0f && !pitchWarned_) {
        pitchWarned_ = true;
        logf(LogLevel::Info, "audio",
             "pitch is not supported by the mixer; \"%s\" and later effects play unshifted", file.c_str());
    }
    const int channel = freeChannel();
    if (channel < 0) {
        logf(LogLevel::Warning, "audio", "all %d channels are busy; dropped \"%s\" (id %u)", channels_,
             file.c_str(), id);
        return;
    }
    // The channel is free: whatever it played before has ended.
    if (const unsigned before = idOnChannel_[static_cast<std::size_t>(channel)]; before != 0) forget(before);
    // Set before the start, so the first samples already have the right level; a channel otherwise
    // keeps the volume of its previous sound.
    Mix_Volume(channel, channelVolume(params.gain));
    Mix_SetPanning(channel, panLevel(1.0f - params.pan), panLevel(1.0f + params.pan));
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        logf(LogLevel::Warning, "audio", "cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        return;
    }
    // Recorded only once the sound has started. A very short one may end before this line, but its
    // notice waits in the queue until the next collectFinished().
    playing_[id] = Playing{channel, params.gain, chunk};
    idOnChannel_[static_cast<std::size_t>(channel)] = id;
}

void SdlAudioBackend::stopEffect(unsigned id)
{
    collectFinished();
    const auto it = playing_.find(id);
    if (it == playing_.end()) return;
    // Copied out because forget() erases the entry that `it` points to. The halt then queues a
    // notice for a channel without an id, which collectFinished() skips.
    const int channel = it->second.channel;
    forget(id);
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllEffects()
{
    collectFinished();
    for (const auto& [id, p] : playing_)
        idOnChannel_[static_cast<std::size_t>(p.channel)] = 0;
    playing_.clear();
    Mix_HaltChannel(-1);
}

void SdlAudioBackend::pauseEffect(unsigned id)
{
    collectFinished();
    // A paused effect stays in playing_, so it keeps its channel and its chunk cannot be trimmed.
    if (const auto it = playing_.find(id); it != playing_.end()) Mix_Pause(it->second.channel);
}

void SdlAudioBackend::resumeEffect(unsigned id)
{
    collectFinished();
    if (const auto it = playing_.find(id); it != playing_.end()) Mix_Resume(it->second.channel);
}

void SdlAudioBackend::pauseAllEffects()
{
    collectFinished();
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects()
{
    collectFinished();
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume)
{
    collectFinished();
    effectsVolume_ = volume;
    // Computed from each effect's own gain, so repeated changes do not add up: gain 0.5 goes from
    // 64 to 32 at volume 0.5 and back to 64 at 1.
    for (const auto& [id, p] : playing_)
        Mix_Volume(p.channel, channelVolume(p.gain));
}

bool SdlAudioBackend::isEffectPlaying(unsigned id)
{
    collectFinished();
    return playing_.count(id) != 0;
}

std::size_t SdlAudioBackend::getPlayingEffectCount()
{
    collectFinished();
    return playing_.size();
}

}  // namespace engine
