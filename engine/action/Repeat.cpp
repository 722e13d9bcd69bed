/*
 * Plays an inner action several times within one interval. update converts progress to a position
 * counted in cycles, completes the cycles passed since the last call and then advances the current
 * one. done_ counts completed cycles, and innerRunning_ pairs each start of the inner action with
 * one stop.
 */
#include "engine/action/Repeat.hpp"

#include "engine/core/FrameStamp.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    inner_.reset(action);
    times_ = times;
    // Instant cycles all run within a single update, so their number is capped.
    if (action->getDuration() <= 0.0f && times_ > kMaxInstantCycles) {
        logf(LogLevel::Warning, "actions", "Repeat: %u cycles of an instant action cut to %u", times_,
             kMaxInstantCycles);
        times_ = kMaxInstantCycles;
    }
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times_));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
    if (times_ == 0) return;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Repeat::stop()
{
    if (innerRunning_) {
        // Cleared before the call, so a stop that comes back in from the inner action does not
        // stop it twice.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (times_ == 0 || !target_) return;
    const double cycle = static_cast<double>(inner_->getDuration());
    // Four cycles at t = 0.6 give 2.4: two are complete and the third is at 0.4. Instant cycles
    // all wait for t = 1.
    const double position = cycle > 0.0 ? static_cast<double>(t) * times_ : (t >= 1.0f ? times_ : 0.0);
    const double slack = cycle > 0.0 ? kTimeEpsilon / cycle : 0.0;
    const auto finished =
        static_cast<unsigned>(std::clamp(std::floor(position + slack), 0.0, static_cast<double>(times_)));
    while (done_ < finished) {
        if (innerRunning_) {
            inner_->update(1.0f);
            // The inner action's work may stop this repeat, which clears target_; going on would
            // restart the inner action on no target.
            if (!target_) return;
            innerRunning_ = false;
            inner_->stop();
            if (!target_) return;
        }
        ++done_;
        // The last cycle is not followed by a restart, so the check after the loop returns.
        if (done_ < times_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
    }
    if (!innerRunning_) return;
    double local = position - done_;
    // Position 1.9999 may already count as two cycles, giving -0.0001; a negative position from
    // easing is passed on as it is.
    if (local < 0.0 && position >= 0.0) local = 0.0;  // a hair short of a cycle's end
    inner_->update(static_cast<float>(local));
}

Repeat* Repeat::clone() const
{
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy, times_) : nullptr;
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

}  // namespace engine
