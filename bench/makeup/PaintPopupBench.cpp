// The paint pop-up's costs on a headless GL context (Mesa's software rasteriser where there is
// no GPU): one 100-unit paint move (100 brush stamps into the 1024 x 768 canvas, one flush) and
// Done's picture (the snapshot drawn into a new render texture, read back and written as a PNG
// of 1024 x 768 with alpha into the writable folder). The Finished move case also waits for the
// GL work with a 1 x 1 read-back, so it counts the rasterising too.
//
//   bench_makeup                                     every case
//   bench_makeup --benchmark_filter=PaintMove/       stamps and the flush only

#include "bench/HeadlessGL.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"

#include "game/makeup/EyeShadow_Popup.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

constexpr float kMoveLength = 100.0f;

// An open eye-shadow pop-up in a scene of its own, painting allowed; no pop-up when no GL
// context can be made.
class PaintScene {
  public:
    PaintScene()
    {
        if (!gl_.ready()) return;
        engine::Director* director = gl_.runOnDirector(BRIDAL_ASSET_PACK_DIR);
        writable_ = HeadlessGL::useWritableFolder("bridal-bench-makeup");

        engine::Scene* scene = engine::Scene::create();
        auto* popup = new EyeShadow_Popup();
        if (!popup->init()) {
            delete popup;
            return;
        }
        popup->autorelease();
        scene->addChild(popup);
        director->runWithScene(scene);
        popup->ViewStartEntry({0, 0});
        for (int frame = 0; frame < 100; ++frame)
            director->stepFrame(1.0 / 60.0);
        popup_ = popup;
        touch_ = engine::RefPtr<engine::Touch>::adopt(new engine::Touch());
        touch_->setTouchInfo(0, {400, 400}, {400, 400});
        popup_->onTouchesBegan({touch_.get()}, nullptr);
        moveTo({400, 400});
    }
    ~PaintScene()
    {
        engine::Director::getInstance()->reset();
        if (!writable_.empty()) std::filesystem::remove_all(writable_);
    }
    PaintPopup* popup() const { return popup_; }

    // One move of the finger, back and forth across the eyelids so the stroke stays in the box.
    void move(bool back) { moveTo({back ? 400.0f : 400.0f + kMoveLength, 400.0f}); }

    // Waits for the queued GL work: one pixel read back from the canvas.
    void finish()
    {
        engine::RenderTexture* canvas = popup_->paintCanvas;
        canvas->begin();
        benchmark::DoNotOptimize(engine::Director::getInstance()->getRenderer()->readPixels(400, 400, 1, 1));
        canvas->end();
    }

  private:
    void moveTo(const engine::Vec2& p)
    {
        touch_->moveTo(p, p);
        popup_->onTouchesMoved({touch_.get()}, nullptr);
    }

    HeadlessGL gl_{1024, 768};
    std::filesystem::path writable_;
    PaintPopup* popup_ = nullptr;
    engine::RefPtr<engine::Touch> touch_;
};

void PaintMove(benchmark::State& state)
{
    PaintScene scene;
    if (!scene.popup()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool finished = state.range(0) != 0;
    bool back = false;
    for (auto _ : state) {
        scene.move(back);
        if (finished) scene.finish();
        back = !back;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMoveLength));
    state.SetLabel(finished ? "stamps, flush and GL finish" : "stamps and flush");
}
BENCHMARK(PaintMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Done(benchmark::State& state)
{
    PaintScene scene;
    if (!scene.popup()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.move(false);
    for (auto _ : state)
        scene.popup()->TakePhotoForParent();
    state.SetLabel(scene.popup()->pictureSaved ? "1024 x 768 PNG written" : "the PNG was not written");
}
BENCHMARK(Done)->Unit(benchmark::kMillisecond);

// Done's parts: the canvas read back, and its PNG encoding (no file written).
void DoneParts(benchmark::State& state)
{
    PaintScene scene;
    if (!scene.popup()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.move(false);
    engine::RefPtr<engine::Image> picture = scene.popup()->paintCanvas->newImage();
    const bool encode = state.range(0) != 0;
    for (auto _ : state) {
        if (encode)
            benchmark::DoNotOptimize(picture->encodePng(true));
        else
            benchmark::DoNotOptimize(scene.popup()->paintCanvas->newImage());
    }
    state.SetLabel(encode ? "PNG encoding" : "read-back");
}
BENCHMARK(DoneParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
