#pragma once
// A touch event: what happened (began, moved, ended, cancelled) to which fingers.
// A move lists every finger that is down, moved or not, as touch screens report it.

#include "engine/input/Event.hpp"

#include <utility>
#include <vector>

namespace engine {

class Touch;

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    // The most fingers that are tracked at once.
    static constexpr int MAX_TOUCHES = 10;

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches))
    {
    }

    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

  private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

}  // namespace engine
