#pragma once
// The honeymoon scenes' tests: the screens' fixture (asset pack, launch globals, timed trace,
// audio recorder on the virtual clock) plus fingers in a layer's own coordinates, batches of
// moves delivered in one frame (each still its own move event), and questions about sounds.

#include "engine/core/Random.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

#include "game/honeymoon/SunScreen_Option.hpp"
#include "game/shell/ScreenFixture.hpp"

#include <string>
#include <vector>

namespace honeymoontest {

using engine::Vec2;

class HoneymoonFixture : public screentest::ScreenFixture {
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        SelectedSunScreen = 0;
    }

    // --- One finger, in the coordinates of `space`; each call's events land in one frame ---
    void down(const engine::Node* space, const Vec2& p)
    {
        const Vec2 w = space->convertToWorldSpace(p);
        input_.touchDown(0, w.x, w.y);
        advanceFrames(1);
    }
    // `count` move events to `p` and a point beside it in turn, all in the next frame.
    void moves(const engine::Node* space, const Vec2& p, int count)
    {
        for (int i = 0; i < count; ++i) {
            const Vec2 w = space->convertToWorldSpace(p + Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0.0f));
            input_.touchMove(0, w.x, w.y);
        }
        advanceFrames(1);
    }
    void up(const engine::Node* space, const Vec2& p)
    {
        const Vec2 w = space->convertToWorldSpace(p);
        input_.touchUp(0, w.x, w.y);
        advanceFrames(1);
    }
    void tap(const engine::Node* space, const Vec2& p)
    {
        down(space, p);
        up(space, p);
    }

    // The centre of a node's box, in its parent's coordinates.
    static Vec2 centreOf(const engine::Node* node)
    {
        const engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Taps a node's centre (the node's parent is `space`).
    void tapNode(const engine::Node* node) { tap(node->getParent(), centreOf(node)); }

    // --- Sounds ---
    // The files played from `from` on, in order.
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    // The time of the first play of `file` from `from` on; -1 when none.
    double playTime(const std::string& file, double from = 0.0) const
    {
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.time >= from - 1e-9) return r.time;
        return -1.0;
    }
    int playCount(const std::string& file) const
    {
        int count = 0;
        for (const auto& r : audio_->records("playEffect"))
            count += r.file == file ? 1 : 0;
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
    // Whether the effect `id` was started and nothing has stopped it since.
    bool sounding(unsigned id) const
    {
        bool on = false;
        for (const auto& r : audio_->records()) {
            if (r.op == "playEffect" && r.id == id) on = true;
            if ((r.op == "stopEffect" && r.id == id) || r.op == "stopAllEffects") on = false;
        }
        return on;
    }
    // Whether the last play of `file` loops and still sounds.
    bool loopSounding(const std::string& file) const
    {
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.id == idOf(file)) return r.loop && sounding(r.id);
        return false;
    }

    static bool shows(const engine::Sprite* sprite, const std::string& file)
    {
        return sprite->getTexture() && sprite->getTexture()->getPath().ends_with("/" + file);
    }

    // The scene class that a replacement asked for last ("" when none).
    std::string lastReplacement() const
    {
        const auto replaces = trace().replaces();
        return replaces.empty() ? "" : replaces.back().event.fieldText("class");
    }
};

}  // namespace honeymoontest
