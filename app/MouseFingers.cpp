/*
 * Turns mouse input into touch events from two flags: `pressed_` for finger 0 and `mirrorDown_`
 * for finger 1. A second press, or motion and release without a press, gives no events, so downs
 * and ups stay paired.
 */
#include "app/MouseFingers.hpp"

namespace host {

std::vector<ScriptEvent> MouseFingers::press(float x, float y, bool modifier)
{
    if (pressed_) return {};
    pressed_ = true;
    std::vector<ScriptEvent> out{ScriptEvent::touch(TouchPhase::Down, 0, x, y)};
    if (modifier) {
        mirrorDown_ = true;
        out.push_back(ScriptEvent::touch(TouchPhase::Down, 1, mirrorX(x), mirrorY(y)));
    }
    return out;
}

std::vector<ScriptEvent> MouseFingers::motion(float x, float y, bool modifier)
{
    if (!pressed_) return {};
    std::vector<ScriptEvent> out{ScriptEvent::touch(TouchPhase::Move, 0, x, y)};
    // The modifier was pressed mid-drag: with the pointer at (300, 200), finger 1 goes down at
    // (724, 568).
    if (modifier && !mirrorDown_) {
        mirrorDown_ = true;
        out.push_back(ScriptEvent::touch(TouchPhase::Down, 1, mirrorX(x), mirrorY(y)));
    } else if (!modifier && mirrorDown_) {
        mirrorDown_ = false;
        out.push_back(ScriptEvent::touch(TouchPhase::Up, 1, mirrorX(x), mirrorY(y)));
    } else if (mirrorDown_) {
        out.push_back(ScriptEvent::touch(TouchPhase::Move, 1, mirrorX(x), mirrorY(y)));
    }
    return out;
}

std::vector<ScriptEvent> MouseFingers::release(float x, float y)
{
    if (!pressed_) return {};
    std::vector<ScriptEvent> out;
    // Goes by the flag, not the modifier key, so a finger 1 that is down gets its up.
    if (mirrorDown_) out.push_back(ScriptEvent::touch(TouchPhase::Up, 1, mirrorX(x), mirrorY(y)));
    out.push_back(ScriptEvent::touch(TouchPhase::Up, 0, x, y));
    pressed_ = mirrorDown_ = false;
    return out;
}

void MouseFingers::forget() { pressed_ = mirrorDown_ = false; }

}  // namespace host
