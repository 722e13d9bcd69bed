#pragma once
// A ceremony scene running on the placeholder asset pack in the launch handler's wide layout,
// driven by touches through the input driver as a player would. Points are taken from the
// nodes' boxes, so the tests follow the layout rather than restate it.

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Scene.hpp"

#include "game/GameFixture.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ceremonytest {

using engine::Vec2;

template <class Layer> class CeremonyFixture : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        isIphone5 = true;
        I5_Width = 120;
        I5_Width1 = 44;
        RunningLevel = 12;
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        engine::SimpleAudioEngine::getInstance()->setClock([] { return director()->getTotalTime(); });
        trace_ = std::make_unique<engine::TraceCapture>();
    }

    void TearDown() override
    {
        trace_.reset();
        engine::SimpleAudioEngine::getInstance()->setClock(nullptr);
        GameFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Runs the scene's own createScene and steps the frame in which it enters.
    Layer* open()
    {
        // The scene's actions count from its build; they first step in the frame it enters.
        start_ = director()->getTotalTime();
        director()->replaceScene(Layer::createScene());
        advanceFrames(1);
        layer_ = runningLayer<Layer>();
        return layer_;
    }

    // The running scene's first child as `T`, or nullptr when it is another class.
    template <class T> static T* runningLayer()
    {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // Seconds since the scene was opened.
    double sinceOpen() const { return director()->getTotalTime() - start_; }
    // Steps until `seconds` after the scene was opened.
    void advanceTo(double seconds) { advance(seconds - sinceOpen()); }

    // --- Touches, each event in a frame of its own ---
    void tapWorld(const Vec2& w)
    {
        input_.touchDown(0, w.x, w.y);
        advanceFrames(1);
        input_.touchUp(0, w.x, w.y);
        advanceFrames(1);
    }
    // A tap at the centre of a node's box.
    void tap(const engine::Node* node)
    {
        if (!node || !node->getParent()) {
            ADD_FAILURE() << "no node to tap";
            return;
        }
        tapWorld(worldCentreOf(node));
    }
    // A tap at a point of the layer's space.
    void tapAt(const Vec2& layerPoint) { tapWorld(layer_->convertToWorldSpace(layerPoint)); }

    static Vec2 worldCentreOf(const engine::Node* node)
    {
        if (!node || !node->getParent()) return {};
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }

    // --- What happened ---
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    bool played(const std::string& file, double from = 0.0) const
    {
        const auto files = playedSince(from);
        return std::find(files.begin(), files.end(), file) != files.end();
    }
    std::vector<std::string> javaCalls() const { return javaMethods(*trace_); }
    std::vector<std::string> replacedWith() const
    {
        std::vector<std::string> classes;
        for (const auto& e : trace_->events("replace"))
            classes.push_back(e.fieldText("class"));
        return classes;
    }

    engine::InputDriver input_;
    Layer* layer_ = nullptr;
    double start_ = 0.0;
    std::unique_ptr<engine::TraceCapture> trace_;
    std::vector<std::string> savedPaths_;
};

}  // namespace ceremonytest
