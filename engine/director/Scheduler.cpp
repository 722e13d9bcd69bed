/*
 * Keeps per-frame updates and timers in two sorted lists, plus a record per target that says which
 * entries belong to it. Lookups go from the target's record to the lists by binary search, and
 * removal goes through kill(), which marks the entry dead and takes it out of the record at once.
 * While update() runs callbacks, new entries wait in the added lists and dead ones stay where they
 * are; settle() then erases the dead and merges the new. Outside a pass, new entries go straight
 * into the main lists.
 */
#include "engine/director/Scheduler.hpp"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Orders by priority, then by scheduling number. Numbers are unique, so no two updates tie, and
// both the lookup and the insertion rely on this same order.
template <class Entry> bool comesBefore(const Entry& a, int priority, std::uint64_t order)
{
    return a.priority < priority || (a.priority == priority && a.order < order);
}

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetInfo& Scheduler::info(void* target, bool paused)
{
    auto [it, added] = targets_.try_emplace(target);
    // A target that already has a record keeps its own paused state, and the argument is ignored.
    if (added) it->second.paused = paused;
    return it->second;
}

void Scheduler::released(void* target)
{
    auto it = targets_.find(target);
    // Erasing the record with its last entry invalidates references and iterators to it, so
    // callers must not use them after a kill.
    if (it != targets_.end() && --it->second.entries == 0) targets_.erase(it);
}

Scheduler::Timer* Scheduler::timerNumbered(std::uint64_t number)
{
    // Both lists are sorted by number, which the binary search needs. Dead timers are found as
    // well until settle() erases them, so callers check the flag.
    for (auto* list : {&timers_, &addedTimers_}) {
        const auto it =
            std::lower_bound(list->begin(), list->end(), number,
                             [](const Timer& timer, std::uint64_t n) { return timer.number < n; });
        if (it != list->end() && it->number == number) return &*it;
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (const std::uint64_t number : it->second.timers) {
        Timer* timer = timerNumbered(number);
        if (timer && !timer->dead && timer->key == key) return timer;
    }
    return nullptr;
}

Scheduler::Update* Scheduler::findUpdate(const void* target)
{
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.hasUpdate) return nullptr;
    const TargetInfo& ti = it->second;
    // The record holds the priority and order the update was filed under, which together give its
    // exact position in updates_.
    auto pos =
        std::lower_bound(updates_.begin(), updates_.end(), ti, [](const Update& u, const TargetInfo& key) {
            return comesBefore(u, key.updatePriority, key.updateOrder);
        });
    if (pos != updates_.end() && pos->order == ti.updateOrder && !pos->dead) return &*pos;
    // An update scheduled during the current pass is not in updates_ yet, so it is looked for
    // among the waiting ones.
    for (Update& update : addedUpdates_) {
        if (!update.dead && update.target == target) return &update;
    }
    return nullptr;
}

void Scheduler::kill(Update& update)
{
    // A second kill must not lower the target's entry count again, or the record would vanish
    // while live entries remain.
    if (update.dead) return;
    update.dead = true;
    dirty_ = true;
    ++deadEntries_;
    // Cleared before released(), which may erase the record.
    if (auto it = targets_.find(update.target); it != targets_.end()) it->second.hasUpdate = false;
    released(update.target);
}

void Scheduler::kill(Timer& timer)
{
    if (timer.dead) return;
    timer.dead = true;
    dirty_ = true;
    ++deadEntries_;
    if (auto it = targets_.find(timer.target); it != targets_.end()) {
        std::vector<std::uint64_t>& numbers = it->second.timers;
        // A live timer's number is in its target's record, so the search succeeds; the dead check
        // above keeps a removed number from being looked up again.
        numbers.erase(std::find(numbers.begin(), numbers.end(), timer.number));
    }
    released(timer.target);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    assert(target && "a timer needs a target");
    if (!target) return;
    // Negative intervals and delays count as 0; an interval of 0 fires once in each pass that
    // ticks the timer.
    const double intervalSeconds = std::max(0.0, static_cast<double>(interval));
    const double delaySeconds = std::max(0.0, static_cast<double>(delay));
    if (Timer* existing = findTimer(key, target)) {
        if (!inPass_) {
            // Not running now: update it in place.
            existing->interval = intervalSeconds;
            existing->delay = delaySeconds;
            existing->repeat = repeat;
            // With the count back at 0, the delay applies again before the first firing. The timer
            // keeps its number, and so its place in the firing order.
            existing->fired = 0;
            existing->elapsed = 0.0;
            existing->stamp = frames_.current();
            existing->callback = std::move(callback);
            return;
        }
        // It may be the callback that runs now: replace it by a new entry.
        kill(*existing);
    }
    // Fetched after the kill above, which may have erased the record; in that case a new one is
    // made with the `paused` argument.
    TargetInfo& ti = info(target, paused);
    ++ti.entries;
    // Numbers only grow, so appending keeps both the timer list and the record's list sorted.
    const std::uint64_t number = nextOrder_++;
    ti.timers.push_back(number);
    Timer timer{target,
                number,
                key,
                intervalSeconds,
                delaySeconds,
                repeat,
                0,
                0.0,
                frames_.current(),
                ti.paused,
                false,
                std::move(callback)};
    (inPass_ ? addedTimers_ : timers_).push_back(std::move(timer));
    if (!inPass_) settleIfWorthIt();
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (Timer* timer = findTimer(key, target)) kill(*timer);
    if (!inPass_) settleIfWorthIt();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::insertUpdate(Update update)
{
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), update, [](const Update& value, const Update& u) {
            return comesBefore(value, u.priority, u.order);
        });
    updates_.insert(pos, std::move(update));
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback)
{
    assert(target && "an update needs a target");
    if (!target) return;
    if (Update* existing = findUpdate(target)) {
        // During a pass even an unchanged priority leads to a new entry, because the stored
        // callback may be the one running and must not be overwritten.
        if (existing->priority == priority && !inPass_) {
            existing->callback = std::move(callback);
            return;
        }
        kill(*existing);
    }
    TargetInfo& ti = info(target, paused);
    ++ti.entries;
    ti.hasUpdate = true;
    ti.updatePriority = priority;
    ti.updateOrder = nextOrder_++;
    Update update{target, priority, ti.updateOrder, frames_.current(), ti.paused, false, std::move(callback)};
    if (inPass_) {
        addedUpdates_.push_back(std::move(update));
    } else {
        insertUpdate(std::move(update));
        settleIfWorthIt();
    }
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (Update* update = findUpdate(target)) kill(*update);
    if (!inPass_) settleIfWorthIt();
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    return const_cast<Scheduler*>(this)->findUpdate(target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Killing the last entry forgets the target's record: work from a copy of its list.
    const std::vector<std::uint64_t> numbers = it->second.timers;
    if (Update* update = findUpdate(target)) kill(*update);
    for (const std::uint64_t number : numbers) {
        if (Timer* timer = timerNumbered(number)) kill(*timer);
    }
    if (!inPass_) settleIfWorthIt();
}

void Scheduler::unscheduleAll()
{
    for (auto* list : {&updates_, &addedUpdates_}) {
        for (Update& update : *list) {
            // kill() only marks entries and never reshapes these lists, so calling it inside the
            // loops is fine.
            if (update.priority != kPrioritySystem) kill(update);
        }
    }
    for (auto* list : {&timers_, &addedTimers_}) {
        for (Timer& timer : *list)
            kill(timer);
    }
    if (!inPass_) settle();
}

void Scheduler::setPaused(void* target, bool paused)
{
    auto it = targets_.find(target);
    // A target with nothing scheduled has no record, so pausing it has no effect on what it
    // schedules later.
    if (it == targets_.end()) return;
    // Kept in the record as well as in the entries, so that whatever the target schedules next
    // starts out in the same state.
    it->second.paused = paused;
    if (Update* update = findUpdate(target)) update->paused = paused;
    for (const std::uint64_t number : it->second.timers) {
        if (Timer* timer = timerNumbered(number)) timer->paused = paused;
    }
}

void Scheduler::pauseTarget(void* target) { setPaused(target, true); }

void Scheduler::resumeTarget(void* target) { setPaused(target, false); }

bool Scheduler::isTargetPaused(const void* target) const
{
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::update(float dt)
{
    if (inPass_) return;  // a callback stepped the scheduler itself
    frames_.beginPass();
    inPass_ = true;
    const float step = dt * timeScale_;
    // Neither list grows or moves during the pass, so references stay valid while a
    // callback runs; removals only mark entries dead.
    for (Update& update : updates_) {
        // Checked at each entry's turn, so an update that an earlier callback removed or paused in
        // this pass is skipped.
        if (update.dead || update.paused || !frames_.isDue(update.stamp)) continue;
        update.callback(step);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = timers_[i];
        if (timer.dead || timer.paused || !frames_.isDue(timer.stamp)) continue;
        timer.elapsed += static_cast<double>(step);
        // The delay replaces the interval for the first firing only: with delay 2 and interval 0.5
        // the timer fires at 2, 2.5 and 3 seconds.
        const double due = (timer.fired == 0 && timer.delay > 0.0) ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due) continue;
        // Read before the firing's due time is subtracted. With interval 0.5 and steps of 0.2, the
        // first firing comes at 0.6 and leaves 0.1; a step of 2 would leave 1.5, cut to 0.5, so
        // the timer fires again on its next tick.
        const auto sinceLast = static_cast<float>(timer.elapsed);
        // Left-over time counts toward the next firing, but never more than one interval.
        timer.elapsed = std::clamp(timer.elapsed - due, 0.0, timer.interval);
        ++timer.fired;
        // With repeat 0 the first firing makes the count 1 and ends the timer. It is killed before
        // its callback runs, so the callback can schedule the same key again as a new entry; the
        // callback itself stays stored until settle().
        if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) kill(timer);
        timer.callback(sinceLast);
    }
    inPass_ = false;
    settle();
}

void Scheduler::settleIfWorthIt()
{
    // With 10 entries, the fifth removal triggers the compaction. Waiting for half spreads the
    // cost of a sweep over the removals that led to it.
    if (!addedUpdates_.empty() || !addedTimers_.empty() ||
        (dirty_ && deadEntries_ * 2 >= updates_.size() + timers_.size()))
        settle();
}

void Scheduler::settle()
{
    if (dirty_) {
        // The dead go first, so an entry that was both added and removed during the pass never
        // reaches the main lists.
        std::erase_if(updates_, [](const Update& u) { return u.dead; });
        std::erase_if(timers_, [](const Timer& t) { return t.dead; });
        std::erase_if(addedUpdates_, [](const Update& u) { return u.dead; });
        std::erase_if(addedTimers_, [](const Timer& t) { return t.dead; });
        dirty_ = false;
        deadEntries_ = 0;
    }
    if (!addedUpdates_.empty() || !addedTimers_.empty()) {
        for (Update& update : addedUpdates_) {
            // Goes to its sorted place, since its priority may put it ahead of older updates.
            if (!update.dead) insertUpdate(std::move(update));
        }
        for (Timer& timer : addedTimers_) {
            // These were numbered after everything in timers_, so appending them in order keeps
            // the list sorted for timerNumbered().
            if (!timer.dead) timers_.push_back(std::move(timer));
        }
        addedUpdates_.clear();
        addedTimers_.clear();
    }
}

}  // namespace engine
