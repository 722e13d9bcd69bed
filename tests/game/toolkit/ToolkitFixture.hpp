#pragma once
// The toolkit tests' fixture: the engine fixture's running scene and virtual clock, with a
// recording audio back end stamped with the director's time, and the voice channel back at
// its load value, and the placeholder asset pack on the search paths. A file the engine cannot find fails the
// test (MissingAssetWatch), unless the test allows it with allowMissingAsset.

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/EngineFixture.hpp"

#include "game/MissingAssetWatch.hpp"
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
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR);
        missingAssets_ = std::make_unique<gametest::MissingAssetWatch>();
    }

    void TearDown() override
    {
        audioEngine()->setClock(nullptr);
        audioEngine()->setBackend(nullptr);
        audio_ = nullptr;
        EngineFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        missingAssets_->check();
    }

    // `name` may be missing in this test: it loads a missing file on purpose.
    void allowMissingAsset(const std::string& name) { missingAssets_->allow(name); }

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

  private:
    std::unique_ptr<gametest::MissingAssetWatch> missingAssets_;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace toolkittest
