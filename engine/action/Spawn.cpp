/*
 * Feeds one progress value to child actions that start together, scaled to each one's duration.
 * init() takes the greatest duration as total_, update() converts progress to seconds and either
 * ends a child or advances it, and stop() closes those still open. The ended flag tells these
 * methods which children still need a stop().
 */
#include "engine/action/Spawn.hpp"

#include "engine/core/FrameStamp.hpp"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    children_.clear();
    total_ = 0.0;
    for (FiniteTimeAction* action : presentActions(actions, "Spawn")) {
        children_.push_back(Child{RefPtr<FiniteTimeAction>(action), false});
        total_ = std::max(total_, static_cast<double>(action->getDuration()));
    }
    return initWithDuration(static_cast<float>(total_));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Child& child : children_) {
        child.ended = false;
        child.action->startWithTarget(target);
        if (!target_) return;
    }
}

void Spawn::stop()
{
    for (Child& child : children_) {
        if (child.ended) continue;
        // Set before the call, so a nested stop() skips this child.
        child.ended = true;
        child.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (!target_) return;
    const double time = static_cast<double>(t) * total_;
    for (Child& child : children_) {
        const double duration = static_cast<double>(child.action->getDuration());
        // The comparison can be exact because total_ was taken from one of these durations. The
        // longest child is left for stop() to end; when every duration is 0 none counts as
        // longest, and each ends on the first update.
        const bool longest = duration > 0.0 && duration == total_;
        if (!longest && time + kTimeEpsilon >= duration) {
            if (child.ended) continue;
            child.action->update(1.0f);
            if (!target_) return;
            child.ended = true;
            child.action->stop();
            if (!target_) return;
            continue;
        }
        if (child.ended) {  // eased progress came back: the child runs again
            child.ended = false;
            child.action->startWithTarget(target_);
            if (!target_) return;
        }
        // With children of 1 s and 4 s, t = 0.125 is 0.5 s: the short one gets 0.5, the long one
        // 0.125.
        child.action->update(longest ? t : static_cast<float>(time / duration));
        if (!target_) return;
    }
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const Child& child : children_)
        copies.push_back(child.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (const Child& child : children_)
        reversed.push_back(child.action->reverse());
    return create(reversed);
}

}  // namespace engine
