#pragma once
// A key going down or up. Hosts map their keys onto these codes; the desktop host
// maps Escape and Backspace to KEY_BACK, the key that Android's back button sends.

#include "engine/input/Event.hpp"

namespace engine {

class EventKeyboard : public Event {
  public:
    enum class KeyCode {
        KEY_NONE,
        KEY_BACK,
        KEY_MENU,
        KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_ENTER,
        KEY_SPACE,
    };

    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed)
    {
    }

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode keyCode_;
    bool pressed_;
};

// The code's name ("KEY_BACK"), for traces and logs.
const char* toString(EventKeyboard::KeyCode keyCode);

}  // namespace engine
