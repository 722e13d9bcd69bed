#pragma once
// The makeup chair on the placeholder asset pack, driven by touches through the input driver as
// a player would, with the launch handler's wide layout in place. Points are in the space of the
// node given (the chair layer or a pop-up) and come from the nodes' boxes where they can, so the
// tests follow the layout rather than restate it. Sounds are read from the recording back end,
// Java calls and files from the trace.

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/GameFixture.hpp"
#include "game/makeup/Phase8.hpp"
#include "game/toolkit/Globals.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace makeuptest {

using engine::Sprite;
using engine::Vec2;

class ChairFixture : public gametest::GameFixture {
  protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        isIphone5 = true;
        I5_Width = 120;
        I5_Width1 = 44;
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

    // Runs a new chair and steps one frame; the chair's clock starts at its build.
    void startChair()
    {
        director()->replaceScene(Phase8::createScene());
        advanceFrames(1);
        chair_ = static_cast<Phase8*>(director()->getRunningScene()->getChildren().front());
    }
    // Past the opening line's hold (built at 0, the line at 1.5 s holds 5.36 s).
    void pastOpening() { advance(7.0); }

    // --- Touches in the space of `space` (the chair by default); a frame per event ---
    void down(const Vec2& p, const engine::Node* space = nullptr) { send(0, p, space, 'd'); }
    void move(const Vec2& p, const engine::Node* space = nullptr) { send(0, p, space, 'm'); }
    void up(const Vec2& p, const engine::Node* space = nullptr) { send(0, p, space, 'u'); }
    void tap(const Vec2& p, const engine::Node* space = nullptr)
    {
        down(p, space);
        up(p, space);
    }
    void send(int finger, const Vec2& p, const engine::Node* space, char kind)
    {
        const Vec2 w = (space ? space : chair_)->convertToWorldSpace(p);
        if (kind == 'd') input_.touchDown(finger, w.x, w.y);
        if (kind == 'm') input_.touchMove(finger, w.x, w.y);
        if (kind == 'u') input_.touchUp(finger, w.x, w.y);
        advanceFrames(1);
    }
    // The centre of a node's box, in its parent's space.
    static Vec2 centreOf(const engine::Node* node)
    {
        const engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // The centre of a panel tool, in the chair's space.
    Vec2 toolPoint(Phase8Tool tool) const
    {
        return centreOf(chair_->panelTools[static_cast<std::size_t>(tool)]);
    }

    // --- What happened ---
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    int playCount(const std::string& file, double from = 0.0) const
    {
        const auto files = playedSince(from);
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    std::vector<std::string> javaCallsSince(std::size_t first) const { return javaMethods(*trace_, first); }
    std::size_t javaCallCount() const { return trace_->events("java").size(); }
    double now() const { return director()->getTotalTime(); }

    engine::InputDriver input_;
    std::unique_ptr<engine::TraceCapture> trace_;
    Phase8* chair_ = nullptr;
    std::vector<std::string> savedPaths_;
};

}  // namespace makeuptest
