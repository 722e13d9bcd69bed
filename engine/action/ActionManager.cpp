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
    targets_[index] = TargetRecord{target, 0, paused};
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
    if (action->getTarget()) {
        log("ActionManager: an action that already runs was run again; ignored");
        return;
    }
    const std::uint32_t index = recordFor(target, paused);
    ++targets_[index].count;
    action->retain();
    slots_.push_back(Slot{action, index, frames_.current()});
    // Starting may run game code that starts or stops other actions.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(std::size_t i)
{
    Action* action = slots_[i].action;
    const std::uint32_t index = slots_[i].target;
    slots_[i].action = nullptr;
    ++holes_;
    TargetRecord& record = targets_[index];
    Node* emptied = nullptr;
    if (--record.count == 0) {
        emptied = record.node;
        recordIndex_.erase(emptied);
        record = TargetRecord{};
        freeRecords_.push_back(index);
    }
    // Stopping may run game code (a sound stops): do it once the books are straight.
    if (action->getTarget()) action->stop();
    action->autorelease();
    if (emptied) emptied->autorelease();
}

void ActionManager::removeAllActions()
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action) removeSlot(i);
    }
    if (!updating_) closeHoles();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    const std::uint32_t index = indexOf(target);
    if (index == kNoRecord) return;
    // A slot of this record stays with it even when a stop starts new actions.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action && slots_[i].target == index && targets_[index].node == target) removeSlot(i);
    }
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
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
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action && slots_[i].target == index && slots_[i].action->getTag() == tag) {
            removeSlot(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    const std::uint32_t index = indexOf(target);
    if (index == kNoRecord) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action && slots_[i].target == index && targets_[index].node == target &&
            slots_[i].action->getTag() == tag) {
            removeSlot(i);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const std::uint32_t index = indexOf(target);
    if (index == kNoRecord) return nullptr;
    for (const Slot& slot : slots_) {
        if (slot.action && slot.target == index && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const std::uint32_t index = indexOf(target);
    return index == kNoRecord ? 0 : targets_[index].count;
}

std::size_t ActionManager::getNumberOfRunningActions() const { return slots_.size() - holes_; }

void ActionManager::pauseTarget(Node* target)
{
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
    for (std::size_t i = 0; i < count; ++i) {
        Action* action = slots_[i].action;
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
    std::erase_if(slots_, [](const Slot& slot) { return slot.action == nullptr; });
    holes_ = 0;
}

}  // namespace engine
