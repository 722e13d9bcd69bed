#pragma once
// A clean engine and game state for each game test: the engine fixture's running empty scene and
// virtual clock (advance() steps frames of 1/60 s), plus a fresh writable directory and settings
// store, a recording audio back end, an empty task queue, the host table's default answers and
// every shared global back at its load value; the placeholder asset pack is on the search paths.
// A file the engine cannot find fails the test
// (MissingAssetWatch), unless the test allows it with allowMissingAsset.

#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/platform/UserDefault.hpp"
#include "engine/platform/jni/JniHelper.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/EngineFixture.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/MissingAssetWatch.hpp"
#include "game/bridge/Globals.hpp"
#include "game/shell/Globals.hpp"
#include "game/toolkit/Globals.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace gametest {

class GameFixture : public enginetest::EngineFixture {
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps runs from several build folders apart.
        writable_ = std::filesystem::temp_directory_path() /
                    ("bridal-game-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(writable_);
        std::filesystem::create_directories(writable_);
        engine::FileUtils::getInstance()->setWritablePath(writable_.string());
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR);
        engine::UserDefault::getInstance()->reload();
        engine::TaskQueue::getInstance()->clear();
        engine::JniHelper::setHostHandler(nullptr);
        auto recorder = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = recorder.get();
        engine::SimpleAudioEngine::getInstance()->setBackend(std::move(recorder));
        ::restoreLoadValues();
        director()->resume();
        missingAssets_ = std::make_unique<MissingAssetWatch>();
        EngineFixture::SetUp();
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        missingAssets_->check();
        director()->resume();
        engine::TaskQueue::getInstance()->clear();
        engine::JniHelper::setHostHandler(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        std::filesystem::remove_all(writable_);
    }

    // Back to no running scene, as before the launch handler runs.
    void stopScene() { director()->reset(); }
    // `name` may be missing in this test: it loads a missing file on purpose.
    void allowMissingAsset(const std::string& name) { missingAssets_->allow(name); }

    // --- What the recorders heard and saw ---
    // The time of the first play of `file` at or after `from`; -1 when none.
    double playTime(const std::string& file, double from = 0.0) const
    {
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.time >= from - 1e-9) return r.time;
        return -1.0;
    }
    // How often `file` was played at or after `from`.
    int playCount(const std::string& file, double from = 0.0) const
    {
        int count = 0;
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.time >= from - 1e-9) ++count;
        return count;
    }
    // The id of the last play of `file`; 0 when none.
    unsigned idOf(const std::string& file) const
    {
        unsigned id = 0;
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file) id = r.id;
        return id;
    }
    bool stopped(unsigned id) const
    {
        const auto stops = audio_->records("stopEffect");
        return std::any_of(stops.begin(), stops.end(), [id](const auto& r) { return r.id == id; });
    }
    // Whether the sprite shows the picture `file`.
    static bool shows(const engine::Sprite* sprite, const std::string& file)
    {
        return sprite->getTexture() && sprite->getTexture()->getPath().ends_with("/" + file);
    }

    std::filesystem::path writable_;
    engine::RecordingAudioBackend* audio_ = nullptr;

  private:
    std::unique_ptr<MissingAssetWatch> missingAssets_;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace gametest
