#pragma once
// An action with a known duration in seconds (0 for instant actions): the kind
// that sequences, spawns and repeats are made of.

#include "engine/action/Action.hpp"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.0f;
};

}  // namespace engine
