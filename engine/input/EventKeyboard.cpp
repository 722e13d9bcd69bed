/*
 * Names a key code as text, one case per enumerator; InputDriver puts the result into its key
 * traces.
 */
#include "engine/input/EventKeyboard.hpp"

namespace engine {

const char* toString(EventKeyboard::KeyCode keyCode)
{
    using KeyCode = EventKeyboard::KeyCode;
    switch (keyCode) {
    case KeyCode::KEY_NONE:
        return "KEY_NONE";
    case KeyCode::KEY_BACK:
        return "KEY_BACK";
    case KeyCode::KEY_MENU:
        return "KEY_MENU";
    case KeyCode::KEY_ESCAPE:
        return "KEY_ESCAPE";
    case KeyCode::KEY_BACKSPACE:
        return "KEY_BACKSPACE";
    case KeyCode::KEY_ENTER:
        return "KEY_ENTER";
    case KeyCode::KEY_SPACE:
        return "KEY_SPACE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "KEY_NONE";
}

}  // namespace engine
