// The brush painter's cost per touch move: the stamps along the segment and one upload of the
// whole canvas, on an 800 x 1000 canvas with the brush at 0.25 (the placeholder pack's
// "drawingBrush.png", 100 x 100, so 25 x 25 pixels), drawn through the engine's GL renderer on a
// headless context. Each move goes back over the same row, so every stamp paints; glFinish ends
// each one, so the upload is really done.
//
//   bench_painter                                   both moves
//   bench_painter --benchmark_filter=Move/20        one 20-px move (the target: under 1 ms)

#include "bench/HeadlessGL.hpp"

#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/bath/CCSpriteFloodFillMahendi.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 1000;
constexpr float kBrushScale = 0.25f;
constexpr float kStrokeY = 500.0f;
constexpr float kStrokeStartX = 100.0f;

// An opaque 800 x 1000 picture with a colour per column, written once as a PNG.
std::string writeCanvasPicture()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "bridal-bench-painter-canvas.png";
    std::vector<std::uint8_t> rgba(std::size_t{kCanvasWidth} * kCanvasHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>((i / 4) % kCanvasWidth);
        rgba[i + 1] = 120;
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    image->initWithRawData(rgba.data(), rgba.size(), kCanvasWidth, kCanvasHeight,
                           engine::PixelFormat::RGBA8888, false);
    image->saveToFile(path.string());
    return path.string();
}

void Move(benchmark::State& state)
{
    HeadlessGL gl(64, 48);
    if (!gl.ready()) {
        state.SkipWithError(gl.failure());
        return;
    }
    engine::Director* director = gl.runOnDirector(BRIDAL_ASSET_PACK_DIR);
    engine::SimpleAudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    const std::string picture = writeCanvasPicture();

    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.0);
    auto* painter = engine::createAutoreleased<CCSpriteFloodFillMahendi>();
    scene->addChild(painter);
    painter->createTexture(engine::Sprite::create(picture), picture.c_str());
    painter->Change_Texture(picture.c_str(), 0);
    painter->setBrushSize(kBrushScale);
    painter->setCurrentView(51);
    painter->paintEnabled = true;
    if (painter->canvasWidth != kCanvasWidth || painter->getBrushWidth() != 25) {
        state.SkipWithError("the canvas or the brush is not the size measured here");
        return;
    }

    const auto length = static_cast<float>(state.range(0));
    auto touch = engine::RefPtr<engine::Touch>::adopt(new engine::Touch());
    touch->setTouchInfo(0, {kStrokeStartX, kStrokeY}, {kStrokeStartX, kStrokeY});
    bool forward = true;
    for (auto _ : state) {
        const float x = forward ? kStrokeStartX + length : kStrokeStartX;
        touch->moveTo({x, kStrokeY}, {x, kStrokeY});
        painter->onTouchesMoved(touch.get(), nullptr);
        glFinish();
        forward = !forward;
    }
    state.counters["stamps"] = static_cast<double>((static_cast<int>(length) + 3) / 4);

    std::remove(picture.c_str());
}

}  // namespace

BENCHMARK(Move)->Arg(20)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
