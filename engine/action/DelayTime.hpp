#pragma once
// Waits: an interval action that changes nothing.

#include "engine/action/ActionInterval.hpp"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
