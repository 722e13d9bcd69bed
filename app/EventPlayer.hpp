#pragma once
// Plays input into the game the way a device delivers it: touches, the back key and
// the app's background and foreground go into the engine's input queue (delivered at
// the start of the next frame), Java callbacks are called from a thread of their own.
// Each played event is reported as the trace event "input" with the fields of its
// script line ("touch", "id", "x", "y" / "key" / "app" / "java", "args").
// Screenshots are not input: the host takes them after the frame. Engine thread.

#include "app/Script.hpp"

namespace host {

class EventPlayer {
public:
    // Touches, keys, apps and Java callbacks; other kinds are ignored.
    static void play(const ScriptEvent& event);
};

}  // namespace host
