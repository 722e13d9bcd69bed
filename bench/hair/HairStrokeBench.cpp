// The cost of one stroke move of a hair design: a 100-unit segment of the brush trail, stamped
// one sprite per unit into the design's 1024 x 768 trail texture and flushed, on a headless GL
// context (Mesa's software rasteriser where there is no GPU). The Finished case also waits for
// the GL work with a 1 x 1 read-back, so it counts the rasterising too.
//
//   bench_hair                                      both cases
//   bench_hair --benchmark_filter=StrokeMove/       stamps and the flush only

#include "bench/HeadlessGL.hpp"

#include "engine/director/Director.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"

#include "game/hair/HairDesign1.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStrokeLength = 100.0f;

// A running HairDesign1 scene on a GL renderer; nullptr when no context can be made.
class StrokeScene {
  public:
    StrokeScene()
    {
        if (!gl_.ready()) return;
        engine::Director* director = gl_.runOnDirector(BRIDAL_ASSET_PACK_DIR);
        director->runWithScene(HairDesign1::createScene());
        director->stepFrame(0.0);
        design_ = static_cast<HairDesign*>(director->getRunningScene()->getChildren().front());
    }
    HairDesign* design() const { return design_; }

    // One move's segment, back and forth across the head so the trail stays on the texture.
    void move(bool back)
    {
        const engine::Vec2 from(300.0f, 400.0f), to(300.0f + kStrokeLength, 400.0f);
        design_->trailStart = back ? to : from;
        design_->trailEnd = back ? from : to;
        design_->Draw_Line();
    }

    // Waits for the queued GL work: one pixel read back from the trail texture.
    void finish()
    {
        engine::RenderTexture* trail = design_->trailTexture;
        trail->begin();
        benchmark::DoNotOptimize(engine::Director::getInstance()->getRenderer()->readPixels(300, 400, 1, 1));
        trail->end();
    }

  private:
    HeadlessGL gl_{1024, 768};
    HairDesign* design_ = nullptr;
};

void StrokeMove(benchmark::State& state)
{
    StrokeScene scene;
    if (!scene.design()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool finished = state.range(0) != 0;
    bool back = false;
    for (auto _ : state) {
        scene.move(back);
        back = !back;
        if (finished) scene.finish();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kStrokeLength));
}

}  // namespace

BENCHMARK(StrokeMove)->Arg(0)->Arg(1)->ArgNames({"finished"})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
