// Sprite throughput: N alpha-blended 26 x 37 sprites bouncing on an 800 x 600
// target, drawn through the engine's GL renderer and through SDL2's own renderer
// on its opengles2 back end, both headless, both with nearest-pixel sampling (SDL's
// default scale quality) and the premultiplied blend. Each frame ends with a 1 x 1
// pixel read-back so that it is really finished. For each renderer the program
// finds the largest N whose mean frame time stays within 1/60 s (the two searches
// take turns, trial by trial), and prints the ratio.
//
//   bench_sprites                      frame costs at fixed counts, then the search
//   bench_sprites --benchmark_filter=Frame   frame costs only
//   bench_sprites --benchmark_filter=Slicing the engine with no slicing, fixed 2048-quad slices and the
//                                            tuner that picks between them (run it on a quiet and on a
//                                            loaded machine: the tuned row should match the better one)

#include "bench/HeadlessGL.hpp"

#include "engine/render/GLRenderer.hpp"
#include "engine/render/Texture2D.hpp"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kTargetWidth = 800;
constexpr int kTargetHeight = 600;
constexpr int kSpriteWidth = 26;
constexpr int kSpriteHeight = 37;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A soft-edged disc, premultiplied, so blending has real work on every pixel.
std::vector<std::uint8_t> spritePixels()
{
    std::vector<std::uint8_t> rgba(std::size_t{kSpriteWidth} * kSpriteHeight * 4);
    for (int y = 0; y < kSpriteHeight; ++y) {
        for (int x = 0; x < kSpriteWidth; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSpriteWidth - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSpriteHeight - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
            const float alpha = std::fmax(0.0f, std::fmin(1.0f, (1.0f - d) * 3.0f)) * 0.9f + 0.05f;
            std::uint8_t* p = &rgba[(std::size_t(y) * kSpriteWidth + std::size_t(x)) * 4];
            p[0] = static_cast<std::uint8_t>(255.0f * alpha);
            p[1] = static_cast<std::uint8_t>(160.0f * alpha);
            p[2] = static_cast<std::uint8_t>(60.0f * alpha);
            p[3] = static_cast<std::uint8_t>(255.0f * alpha);
        }
    }
    return rgba;
}

struct Bouncer {
    float x, y, vx, vy;
};

// The same seeded motion for both renderers.
class Flock {
  public:
    explicit Flock(std::size_t n)
    {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> px(0.0f, kTargetWidth - kSpriteWidth);
        std::uniform_real_distribution<float> py(0.0f, kTargetHeight - kSpriteHeight);
        std::uniform_real_distribution<float> v(-3.0f, 3.0f);
        sprites_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            sprites_.push_back({px(random), py(random), v(random), v(random)});
    }
    void step()
    {
        for (Bouncer& b : sprites_) {
            b.x += b.vx;
            b.y += b.vy;
            if (b.x < 0 || b.x > kTargetWidth - kSpriteWidth) b.vx = -b.vx;
            if (b.y < 0 || b.y > kTargetHeight - kSpriteHeight) b.vy = -b.vy;
        }
    }
    const std::vector<Bouncer>& sprites() const { return sprites_; }

  private:
    std::vector<Bouncer> sprites_;
};

// One renderer under test: draws one whole frame of the flock and waits for it.
class Scene {
  public:
    virtual ~Scene() = default;
    // Makes this renderer's GL context the current one.
    virtual void activate() = 0;
    virtual void frame(const Flock& flock) = 0;
};

class EngineScene : public Scene {
  public:
    bool init()
    {
        gl_ = std::make_unique<HeadlessGL>(kTargetWidth, kTargetHeight);
        if (!gl_->ready()) return false;
        renderer_ = &gl_->renderer();
        renderer_->setDesignSize({kTargetWidth, kTargetHeight});
        const std::vector<std::uint8_t> pixels = spritePixels();
        texture_ = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
        texture_->initWithData(pixels.data(), pixels.size(), engine::PixelFormat::RGBA8888, kSpriteWidth,
                               kSpriteHeight, {kSpriteWidth, kSpriteHeight});
        texture_->setPremultipliedAlpha(true);
        texture_->setAliasTexParameters();
        return true;
    }
    void activate() override { gl_->context().makeCurrent(); }
    // 0 no slicing, 1 fixed slices of 2048 quads, 2 the tuner's choice (what init() sets up).
    void setSlicing(int mode)
    {
        if (mode == 2)
            renderer_->setSubmitSliceTuned(2048);
        else
            renderer_->setSubmitSlice(mode == 1 ? 2048 : 0);
    }
    void frame(const Flock& flock) override
    {
        renderer_->beginFrame({0.1f, 0.1f, 0.2f, 1.0f});
        const engine::Color4B white = engine::Color4B::WHITE;
        for (const Bouncer& b : flock.sprites()) {
            const float x1 = b.x + kSpriteWidth, y1 = b.y + kSpriteHeight;
            const engine::V2F_C4B_T2F_Quad quad = {{{b.x, b.y}, white, {0, 1}},
                                                   {{x1, b.y}, white, {1, 1}},
                                                   {{b.x, y1}, white, {0, 0}},
                                                   {{x1, y1}, white, {1, 0}}};
            renderer_->drawQuads(texture_.get(), engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
        }
        renderer_->endFrame();
        std::uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel);
    }

  private:
    std::unique_ptr<HeadlessGL> gl_;
    engine::GLRenderer* renderer_ = nullptr;
    engine::RefPtr<engine::Texture2D> texture_;  // goes before the context
};

class SdlScene : public Scene {
  public:
    bool init()
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
        window_ = SDL_CreateWindow("sprites", 0, 0, kTargetWidth, kTargetHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return fail("SDL_CreateWindow");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) return fail("SDL_CreateRenderer");
        glContext_ = SDL_GL_GetCurrentContext();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        if (SDL_strcmp(info.name, "opengles2") != 0) return fail("the opengles2 back end");
        std::vector<std::uint8_t> pixels = spritePixels();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     kSpriteWidth, kSpriteHeight);
        if (!texture_) return fail("SDL_CreateTexture");
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), kSpriteWidth * 4);
        // The same premultiplied blend as the engine's sprites.
        SDL_SetTextureBlendMode(texture_, SDL_ComposeCustomBlendMode(
                                              SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
        return true;
    }
    ~SdlScene() override
    {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void activate() override
    {
        // SDL skips a make-current it believes done, and the engine's context may
        // have been made current behind its back: release first, then bind again.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_MakeCurrent(window_, glContext_);
    }
    void frame(const Flock& flock) override
    {
        SDL_SetRenderDrawColor(renderer_, 26, 26, 51, 255);
        SDL_RenderClear(renderer_);
        for (const Bouncer& b : flock.sprites()) {
            // SDL's y runs down; the motion is symmetric, so only the count matters.
            const SDL_FRect dst = {b.x, b.y, kSpriteWidth, kSpriteHeight};
            SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);
        }
        std::uint32_t pixel = 0;
        const SDL_Rect one = {0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        SDL_RenderPresent(renderer_);
    }

  private:
    bool fail(const char* what)
    {
        std::fprintf(stderr, "SDL: %s failed: %s\n", what, SDL_GetError());
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_GLContext glContext_ = nullptr;
};

std::unique_ptr<Scene> makeScene(int kind)
{
    if (kind == 0) {
        auto scene = std::make_unique<EngineScene>();
        return scene->init() ? std::move(scene) : nullptr;
    }
    auto scene = std::make_unique<SdlScene>();
    return scene->init() ? std::move(scene) : nullptr;
}

const char* kindName(int kind) { return kind == 0 ? "engine GLRenderer" : "SDL_Renderer opengles2"; }

// Mean frame time in ms over `frames` frames after a short warm-up.
double meanFrameMs(Scene& scene, std::size_t sprites, int frames)
{
    Flock flock(sprites);
    for (int i = 0; i < 5; ++i) {
        flock.step();
        scene.frame(flock);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        flock.step();
        scene.frame(flock);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / frames;
}

// Whether n sprites hold 60 fps: the mean over 60 frames, best of three runs, so
// that other work on the machine disturbs the answer less.
bool holds60(Scene& scene, std::size_t n)
{
    double best = meanFrameMs(scene, n, 60);
    for (int run = 1; run < 3 && best > kFrameBudgetMs; ++run)
        best = std::min(best, meanFrameMs(scene, n, 60));
    return best <= kFrameBudgetMs;
}

// The search for the largest count (to within 1 %) whose frames hold 60 fps:
// doubling from 1000 until a count fails, then bisection.
class CountSearch {
  public:
    bool done() const { return done_; }
    std::size_t candidate() const { return next_; }
    std::size_t largest() const { return held_; }
    void record(bool held)
    {
        (held ? held_ : failed_) = next_;
        if (failed_ == 0) {
            next_ *= 2;
            done_ = next_ > 4000000;
        } else if (failed_ - held_ <= std::max<std::size_t>(held_ / 100, 50)) {
            done_ = true;
        } else {
            next_ = (held_ + failed_) / 2;
        }
    }

  private:
    std::size_t held_ = 0, failed_ = 0, next_ = 1000;
    bool done_ = false;
};

std::size_t g_largest[2] = {0, 0};

void BM_Frame(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    std::unique_ptr<Scene> scene = makeScene(kind);
    if (!scene) {
        state.SkipWithError("renderer unavailable");
        return;
    }
    Flock flock(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        flock.step();
        scene->frame(flock);
    }
    state.SetLabel(kindName(kind));
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.range(1)),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Frame)->ArgsProduct({{0, 1}, {1000, 10000}})->Unit(benchmark::kMillisecond);

void BM_Slicing(benchmark::State& state)
{
    auto scene = std::make_unique<EngineScene>();
    if (!scene->init()) {
        state.SkipWithError("renderer unavailable");
        return;
    }
    scene->activate();
    const int mode = static_cast<int>(state.range(0));
    scene->setSlicing(mode);
    Flock flock(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        flock.step();
        scene->frame(flock);
    }
    state.SetLabel(mode == 0 ? "no slicing" : mode == 1 ? "2048-quad slices" : "tuned");
}
BENCHMARK(BM_Slicing)->ArgsProduct({{0, 1, 2}, {3000, 10000}})->MinTime(2.0)->Unit(benchmark::kMillisecond);

// Both searches step in turn, one trial each, so that both see the machine as it is
// at the time (other work on it changes the answers a lot).
void BM_SpritesAt60FpsSideBySide(benchmark::State& state)
{
    std::unique_ptr<Scene> scenes[2] = {makeScene(0), makeScene(1)};
    if (!scenes[0] || !scenes[1]) {
        state.SkipWithError("renderer unavailable");
        return;
    }
    for (auto _ : state) {
        CountSearch searches[2];
        while (!searches[0].done() || !searches[1].done()) {
            for (int kind = 0; kind < 2; ++kind) {
                if (searches[kind].done()) continue;
                scenes[kind]->activate();
                searches[kind].record(holds60(*scenes[kind], searches[kind].candidate()));
            }
        }
        for (int kind = 0; kind < 2; ++kind)
            g_largest[kind] = searches[kind].largest();
    }
    state.counters["engine"] = static_cast<double>(g_largest[0]);
    state.counters["sdl"] = static_cast<double>(g_largest[1]);
    state.counters["ratio"] =
        g_largest[1] ? static_cast<double>(g_largest[0]) / static_cast<double>(g_largest[1]) : 0.0;
}
BENCHMARK(BM_SpritesAt60FpsSideBySide)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_largest[0] && g_largest[1]) {
        std::printf("\nLargest sprite count at 60 fps (800x600, 26x37 alpha-blended):\n");
        std::printf("  %-24s %8zu\n  %-24s %8zu\n  ratio %.2fx\n", kindName(0), g_largest[0], kindName(1),
                    g_largest[1], static_cast<double>(g_largest[0]) / static_cast<double>(g_largest[1]));
    }
    return 0;
}
