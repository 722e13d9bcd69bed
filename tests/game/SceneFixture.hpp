#pragma once
// What every scene test stands on: the game fixture, with the globals where a launch leaves them
// (the wide layout, the navigation table, the choice arrays), the placeholder asset pack first on
// the search paths (its picture sizes are the touch areas and hit boxes), the audio recorder
// stamped with the director's clock, and one trace recorder whose events carry their times.
// Touches go through the input driver as a player's would, in the space of a node (the opened
// layer by default), each event in a frame of its own. The queries read what the recorders saw.

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"

#include "game/GameFixture.hpp"
#include "game/shell/Globals.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gametest {

class SceneFixture : public GameFixture {
  protected:
    // A frame and a half: how far an event may land from its time on the 1/60-s clock.
    static constexpr double kSlack = 1.5 / 60.0;

    void SetUp() override
    {
        GameFixture::SetUp();
        applyLaunchValues();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        engine::SimpleAudioEngine::getInstance()->setClock([] { return director()->getTotalTime(); });
        trace_ = std::make_unique<engine::TraceCapture>([] { return director()->getTotalTime(); });
    }

    void TearDown() override
    {
        trace_.reset();
        shown_.clear();
        engine::SimpleAudioEngine::getInstance()->setClock(nullptr);
        GameFixture::TearDown();
    }

    // Runs the scene `createScene` builds, steps the frame in which it enters and returns its
    // layer (the test fails when the scene holds none of class T). The scene's actions count
    // from its build; sinceOpen() counts from there too.
    template <class T> T* open(engine::Scene* (*createScene)() = &T::createScene)
    {
        opened_ = now();
        director()->replaceScene(createScene());
        advanceFrames(1);
        T* layer = runningLayer<T>();
        if (!layer) throw std::logic_error("the scene holds no layer of the class opened");
        layer_ = layer;
        return layer;
    }
    // The running scene's first child as T, or nullptr when it is another class.
    template <class T> static T* runningLayer()
    {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // Builds screen T now and makes it the running scene at the next frame, which is stepped
    // (handed over as a transition does, so the trace holds no replacement of the test's own).
    template <class T> T* show()
    {
        engine::Scene* scene = T::createScene();
        T* layer = scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
        if (!layer) throw std::logic_error("the screen's scene holds no layer of its class");
        shown_.push_back(engine::RefPtr<engine::Node>(layer));
        director()->setNextScene(scene);
        advanceFrames(1);
        return layer;
    }
    // The running scene's class, once no transition runs.
    static std::string runningScene() { return director()->getRunningScene()->getTraceName(); }

    // Steps frames until the virtual time reaches `seconds` (rounded to the nearest frame).
    void advanceTo(double seconds)
    {
        while (now() + kFrame / 2.0 < seconds)
            advanceFrames(1);
    }
    // Steps frames until `done` holds, for at most `seconds`; when it never does the test fails,
    // naming `what`, and false comes back.
    template <class Done> bool advanceUntil(Done done, double seconds, const std::string& what)
    {
        const double until = now() + seconds;
        while (!done()) {
            if (now() >= until) {
                ADD_FAILURE() << what << ": not within " << seconds << " s";
                return false;
            }
            advanceFrames(1);
        }
        return true;
    }
    // When the last open() began, and the seconds since.
    double openedAt() const { return opened_; }
    double sinceOpen() const { return now() - opened_; }
    // Steps until `seconds` after the last open().
    void advanceSinceOpen(double seconds) { advance(seconds - sinceOpen()); }

    // --- Touches in the space of `space` (the opened layer when none; the world when neither) ---
    void down(const engine::Vec2& p, const engine::Node* space = nullptr, int finger = 0)
    {
        send(TouchKind::Down, world(p, space), finger);
    }
    void move(const engine::Vec2& p, const engine::Node* space = nullptr, int finger = 0)
    {
        send(TouchKind::Move, world(p, space), finger);
    }
    void up(const engine::Vec2& p, const engine::Node* space = nullptr, int finger = 0)
    {
        send(TouchKind::Up, world(p, space), finger);
    }
    void tap(const engine::Vec2& p, const engine::Node* space = nullptr)
    {
        down(p, space);
        up(p, space);
    }
    // A tap at the centre of a node's box.
    void tapNode(const engine::Node* node)
    {
        if (!node || !node->getParent()) {
            ADD_FAILURE() << "no node to tap";
            return;
        }
        tapWorld(worldCentreOf(node));
    }
    // A tap at a point of the world.
    void tapWorld(const engine::Vec2& w) { tap(w, screen()); }
    // The running scene: a point in its space is a point of the world.
    static const engine::Node* screen() { return director()->getRunningScene(); }
    // Moves from `from` to `to` in steps of at most `stepLength` units (the last lands on `to`).
    void slide(const engine::Vec2& from, const engine::Vec2& to, float stepLength = 6.0f,
               const engine::Node* space = nullptr)
    {
        moveAlong(from, to, std::max(1, static_cast<int>(std::ceil(from.distance(to) / stepLength))), space);
    }
    // Moves from `from` to `to` in `steps` equal moves (the last lands on `to`).
    void moveAlong(const engine::Vec2& from, const engine::Vec2& to, int steps,
                   const engine::Node* space = nullptr)
    {
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), space);
    }
    // A drag: down at `from`, `steps` equal moves to `to`, and (unless held) up there.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps,
              const engine::Node* space = nullptr, bool release = true)
    {
        down(from, space);
        moveAlong(from, to, steps, space);
        if (release) up(to, space);
    }
    // `count` move events to `p` and a point beside it in turn, all in the next frame.
    void moves(const engine::Vec2& p, int count, const engine::Node* space = nullptr)
    {
        for (int i = 0; i < count; ++i) {
            const engine::Vec2 w = world(p + engine::Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0.0f), space);
            input_.touchMove(0, w.x, w.y);
        }
        advanceFrames(1);
    }
    // Moves back and forth by a point around `p`, `count` times, a frame each.
    void wiggle(const engine::Vec2& p, int count, const engine::Node* space = nullptr)
    {
        for (int i = 0; i < count; ++i)
            move(p + engine::Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0.0f), space);
    }
    // A tap delivered whole in the next frame, which is stepped, at `point` of `space`.
    void tapAt(const engine::Node* space, const engine::Vec2& point)
    {
        input_.tap(space->convertToWorldSpace(point));
        advanceFrames(1);
    }
    // tapAt the middle of a node's content.
    void tapOn(const engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        tapAt(node, {size.width / 2.0f, size.height / 2.0f});
    }

    // A point of `space` (the opened layer when none; the world when neither) in world space.
    engine::Vec2 world(const engine::Vec2& p, const engine::Node* space = nullptr) const
    {
        if (!space) space = layer_;
        return space ? space->convertToWorldSpace(p) : p;
    }

    void pressBack()
    {
        input_.pressBack();
        advanceFrames(1);
    }

    // The centre of a node's box, in its parent's space.
    static engine::Vec2 centreOf(const engine::Node* node)
    {
        const engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // The centre of a node's box, in world space ((0, 0) for a node without a parent).
    static engine::Vec2 worldCentreOf(const engine::Node* node)
    {
        if (!node || !node->getParent()) return {};
        return node->getParent()->convertToWorldSpace(centreOf(node));
    }
    // The centre of a node's box, in the space of `space`.
    static engine::Vec2 centreIn(const engine::Node* node, const engine::Node* space)
    {
        return space->convertToNodeSpace(worldCentreOf(node));
    }

    // --- What the recorders heard and saw ---
    // The files played at or after `from`, in order.
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    bool played(const std::string& file, double from = 0.0) const { return playTime(file, from) >= 0.0; }
    // The times of the plays of `file` at or after `from`.
    std::vector<double> playTimes(const std::string& file, double from = 0.0) const
    {
        std::vector<double> times;
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.time >= from - 1e-9) times.push_back(r.time);
        return times;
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
        const unsigned id = idOf(file);
        for (const auto& r : audio_->records("playEffect"))
            if (r.file == file && r.id == id) return r.loop && sounding(id);
        return false;
    }
    std::vector<std::string> javaCalls(std::size_t first = 0) const { return trace_->javaMethods(first); }
    // How many Java calls were made (of `method` when given).
    std::size_t javaCallCount(const std::string& method = "") const
    {
        return method.empty() ? trace_->find("java").size() : trace_->java(method).size();
    }
    // The scene classes replacements asked for, in order.
    std::vector<std::string> replacedWith() const
    {
        std::vector<std::string> classes;
        for (const auto& e : trace_->replaces())
            classes.push_back(e.event.fieldText("class"));
        return classes;
    }
    // The scene class that a replacement asked for last ("" when none).
    std::string lastReplacement() const
    {
        const auto classes = replacedWith();
        return classes.empty() ? "" : classes.back();
    }

    // The one event expected, at `time` within a frame and a half.
    static void expectOnceAt(const std::vector<engine::TimedTraceEvent>& events, double time,
                             const std::string& what)
    {
        ASSERT_EQ(events.size(), 1u) << what;
        EXPECT_NEAR(events[0].time, time, kSlack) << what;
    }
    // A scene replacement: the class asked for, the transition ("none", "fade", "roundFade")
    // and its duration as the trace writes it.
    static void expectReplacement(const engine::TimedTraceEvent& replace, const std::string& opens,
                                  const std::string& transition, const std::string& duration)
    {
        EXPECT_EQ(replace.event.fieldText("class"), opens);
        EXPECT_EQ(replace.event.fieldText("transition"), transition);
        EXPECT_EQ(replace.event.fieldText("duration"), duration);
    }

    engine::InputDriver input_;
    std::unique_ptr<engine::TraceCapture> trace_;
    // The layer the last open() ran; touches without a space are in its space.
    engine::Node* layer_ = nullptr;

  private:
    enum class TouchKind { Down, Move, Up };
    void send(TouchKind kind, const engine::Vec2& w, int finger)
    {
        if (kind == TouchKind::Down) input_.touchDown(finger, w.x, w.y);
        if (kind == TouchKind::Move) input_.touchMove(finger, w.x, w.y);
        if (kind == TouchKind::Up) input_.touchUp(finger, w.x, w.y);
        advanceFrames(1);
    }
    double opened_ = 0.0;
    // The screens shown, kept so that their nodes can be read after the scene has moved on
    // (their listeners go with the scene).
    std::vector<engine::RefPtr<engine::Node>> shown_;
};

}  // namespace gametest
