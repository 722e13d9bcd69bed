#pragma once
// Plays input into the game the way a device delivers it: touches, the back key (down,
// then up) and the app's background and foreground go through the engine's input driver
// into its input queue, delivered at the start of the next frame, and are traced by it
// ("input" {"kind", ...}); Java callbacks are called from a thread of their own and
// traced here as "input" {"kind":"java", "callback", "args"} (list arguments as their
// JSON text). Screenshots are not input: the host takes them after the frame.
// Engine thread.

#include "app/Script.hpp"

namespace host {

class EventPlayer {
  public:
    // Touches, keys, apps and Java callbacks; other kinds are ignored.
    static void play(const ScriptEvent& event);
};

}  // namespace host
