#pragma once
// What the GL benchmarks stand on: a headless context (Mesa's software rasteriser where there is
// no GPU) made current, and the engine's GL renderer started on it. A benchmark that runs scenes
// hands the renderer to the director with the asset pack first on the search paths; one that
// draws by itself keeps it. When the context or the renderer cannot be had, failure() says why
// and the benchmark skips with it.
//
//   HeadlessGL gl(1024, 768);
//   if (!gl.ready()) return state.SkipWithError(gl.failure());
//   engine::Director* director = gl.runOnDirector(BRIDAL_ASSET_PACK_DIR);

#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/GLRenderer.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class HeadlessGL {
  public:
    HeadlessGL(int width, int height, const engine::GLContextAttrs& attrs = {})
    {
        context_ = engine::GLContext::createHeadless(width, height, attrs);
        if (!context_ || !context_->makeCurrent()) {
            failure_ = "no headless GL context";
            return;
        }
        renderer_ = std::make_unique<engine::GLRenderer>(*context_);
        if (!renderer_->init()) {
            renderer_.reset();
            failure_ = "the GL renderer did not start";
            return;
        }
        started_ = renderer_.get();
    }
    ~HeadlessGL()
    {
        if (!onDirector_) return;
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(nullptr);
    }
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    bool ready() const { return failure_ == nullptr; }
    // Why the benchmark cannot run (nullptr when it can).
    const char* failure() const { return failure_; }
    engine::GLContext& context() const { return *context_; }
    // The started renderer, wherever it is now.
    engine::GLRenderer& renderer() const { return *started_; }

    // Resets the director, hands it the renderer and puts `assetPack` first on the search paths.
    // Only when ready().
    engine::Director* runOnDirector(const std::string& assetPack)
    {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(std::move(renderer_));
        onDirector_ = true;
        engine::FileUtils::getInstance()->addSearchPath(assetPack, true);
        return director;
    }
    // A folder `name` under the temp directory (with the process id), made the writable path.
    static std::filesystem::path useWritableFolder(const std::string& name)
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder.string());
        return folder;
    }

  private:
    std::unique_ptr<engine::GLContext> context_;
    std::unique_ptr<engine::GLRenderer> renderer_;
    engine::GLRenderer* started_ = nullptr;
    const char* failure_ = nullptr;
    bool onDirector_ = false;
};
