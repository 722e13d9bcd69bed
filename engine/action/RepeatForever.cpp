/*
 * Drives an inner interval action through step and starts it again whenever it is done. Its own
 * duration is 0 and isDone stays false, so reaching an end never finishes it. The time left over
 * is read from the inner action's elapsed time before that action is stopped and restarted.
 */
#include "engine/action/RepeatForever.hpp"

#include "engine/core/Log.hpp"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    inner_.reset(action);
    return initWithDuration(0.0f);
}

bool RepeatForever::isDone() const { return false; }

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    // An inner action without a target is not running and gets no second stop.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    if (!target_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    const float cycle = inner_->getDuration();
    float over = inner_->getElapsed() - cycle;
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    // A cycle of 0 restarts once per step and must not reach fmod, which gives NaN for a divisor
    // of 0.
    if (!target_ || cycle <= 0.0f || over <= 0.0f) return;
    // With a 0.5 s cycle and 1.7 s elapsed, over is 1.2 and the new cycle gets 0.2; the whole
    // cycles in between are not played.
    inner_->step(std::fmod(over, cycle));
}

void RepeatForever::update(float) {}

RepeatForever* RepeatForever::clone() const
{
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

}  // namespace engine
