#pragma once
// An action of no duration: it acts once, on its first step, with update(1), and is
// done. Inside a sequence it acts once when the sequence reaches it.

#include "engine/action/FiniteTimeAction.hpp"

namespace engine {

class ActionInstant : public FiniteTimeAction {
  public:
    bool init() { return true; }
    bool isDone() const override;
    void step(float dt) override;

    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

  protected:
    ActionInstant() = default;
};

}  // namespace engine
