#pragma once
// Hears keys going down (onKeyPressed) and up (onKeyReleased).

#include "engine/input/EventKeyboard.hpp"
#include "engine/input/EventListener.hpp"

#include <functional>

namespace engine {

class EventListenerKeyboard : public EventListener {
  public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }

    // Needs at least one handler.
    bool checkAvailable() const override;

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;
};

}  // namespace engine
