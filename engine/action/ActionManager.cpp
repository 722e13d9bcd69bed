/*
 * Keeps running actions in slots and groups them by target record. addAction fills both and starts
 * the action; update steps the due slots and passes finished actions to removeSlot, which the
 * public removals use as well. Records name actions by start number rather than slot index, so
 * they stay valid when closeHoles shifts the slots. A removed action leaves its record at once but
 * its slot only later, so loops over slots_ must expect null actions while loops over a record
 * need not.
 */
#include "engine/action/ActionManager.hpp"

#include "engine/action/Action.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    // At process end the pool may be gone: release directly.
    for (Slot& slot : slots_) {
        if (!slot.action) continue;
        Action* action = slot.action;
        slot.action = nullptr;
        if (action->getTarget()) action->stop();
        action->release();
    }
    // Targets go last, so that each action above is stopped while the manager still holds its
    // node.
    for (TargetRecord& record : targets_) {
        if (record.node) record.node->release();
    }
}

std::uint32_t ActionManager::recordFor(Node* target, bool paused)
{
    if (auto it = recordIndex_.find(target); it != recordIndex_.end()) return it->second;
    std::uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(targets_.size());
        targets_.emplace_back();
    }
    targets_[index].node = target;
    targets_[index].actions.clear();
    targets_[index].paused = paused;
    // One reference per record, however many actions it lists; removeSlot gives it back when the
    // list empties.
    target->retain();
    recordIndex_.emplace(target, index);
    return index;
}

std::uint32_t ActionManager::indexOf(const Node* target) const
{
    auto it = recordIndex_.find(target);
    return it == recordIndex_.end() ? kNoRecord : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target) return;
    assert(!action->getTarget() && "the action is already running");
    // A non-null target is what marks an action as running, so this also refuses one that a
    // composite has started.
    if (action->getTarget()) {
        log("ActionManager: an action that already runs was run again; ignored");
        return;
    }
    const std::uint32_t index = recordFor(target, paused);
    const std::uint64_t number = nextNumber_++;
    targets_[index].actions.push_back(number);
    action->retain();
    // The slot is booked before the action starts, so a callback that removes the action can
    // already find it. Appending with a growing number keeps slots_ sorted for slotOf.
    slots_.push_back(Slot{action, index, frames_.current(), number});
    // Starting may run game code that starts or stops other actions.
    action->startWithTarget(target);
}

std::size_t ActionManager::slotOf(std::uint64_t number) const
{
    // Holes keep their number, so the order holds across them: with slots numbered 3, 5 and 8,
    // looking up 5 gives index 1 even if 3 is a hole. The number must come from a record's list.
    const auto it = std::lower_bound(slots_.begin(), slots_.end(), number,
                                     [](const Slot& slot, std::uint64_t n) { return slot.number < n; });
    assert(it != slots_.end() && it->number == number && "a record lists an action the manager lost");
    return static_cast<std::size_t>(it - slots_.begin());
}

void ActionManager::removeSlot(std::size_t i)
{
    Action* action = slots_[i].action;
    const std::uint32_t index = slots_[i].target;
    // Nulling the slot instead of erasing it keeps the other indices steady for a pass or loop in
    // progress.
    slots_[i].action = nullptr;
    ++holes_;
    TargetRecord& record = targets_[index];
    // Usually the oldest (a node's actions end and go mostly in start order).
    std::vector<std::uint64_t>& numbers = record.actions;
    numbers.erase(std::find(numbers.begin(), numbers.end(), slots_[i].number));
    Node* emptied = nullptr;
    if (numbers.empty()) {
        emptied = record.node;
        // Forgetting the node before stop runs means that an action started on it from there gets
        // a new record with its own reference, separate from the one released at the end.
        recordIndex_.erase(emptied);
        record.node = nullptr;
        record.paused = false;
        freeRecords_.push_back(index);
    }
    // Stopping may run game code (a sound stops): do it once the books are straight.
    if (action->getTarget()) action->stop();
    // Only locals are used from here on: stop may have started actions, and growing slots_ or
    // targets_ would invalidate references into them.
    action->autorelease();
    if (emptied) emptied->autorelease();
}

void ActionManager::removeAllActions()
{
    // The size is read anew on each turn, so actions started by a stop are removed as well.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action) removeSlot(i);
    }
    // During a pass, compacting would shift slots under update's index; update closes the holes
    // itself when it ends.
    if (!updating_) closeHoles();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    // Oldest first, as they were started; an action a stop starts on the node goes too.
    for (std::uint32_t index = indexOf(target); index != kNoRecord; index = indexOf(target))
        removeSlot(slotOf(targets_[index].actions.front()));
}

void ActionManager::removeAction(Action* action)
{
    if (!action || !action->getTarget()) return;
    const std::uint32_t index = indexOf(action->getTarget());
    if (index == kNoRecord) return;
    // An action run inside a composite has a target but no number of its own in the record, so the
    // search ends without removing anything.
    for (const std::uint64_t number : targets_[index].actions) {
        const std::size_t i = slotOf(number);
        if (slots_[i].action == action) {
            removeSlot(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    const std::uint32_t index = indexOf(target);
    if (index == kNoRecord) return;
    for (const std::uint64_t number : targets_[index].actions) {
        const std::size_t i = slotOf(number);
        if (slots_[i].action->getTag() == tag) {
            // Leave right after the removal: it has changed the list this loop walks and may have
            // freed the record.
            removeSlot(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    // Each removal may stop game code that starts or ends actions: look again after each.
    for (;;) {
        const std::uint32_t index = indexOf(target);
        if (index == kNoRecord) return;
        // The slot count is no valid index, so it stands for "no match".
        std::size_t found = slots_.size();
        for (const std::uint64_t number : targets_[index].actions) {
            const std::size_t i = slotOf(number);
            if (slots_[i].action->getTag() == tag) {
                found = i;
                break;
            }
        }
        if (found == slots_.size()) return;
        removeSlot(found);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const std::uint32_t index = indexOf(target);
    if (index == kNoRecord) return nullptr;
    for (const std::uint64_t number : targets_[index].actions) {
        Action* action = slots_[slotOf(number)].action;
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const std::uint32_t index = indexOf(target);
    return index == kNoRecord ? 0 : targets_[index].actions.size();
}

// With five slots of which two are holes, this gives three.
std::size_t ActionManager::getNumberOfRunningActions() const { return slots_.size() - holes_; }

void ActionManager::pauseTarget(Node* target)
{
    // Without a record there is nowhere to keep the flag, so pausing a node that runs no action
    // has no effect on actions added later.
    if (const std::uint32_t index = indexOf(target); index != kNoRecord) targets_[index].paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (const std::uint32_t index = indexOf(target); index != kNoRecord) targets_[index].paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const std::uint32_t index = indexOf(target);
    return index != kNoRecord && targets_[index].paused;
}

void ActionManager::update(float dt)
{
    if (updating_) return;  // a callback stepped the manager itself
    frames_.beginPass();
    updating_ = true;
    // Slots appended during the pass were started in this frame: they wait.
    const std::size_t count = slots_.size();
    // Walks by index because a step may append slots and move the array.
    for (std::size_t i = 0; i < count; ++i) {
        Action* action = slots_[i].action;
        // A paused target's actions keep their slots and simply receive no time, so they continue
        // where they were.
        if (!action || !frames_.isDue(slots_[i].stamp) || targets_[slots_[i].target].paused) continue;
        action->step(dt);
        // The step may have removed the action (or every action of the node).
        if (slots_[i].action != action) continue;
        if (action->isDone()) removeSlot(i);
    }
    updating_ = false;
    closeHoles();
}

void ActionManager::closeHoles()
{
    if (holes_ == 0) return;
    // erase_if preserves the order of the remaining slots, which the binary search in slotOf
    // depends on.
    std::erase_if(slots_, [](const Slot& slot) { return slot.action == nullptr; });
    holes_ = 0;
}

}  // namespace engine
