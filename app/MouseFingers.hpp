#pragma once
// The desktop's stand-in for a touch screen: the left mouse button is finger 0; while
// a modifier key is held, finger 1 follows the mirror image of the pointer about the
// centre of the design space, so dragging with the modifier held pinches. Pressing
// or letting go of the modifier mid-drag puts finger 1 down or lifts it. Points are
// design points; the results are the touch events to play, in order.

#include "app/Script.hpp"

#include <vector>

namespace host {

class MouseFingers {
  public:
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;

    std::vector<ScriptEvent> press(float x, float y, bool modifier);
    // Pointer motion, or a change of the modifier key, at the pointer's position.
    std::vector<ScriptEvent> motion(float x, float y, bool modifier);
    std::vector<ScriptEvent> release(float x, float y);
    // Forgets the fingers without events (the input queue cancels them on background).
    void forget();

    bool isPressed() const { return pressed_; }
    bool isMirrorDown() const { return mirrorDown_; }

  private:
    static float mirrorX(float x) { return kDesignWidth - x; }
    static float mirrorY(float y) { return kDesignHeight - y; }

    bool pressed_ = false;
    bool mirrorDown_ = false;
};

}  // namespace host
