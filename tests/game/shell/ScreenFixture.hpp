#pragma once
// The screens' tests: the game fixture with the placeholder asset pack on the search paths, the
// globals at the values the launch gives them, an application object (links are opened through
// it), the audio recorder stamped with the virtual clock, and a trace of every event with its
// time. show<T>() builds a screen at the current time and makes it the running scene.

#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/scene/Scene.hpp"

#include "game/GameFixture.hpp"
#include "game/shell/AppDelegate.hpp"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace screentest {

// An event with the virtual time it happened at.
struct TimedEvent {
    double time;
    engine::TraceEvent event;
};

// Records every trace event, stamped with the director's clock, while it lives.
class TimedTrace {
  public:
    TimedTrace()
    {
        previous_ = engine::Trace::setSink([this](const engine::TraceEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back({engine::Director::getInstance()->getTotalTime(), event});
        });
    }
    ~TimedTrace() { engine::Trace::setSink(previous_); }
    TimedTrace(const TimedTrace&) = delete;
    TimedTrace& operator=(const TimedTrace&) = delete;

    // Events of kind `ev` whose field `key` (when given) reads `value`, in order.
    std::vector<TimedEvent> find(const std::string& ev, const std::string& key = "",
                                 const std::string& value = "") const
    {
        std::lock_guard lock(mutex_);
        std::vector<TimedEvent> found;
        for (const TimedEvent& e : events_)
            if (e.event.ev == ev && (key.empty() || e.event.fieldText(key) == value)) found.push_back(e);
        return found;
    }
    // The Java calls of `method`.
    std::vector<TimedEvent> java(const std::string& method) const { return find("java", "method", method); }
    // The Java methods called, in order.
    std::vector<std::string> javaMethods() const
    {
        std::vector<std::string> methods;
        for (const TimedEvent& e : find("java"))
            methods.push_back(e.event.fieldText("method"));
        return methods;
    }
    // The effects played of `file`.
    std::vector<TimedEvent> played(const std::string& file) const
    {
        std::vector<TimedEvent> found;
        for (const TimedEvent& e : find("audio", "op", "playEffect"))
            if (e.event.fieldText("file") == file) found.push_back(e);
        return found;
    }
    std::vector<TimedEvent> replaces() const { return find("replace"); }
    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<TimedEvent> events_;
    engine::TraceSink previous_;
};

// A row of a table of moments: something done at `at`, and whether it takes effect then.
struct MomentCase {
    const char* name;
    double at;
    bool acts;
};

inline void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class ScreenFixture : public gametest::GameFixture {
  protected:
    // A frame and a half: how far an event may land from its time on the 1/60-s clock.
    static constexpr double kSlack = 1.5 / 60.0;

    void SetUp() override
    {
        GameFixture::SetUp();
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        engine::SimpleAudioEngine::getInstance()->setClock(
            [] { return engine::Director::getInstance()->getTotalTime(); });
        // The values the launch gives.
        for (int id = 1; id <= 19; ++id)
            NavigationIndex.push_back(id);
        resetChoiceArrays();
        isIphone5 = true;
        I5_Width = 120;
        I5_Width1 = 44;
        trace_.emplace();
    }

    void TearDown() override
    {
        trace_.reset();
        shown_.clear();
        GameFixture::TearDown();
        engine::SimpleAudioEngine::getInstance()->setClock(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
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

    // Steps frames until the virtual time reaches `seconds` (rounded to the nearest frame).
    void advanceTo(double seconds)
    {
        while (now() + kFrame / 2.0 < seconds)
            advanceFrames(1);
    }

    // Taps `point` of `space` (in its own coordinates) where it shows on the screen; the tap is
    // delivered in the next frame, which is stepped.
    void tapAt(const engine::Node* space, const engine::Vec2& point)
    {
        input_.tap(space->convertToWorldSpace(point));
        advanceFrames(1);
    }
    // Taps the middle of a node.
    void tapOn(const engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        tapAt(node, {size.width / 2.0f, size.height / 2.0f});
    }
    void pressBack()
    {
        input_.pressBack();
        advanceFrames(1);
    }

    // The one event expected, at `time` within a frame and a half.
    static void expectOnceAt(const std::vector<TimedEvent>& events, double time, const std::string& what)
    {
        ASSERT_EQ(events.size(), 1u) << what;
        EXPECT_NEAR(events[0].time, time, kSlack) << what;
    }

    // A scene replacement: the class asked for, the transition ("none", "fade", "roundFade")
    // and its duration as the trace writes it.
    static void expectReplacement(const TimedEvent& replace, const std::string& opens,
                                  const std::string& transition, const std::string& duration)
    {
        EXPECT_EQ(replace.event.fieldText("class"), opens);
        EXPECT_EQ(replace.event.fieldText("transition"), transition);
        EXPECT_EQ(replace.event.fieldText("duration"), duration);
    }

    // The running scene's class, once no transition runs.
    static std::string runningScene() { return director()->getRunningScene()->getTraceName(); }

    TimedTrace& trace() { return *trace_; }
    const TimedTrace& trace() const { return *trace_; }

    AppDelegate app_;  // the application whose openURL the screens call
    engine::InputDriver input_;

  private:
    std::vector<std::string> savedSearchPaths_;
    std::optional<TimedTrace> trace_;
    // The screens shown, kept so that their nodes can be read after the scene has moved on
    // (their listeners go with the scene).
    std::vector<engine::RefPtr<engine::Node>> shown_;
};

}  // namespace screentest
