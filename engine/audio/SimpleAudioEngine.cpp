/*
 * Stands between the game and the installed back end. Calls that play, stop, pause or set a volume
 * first emit a trace event, after any clamping, and then go to the back end, so they are traced
 * even when nothing is heard. The engine itself keeps the last id, the volumes, the clock and the
 * music state; the back end knows what really sounds. backend_ is never left null between calls,
 * because silence is a back end too.
 */
#include "engine/audio/SimpleAudioEngine.hpp"

#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The value clamped into [lo, hi]; `fallback` when it is not a number at all.
float clampOr(float value, float lo, float hi, float fallback, const char* what)
{
    // Tested first because std::clamp would hand NaN straight through; infinities are clamped to
    // the nearer end.
    if (std::isnan(value)) {
        logf(LogLevel::Warning, "audio", "%s is not a number; using %g", what, static_cast<double>(fallback));
        return fallback;
    }
    return std::clamp(value, lo, hi);
}

std::string resolve(const std::string& file, const char* kind)
{
    // An empty result is passed on as it is; SdlAudioBackend takes it as nothing to play.
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty())
        logf(LogLevel::Warning, "audio", "%s file not found: \"%s\" (playing silence)", kind, file.c_str());
    return path;
}

void trace(const char* op) { Trace::emit("audio", {{"op", op}}); }
void traceId(const char* op, unsigned id) { Trace::emit("audio", {{"op", op}, {"id", id}}); }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    static SimpleAudioEngine instance;
    return &instance;
}

SimpleAudioEngine::SimpleAudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void SimpleAudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The new back end missed all earlier calls, so it is given the clock and the volumes. The
    // music does not carry over, hence the state Stopped.
    backend_->setClock(clock_);
    backend_->attach(musicVolume_, effectsVolume_);
    musicState_ = MusicState::Stopped;
}

void SimpleAudioEngine::setClock(std::function<double()> clock)
{
    // Kept as well as passed on, so that setBackend() can give it to later back ends.
    clock_ = std::move(clock);
    backend_->setClock(clock_);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    Trace::emit("audio", {{"op", "playMusic"}, {"file", file}, {"loop", loop}});
    backend_->playMusic(file, resolve(file, "music"), loop);
    // Set even when the file is missing; isBackgroundMusicPlaying() also asks the back end, which
    // settles whether anything plays.
    musicState_ = MusicState::Playing;
}

void SimpleAudioEngine::stopBackgroundMusic(bool /*releaseData*/)
{
    trace("stopMusic");
    backend_->stopMusic();
    musicState_ = MusicState::Stopped;
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    trace("pauseMusic");
    backend_->pauseMusic();
    // Only playing music becomes paused. Pausing while stopped changes no state, so a later resume
    // cannot claim that music plays.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    trace("resumeMusic");
    backend_->resumeMusic();
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    // Both halves are needed: a track that runs out does not change musicState_, and a back end
    // may still call paused music active.
    return musicState_ == MusicState::Playing && backend_->isMusicActive();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // NaN keeps the current volume; 1.5 becomes 1.
    musicVolume_ = clampOr(volume, 0.0f, 1.0f, musicVolume_, "music volume");
    Trace::emit("audio", {{"op", "musicVolume"}, {"value", musicVolume_}});
    backend_->setMusicVolume(musicVolume_);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                           float gain)
{
    // 0 is never an id: a stored id of 0 means "nothing played yet".
    if (++lastId_ == 0) ++lastId_;
    const unsigned int id = lastId_;
    EffectParams params;
    params.loop = loop;
    // Zero, negative and NaN pitches all fail the comparison and become 1; 10 is cut to 8.
    params.pitch = pitch > 0.0f ? std::min(pitch, 8.0f) : 1.0f;
    // NaN falls back to the centre for pan, and to full level for gain below.
    params.pan = clampOr(pan, -1.0f, 1.0f, 0.0f, "effect pan");
    params.gain = clampOr(gain, 0.0f, 1.0f, 1.0f, "effect gain");
    Trace::emit("audio", {{"op", "playEffect"},
                          {"file", file},
                          {"loop", loop},
                          {"id", id},
                          {"pitch", params.pitch},
                          {"pan", params.pan},
                          {"gain", params.gain}});
    // The id is returned whether or not the back end could play the sound, so callers cannot tell
    // a failure from it.
    backend_->playEffect(id, file, resolve(file, "sound"), params);
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int soundId)
{
    traceId("stopEffect", soundId);
    // The id is not checked here; ignoring one that is stale or unknown is left to the back end.
    backend_->stopEffect(soundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    trace("stopAllEffects");
    backend_->stopAllEffects();
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId)
{
    traceId("pauseEffect", soundId);
    backend_->pauseEffect(soundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    trace("pauseAllEffects");
    backend_->pauseAllEffects();
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId)
{
    traceId("resumeEffect", soundId);
    backend_->resumeEffect(soundId);
}

void SimpleAudioEngine::resumeAllEffects()
{
    trace("resumeAllEffects");
    backend_->resumeAllEffects();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    // Stored before it is passed on, so a back end installed later is told the same value.
    effectsVolume_ = clampOr(volume, 0.0f, 1.0f, effectsVolume_, "effects volume");
    Trace::emit("audio", {{"op", "effectsVolume"}, {"value", effectsVolume_}});
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
