#pragma once
// An action that runs over a duration: each step adds the frame's time to the
// elapsed time and calls update(elapsed / duration). The first step comes in the
// frame after the action was started and counts that frame's whole time step.
// A zero-length interval finishes on its first step with update(1). The action
// is done once the elapsed time reaches the duration (within kTimeEpsilon), and
// that step calls update(1) exactly.
//
// The base the game's own timed actions derive from: override startWithTarget,
// update and stop (calling the base's), and give the class a static create().

#include "engine/action/FiniteTimeAction.hpp"

namespace engine {

class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

    // Seconds of virtual time since the action started.
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    ActionInterval() = default;

  private:
    double elapsed_ = 0.0;
};

}  // namespace engine
