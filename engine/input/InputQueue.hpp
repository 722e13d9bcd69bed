#pragma once
// Raw input as hosts report it: fingers (down, move, up, cancel, with an id and a
// point in view or design space), keys (down, up) and the application going to the
// background or coming back. Hosts push from any thread; the director delivers
// everything pushed before the frame at the start of the frame (Director's order),
// paused or not.
//
// Delivery: finger reports go through the touch tracker to the event dispatcher
// (moves pushed one after another become one event, until a finger repeats); keys
// go to the dispatcher as keyboard events; background first cancels the fingers
// that are down and then runs the application's background hook; foreground runs
// its foreground hook.

#include "engine/core/Geometry.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/input/TouchTracker.hpp"

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class EventDispatcher;

class InputQueue {
  public:
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Background, Foreground };
    // View: window pixels, origin top left, y down. Design: GL points, origin bottom left, y up.
    enum class Space { View, Design };

    struct RawEvent {
        Kind kind = Kind::TouchDown;
        int id = 0;
        Vec2 point;
        Space space = Space::View;
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
    };

    // The queue that the director drains.
    static InputQueue* getInstance();

    InputQueue() = default;
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    // Any thread.
    void push(const RawEvent& event);
    void touchDown(int id, const Vec2& point, Space space = Space::View);
    void touchMove(int id, const Vec2& point, Space space = Space::View);
    void touchUp(int id, const Vec2& point, Space space = Space::View);
    void touchCancel(int id);
    void keyDown(EventKeyboard::KeyCode key);
    void keyUp(EventKeyboard::KeyCode key);
    void enterBackground();
    void enterForeground();

    std::size_t size() const;
    // Drops what is pending.
    void clear();

    // Engine thread: delivers, in order, everything pushed before the call.
    void dispatch(EventDispatcher& dispatcher);

    // Whether more than one finger at a time reaches the listeners (off at start). Engine
    // thread: the host's stand-in for the Java view's multi-touch switch calls it.
    void setMultipleTouchEnabled(bool enabled) { tracker_.setMultipleTouchEnabled(enabled); }
    bool isMultipleTouchEnabled() const { return tracker_.isMultipleTouchEnabled(); }
    TouchTracker& getTouchTracker() { return tracker_; }

  private:
    static TouchTracker::Point toPoint(const RawEvent& event);

    mutable std::mutex mutex_;
    std::vector<RawEvent> pending_;
    TouchTracker tracker_;  // engine thread only
};

}  // namespace engine
