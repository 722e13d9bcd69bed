/*
 * Plays no sound and writes down each call as a record with its time, so that the calls can be
 * looked up afterwards. The operations go through add, which appends the record, and then fill in
 * the fields that matter to them. Only starting and stopping music also change musicActive_.
 */
#include "engine/audio/RecordingAudioBackend.hpp"

namespace engine {

// The returned reference points into records_, so callers fill it in before another record is
// added. The time is 0 while no clock is set.
AudioRecord& RecordingAudioBackend::add(const char* op)
{
    AudioRecord& r = records_.emplace_back();
    r.time = now();
    r.op = op;
    return r;
}

void RecordingAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop)
{
    AudioRecord& r = add("playMusic");
    r.file = file;
    // An empty path means the sound file is missing; the call is still recorded, with found false.
    r.found = !path.empty();
    r.loop = loop;
    musicActive_ = true;
}

void RecordingAudioBackend::stopMusic()
{
    add("stopMusic");
    musicActive_ = false;
}

// Pausing leaves musicActive_ alone, because paused music still counts as active.
void RecordingAudioBackend::pauseMusic() { add("pauseMusic"); }
void RecordingAudioBackend::resumeMusic() { add("resumeMusic"); }
// Recorded as "musicVolume", without the "set"; a lookup has to use that name. The effects volume
// follows the same pattern.
void RecordingAudioBackend::setMusicVolume(float volume) { add("musicVolume").volume = volume; }

void RecordingAudioBackend::playEffect(unsigned id, const std::string& file, const std::string& path,
                                       const EffectParams& params)
{
    AudioRecord& r = add("playEffect");
    r.file = file;
    r.found = !path.empty();
    r.id = id;
    r.loop = params.loop;
    r.pitch = params.pitch;
    r.pan = params.pan;
    r.gain = params.gain;
}

void RecordingAudioBackend::stopEffect(unsigned id) { add("stopEffect").id = id; }
void RecordingAudioBackend::stopAllEffects() { add("stopAllEffects"); }
void RecordingAudioBackend::pauseEffect(unsigned id) { add("pauseEffect").id = id; }
void RecordingAudioBackend::resumeEffect(unsigned id) { add("resumeEffect").id = id; }
void RecordingAudioBackend::pauseAllEffects() { add("pauseAllEffects"); }
void RecordingAudioBackend::resumeAllEffects() { add("resumeAllEffects"); }
void RecordingAudioBackend::setEffectsVolume(float volume) { add("effectsVolume").volume = volume; }

// Returns copies in the order of the calls, and an empty list when no record has that name.
std::vector<AudioRecord> RecordingAudioBackend::records(std::string_view op) const
{
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : records_)
        if (r.op == op) out.push_back(r);
    return out;
}

}  // namespace engine
