#pragma once
// Hears every finger of an event in one call: the fingers that went down, moved,
// lifted or were cancelled, less those that a swallowing one-by-one listener above
// has claimed. Cancelled fingers go to onTouchesEnded when no cancel handler is set.

#include "engine/input/EventListener.hpp"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
    bool init() { return true; }

    // Needs at least one handler.
    bool checkAvailable() const override;

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;
};

}  // namespace engine
