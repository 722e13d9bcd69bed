#pragma once
// Runs the actions of every node. The director steps it once a frame, first of all
// per-frame updates.
//
// Rules:
// - Actions of one node step in the order they were started (all actions step in
//   start order, in fact).
// - An action started during a frame first steps in the next frame (FrameStamp).
// - Running an action starts it at once (startWithTarget); it is done when isDone()
//   says so after a step, and then it is stopped and removed.
// - Removing an action stops it if it has not stopped yet. Stopping or removing
//   actions (or the nodes that run them) from inside an action's callback is safe:
//   removed actions leave a hole that the next pass closes, and the manager's
//   references to removed actions and to targets that have no action left go to the
//   autorelease pool, so nothing is freed while a callback still runs.
// - The manager retains every running action and, while it has one, its target.
//
// Storage is flat: one array of slots in start order and one array of target
// records that slots point into, so a frame walks two contiguous arrays and
// allocates nothing. Each slot carries a start number that only grows, so the
// array stays sorted by it through the compactions; a target's record lists the
// start numbers of its actions, and every per-target operation finds its slots
// by binary search: removing a node's actions costs what it holds, not what the
// whole manager holds.

#include "engine/core/FrameStamp.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. `paused` applies when the target has no running
    // action yet (a node that is not in the running scene starts paused).
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first (oldest) action of `target` with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    // The oldest running action of `target` with the tag, or nullptr. Tags of
    // actions inside composites are not seen.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // The director calls this at the start of every frame (see FrameStamp).
    void beginFrame() { frames_.beginFrame(); }
    // Steps every due action of every running target by dt seconds.
    void update(float dt);

  private:
    struct Slot {
        Action* action;        // nullptr once removed (a hole until the next pass closes it)
        std::uint32_t target;  // index into targets_
        std::uint64_t stamp;   // the frame it was started in
        std::uint64_t number;  // start order, unique and growing
    };
    struct TargetRecord {
        Node* node = nullptr;                // nullptr when the record is free
        std::vector<std::uint64_t> actions;  // start numbers of its running actions, in start order
        bool paused = false;
    };

    std::uint32_t recordFor(Node* target, bool paused);
    static constexpr std::uint32_t kNoRecord = UINT32_MAX;
    // The index of the target's record in targets_, or kNoRecord.
    std::uint32_t indexOf(const Node* target) const;
    // The slot holding the action started as `number` (binary search).
    std::size_t slotOf(std::uint64_t number) const;
    // Stops (if still running) and removes the action in slot i.
    void removeSlot(std::size_t i);
    void closeHoles();

    std::vector<Slot> slots_;
    std::vector<TargetRecord> targets_;
    std::vector<std::uint32_t> freeRecords_;
    std::unordered_map<const Node*, std::uint32_t> recordIndex_;
    std::size_t holes_ = 0;
    std::uint64_t nextNumber_ = 0;
    bool updating_ = false;
    FrameStamp frames_;
};

}  // namespace engine
