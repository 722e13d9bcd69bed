#pragma once
// The toolkit tests' fixture: the engine fixture's running scene and virtual clock, with a
// recording audio back end stamped with the director's time, and the voice channel back at
// its load value.

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/scene/EngineFixture.hpp"

#include "game/toolkit/Globals.hpp"

#include <memory>
#include <string>
#include <vector>

namespace toolkittest {

class ToolkitFixture : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto recorder = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = recorder.get();
        audioEngine()->setBackend(std::move(recorder));
        audioEngine()->setClock([] { return engine::Director::getInstance()->getTotalTime(); });
        TagVocal = 0;
    }

    void TearDown() override
    {
        audioEngine()->setClock(nullptr);
        audioEngine()->setBackend(nullptr);
        audio_ = nullptr;
        EngineFixture::TearDown();
    }

    static engine::SimpleAudioEngine* audioEngine() { return engine::SimpleAudioEngine::getInstance(); }

    // The files of the effects played so far, in order.
    std::vector<std::string> played() const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            files.push_back(r.file);
        return files;
    }
    // The ids stopped one by one so far, in order.
    std::vector<unsigned> stopped() const
    {
        std::vector<unsigned> ids;
        for (const auto& r : audio_->records("stopEffect"))
            ids.push_back(r.id);
        return ids;
    }
    // The id of the last effect played (0 when none).
    unsigned lastPlayedId() const
    {
        const auto plays = audio_->records("playEffect");
        return plays.empty() ? 0u : plays.back().id;
    }

    engine::RecordingAudioBackend* audio_ = nullptr;
};

}  // namespace toolkittest
