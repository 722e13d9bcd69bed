// Scene changes and picture decoding, on the placeholder pack and a headless GL context.
//
//   bench_loading --benchmark_filter=ChangeFrame   the frame that builds, loads and draws a new
//                                                  scene: the story pop-up to the bath and the
//                                                  splash to the title, with the frame's pictures
//                                                  decoded side by side (as the game runs) and one
//                                                  by one (as before): the first should be under
//                                                  16.7 ms
//   bench_loading --benchmark_filter=Decode        the same PNG bytes decoded by raw libpng (to
//                                                  straight RGBA) and by the engine (to premultiplied
//                                                  RGBA or RGB): the engine should be at least 0.95x
//
// The pack is the build's (BRIDAL_ASSET_PACK_DIR); every iteration empties the texture cache so
// that each change decodes and uploads its pictures again.

#include "app/JavaPartStandIn.hpp"
#include "bench/HeadlessGL.hpp"

#include "engine/director/Director.hpp"
#include "engine/director/GLView.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

#include "game/shell/MainScreen.hpp"
#include "game/shell/Navigation.hpp"
#include "game/shell/main.hpp"
#include "game/toolkit/Globals.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <png.h>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game set up as the headless host sets it up, launched, on its title screen.
class Game {
  public:
    static Game& get()
    {
        static Game game;
        return game;
    }
    bool ready() const { return ready_; }

  private:
    Game()
    {
        host::JavaPartStandIn::install();
        bridal_android_app_init(nullptr);
        engine::Application* app = engine::Application::getInstance();
        if (!app) return;
        app->prepareGLContextAttrs();
        gl_ = std::make_unique<HeadlessGL>(1024, 768, engine::Application::getGLContextAttrs());
        if (!gl_->ready()) return;
        engine::Director* director = gl_->runOnDirector(BRIDAL_ASSET_PACK_DIR);
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1024.0f, 768.0f);
        director->setOpenGLView(view);
        HeadlessGL::useWritableFolder("bridal-bench-loading");
        app->launch();
        for (int i = 0; i < 60; ++i)
            director->stepFrame(kFrame);
        ready_ = true;
    }

    std::unique_ptr<HeadlessGL> gl_;
    bool ready_ = false;
};

// Times one frame that runs `change` and draws its result, waiting for the drawing to finish.
// Side by side: the change runs inside the frame (as the game's own changes do), so its pictures
// decode on the worker threads. One by one: it runs before the frame, outside its batch.
template <class Change> void changeFrame(benchmark::State& state, Change change)
{
    if (!Game::get().ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool sideBySide = state.range(0) == 1;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // An empty scene in between lets every picture of the last change go.
        director->replaceScene(engine::Scene::create());
        director->stepFrame(kFrame);
        director->stepFrame(kFrame);
        engine::TextureCache::getInstance()->removeUnusedTextures();
        glFinish();
        state.ResumeTiming();
        if (sideBySide)
            engine::TaskQueue::getInstance()->post(change);
        else
            change();
        director->stepFrame(kFrame);
        glFinish();
    }
    state.SetLabel(sideBySide ? "side by side" : "one by one");
}

void ChangeFrameStoryToBath(benchmark::State& state)
{
    changeFrame(state, [] {
        RunningLevel = 1;
        Navigation();  // the bath opens without a transition
    });
}

void ChangeFrameSplashToTitle(benchmark::State& state)
{
    changeFrame(state, [] { engine::Director::getInstance()->replaceScene(MainScreen::createScene()); });
}

// A frame of the bath once it runs, for scale: what the change frame costs beyond it is the change.
void SteadyFrameBath(benchmark::State& state)
{
    if (!Game::get().ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    RunningLevel = 1;
    Navigation();
    for (int i = 0; i < 10; ++i)
        director->stepFrame(kFrame);
    for (auto _ : state) {
        director->stepFrame(kFrame);
        glFinish();
    }
}

BENCHMARK(SteadyFrameBath)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChangeFrameStoryToBath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChangeFrameSplashToTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest pictures of the pack, read into memory once.
const std::vector<std::vector<std::uint8_t>>& samplePngs()
{
    static const std::vector<std::vector<std::uint8_t>> files = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIDAL_ASSET_PACK_DIR))
            if (entry.is_regular_file() && entry.path().extension() == ".png") paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
            return std::filesystem::file_size(a) > std::filesystem::file_size(b);
        });
        paths.resize(std::min<std::size_t>(paths.size(), 40));
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return bytes;
    }();
    return files;
}

void DecodeRawLibpng(benchmark::State& state)
{
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (const auto& file : samplePngs()) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) continue;
            image.format = PNG_FORMAT_RGBA;
            out.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void DecodeEngine(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& file : samplePngs()) {
            engine::Image image;
            image.initWithImageData(file.data(), file.size(), "bench");
            benchmark::DoNotOptimize(image.getData());
        }
    }
}

BENCHMARK(DecodeRawLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
