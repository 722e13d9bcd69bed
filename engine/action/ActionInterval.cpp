/*
 * Turns frame time into progress: step adds up the elapsed seconds in a double and hands their
 * share of the duration to update, which derived actions override.
 */
#include "engine/action/ActionInterval.hpp"

#include "engine/core/FrameStamp.hpp"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= static_cast<double>(duration_); }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt)
{
    elapsed_ += static_cast<double>(dt);
    // Testing for the end first also keeps a zero duration away from the division below.
    if (isDone()) {
        update(1.0f);
        return;
    }
    const double t = elapsed_ / static_cast<double>(duration_);
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

ActionInterval* ActionInterval::clone() const
{
    logMissing("clone");
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

}  // namespace engine
