/*
 * Maps one progress value onto child actions laid end to end. init() records where each child ends
 * in seconds; update() turns progress into a time, finds the child that covers it, closes the one
 * it leaves, runs those skipped and hands on local progress. last_ and childRunning_ carry the
 * position from one update to the next, so startWithTarget() resets them before a run. A child may
 * stop the whole sequence from inside a call, so target_ is tested before work goes on.
 */
#include "engine/action/Sequence.hpp"

#include "engine/core/FrameStamp.hpp"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    actions_.clear();
    ends_.clear();
    total_ = 0.0;
    for (FiniteTimeAction* action : presentActions(actions, "Sequence")) {
        actions_.emplace_back(action);
        total_ += static_cast<double>(action->getDuration());
        ends_.push_back(total_);
    }
    return initWithDuration(static_cast<float>(total_));
}

// The flag is cleared before the call, so a child whose stop() leads back here is not stopped
// twice.
void Sequence::stopRunningChild()
{
    if (!childRunning_) return;
    childRunning_ = false;
    actions_[static_cast<std::size_t>(last_)]->stop();
}

void Sequence::startWithTarget(Node* target)
{
    stopRunningChild();
    ActionInterval::startWithTarget(target);
    last_ = -1;
}

void Sequence::stop()
{
    stopRunningChild();
    ActionInterval::stop();
}

// childRunning_ is raised before the child starts, so a stop() made from inside its start or
// update still stops it.
bool Sequence::runWhole(int i)
{
    FiniteTimeAction* action = actions_[static_cast<std::size_t>(i)].get();
    last_ = i;
    childRunning_ = true;
    action->startWithTarget(target_);
    if (!target_) return false;
    action->update(1.0f);
    if (!target_) return false;
    childRunning_ = false;
    action->stop();
    return target_ != nullptr;
}

void Sequence::update(float t)
{
    if (actions_.empty() || !target_) return;
    const double time = static_cast<double>(t) * total_;
    // The first child that has not ended by now (the last one past the end).
    std::size_t index = actions_.size() - 1;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (time + kTimeEpsilon < ends_[i]) {
            index = i;
            break;
        }
    }
    // With children of 1 s and 2 s, ends_ holds 1 and 3: t = 0.5 gives time 1.5, index 1 and local
    // 0.25. A child of no length gets 1.
    const double begin = index == 0 ? 0.0 : ends_[index - 1];
    const double length = ends_[index] - begin;
    double local = length > 0.0 ? (time - begin) / length : 1.0;
    if (local < 0.0 && time >= 0.0) local = 0.0;  // a hair past a split
    const int found = static_cast<int>(index);

    if (found != last_) {
        if (last_ >= 0 && childRunning_) {
            // Leaving the current child: forward it ends, backward it rewinds.
            FiniteTimeAction* current = actions_[static_cast<std::size_t>(last_)].get();
            current->update(found > last_ ? 1.0f : 0.0f);
            if (!target_) return;
            childRunning_ = false;
            current->stop();
            if (!target_) return;
        }
        // Moving backward leaves this loop empty, since found is then below last_.
        for (int j = last_ + 1; j < found; ++j) {
            if (!runWhole(j)) return;
        }
        last_ = found;
        childRunning_ = true;
        actions_[index]->startWithTarget(target_);
        if (!target_) return;
    } else if (actions_[index]->isDone()) {
        return;  // an instant child acts once
    }
    actions_[index]->update(static_cast<float>(local));
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_)
        copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
        reversed.push_back((*it)->reverse());
    return create(reversed);
}

}  // namespace engine
