#pragma once
// An action with a known duration in seconds (0 for instant actions): the kind
// that sequences, spawns and repeats are made of.

#include "engine/action/Action.hpp"

#include <vector>

namespace engine {

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

  protected:
    FiniteTimeAction() = default;
    // The actions of a composite's list without the missing ones (a create() that
    // failed, or the classic trailing nullptr); a missing one before the end is logged.
    static std::vector<FiniteTimeAction*> presentActions(const std::vector<FiniteTimeAction*>& actions,
                                                         const char* composite);

    float duration_ = 0.0f;
};

}  // namespace engine
