#pragma once
// Turns the host's finger reports into touch events for the event dispatcher,
// keeping one Touch object per finger that is down.
//
// Rules, as a touch screen reports them:
// - A finger going down or lifting is an event of its own; a move lists every
//   finger that is down (the ones that did not move have a zero delta).
// - With multiple touches off (the default), only one finger is delivered at a
//   time: a finger that goes down while another is down is ignored, moves and lift
//   included, even after the first one lifts. With it on, up to
//   EventTouch::MAX_TOUCHES fingers are delivered.
// - Reports for a finger that is not down are ignored; a second down of a finger
//   that is down cancels the first press before the new one begins.

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/EventTouch.hpp"
#include "engine/input/Touch.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class EventDispatcher;

class TouchTracker {
  public:
    // One finger's report: its id and where it is, in GL (design) and view space.
    struct Point {
        int id = 0;
        Vec2 location;
        Vec2 locationInView;
    };

    TouchTracker() = default;
    ~TouchTracker();
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }

    void touchBegan(EventDispatcher& dispatcher, const Point& point);
    // Several fingers' moves reported together: one event.
    void touchesMoved(EventDispatcher& dispatcher, const std::vector<Point>& points);
    void touchEnded(EventDispatcher& dispatcher, const Point& point);
    void touchCancelled(EventDispatcher& dispatcher, int id);
    // Cancels every finger that is down, one event for all.
    void cancelAll(EventDispatcher& dispatcher);

    // Fingers down and delivered.
    std::size_t getActiveCount() const { return active_.size(); }
    // Forgets every finger without telling anyone (a fresh start for tests).
    void reset();

  private:
    Touch* find(int id) const;
    // Hands the event to the dispatcher and forgets the fingers that it ended.
    void finish(EventDispatcher& dispatcher, EventTouch::EventCode code, std::vector<Touch*> touches);

    std::vector<RefPtr<Touch>> active_;  // in the order they went down
    bool multipleTouchEnabled_ = false;
};

}  // namespace engine
