#pragma once
// A back end for tests: plays nothing and records every call with the engine's
// clock. Ops are named like the "audio" trace events: playEffect, stopEffect,
// stopAllEffects, pauseEffect, resumeEffect, pauseAllEffects, resumeAllEffects,
// playMusic, stopMusic, pauseMusic, resumeMusic, musicVolume, effectsVolume.
//
//     auto recorder = std::make_unique<RecordingAudioBackend>();
//     RecordingAudioBackend* rec = recorder.get();
//     SimpleAudioEngine::getInstance()->setBackend(std::move(recorder));
//     ... rec->records("playEffect") ...
// The pointer stays valid until the engine's back end is replaced.

#include "engine/audio/AudioBackend.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioRecord {
    double time = 0.0;
    std::string op;
    std::string file;   // as the caller named it
    bool found = true;  // the file exists (false: the engine played silence)
    bool loop = false;
    unsigned id = 0;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f;  // musicVolume, effectsVolume
};

class RecordingAudioBackend final : public AudioBackend {
  public:
    const char* getName() const override { return "recording"; }

    void playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicActive() const override { return musicActive_; }

    void playEffect(unsigned id, const std::string& file, const std::string& path,
                    const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Installing is not a call of the game's: nothing is recorded.
    void attach(float, float) override {}

    const std::vector<AudioRecord>& records() const { return records_; }
    std::vector<AudioRecord> records(std::string_view op) const;
    void clear() { records_.clear(); }
    // Lets the music run out, as a non-looping track does at its end.
    void finishMusic() { musicActive_ = false; }

  private:
    AudioRecord& add(const char* op);

    std::vector<AudioRecord> records_;
    bool musicActive_ = false;
};

}  // namespace engine
