/*
 * Moves a target's percentage evenly from one value to another over the action's duration.
 * Starting looks up the target's ProgressTarget side and fixes the first value through the virtual
 * startFor; each update then writes the value between that and to_. ProgressTo reuses all of this
 * and differs in where it starts and in having no reverse.
 */
#include "engine/action/ProgressActions.hpp"

#include "engine/action/Lerp.hpp"
#include "engine/action/ProgressTarget.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage)
{
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    progress_ = dynamic_cast<ProgressTarget*>(target);
    if (!progress_) {
        log("progress action: the target has no percentage; the action only waits");
        return;
    }
    // Has to follow the lookup: ProgressTo starts from this very reading, so a target at 30 with
    // an end of 80 shows 55 at t = 0.5.
    start_ = startFor(progress_->getPercentage());
}

void ProgressFromTo::update(float t)
{
    // Nothing in this class clears progress_ on stop, so target_ is checked as well.
    if (progress_ && target_) progress_->setPercentage(lerp(start_, to_, t));
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage)
{
    // The 0 only fills from_, which ProgressTo's startFor does not read.
    return ProgressFromTo::init(duration, 0.0f, percentage);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

ProgressTo* ProgressTo::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

}  // namespace engine
