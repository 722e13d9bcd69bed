#pragma once
// What the honeymoon activities share on top of the activity base: where their Level, Next and
// parked Back buttons stand (the screen's top corners), and how those two exits go. Level is
// the activity base's Level exit (every sound effect stopped, the layer's actions left
// running). Next is its Next exit: every sound effect stopped, "Other button.mp3", input off,
// RunningLevel raised by one at once, and the next activity at the end of the button's bounce
// and a 0.2-s wait (0.6 s after the tap).
//
// A scene tests its touch against the buttons first (tapSettingButton); beforeLeaving() runs
// before Level or Next acts, for what a scene must cancel so that nothing it started reaches
// the next scene.
//
// Engine thread only.

#include "engine/core/Geometry.hpp"

#include "game/toolkit/ActivityLayer.hpp"

namespace engine {
class Scene;
}  // namespace engine

class HoneymoonLayer : public ActivityLayer {
  protected:
    // Level at (60 x DesignScaleX - I5_Width, 705 x DesignScaleY), z `levelZ`; Next at
    // (window width - 60 + I5_Width, nextY x DesignScaleY) and the Back button parked at
    // OffscreenPosition, both at z `otherZ`.
    void addSettingButtons(int levelZ, int otherZ, float nextY = 705.0f);
    // Acts on a tap of Level or Next (the parked Back is tested and never hit) and answers
    // whether one was hit.
    bool tapSettingButton(const engine::Vec2& point);
    // Input off for good; `delay` s later the scene from `openScene` replaces this one
    // through a 1-s round fade, after RunningLevel is raised by one when `raiseLevel`.
    void leaveToScene(engine::Scene* (*openScene)(), float delay, bool raiseLevel = false);
    // Called before Level or Next acts.
    virtual void beforeLeaving() {}
};
