#pragma once
// The base of everything a node runs. An action is told its target when it starts
// (startWithTarget), stepped once a frame by the ActionManager while it runs
// (step), asked whether it is done (isDone) and stopped (stop) when it is done or
// removed. update(t) applies the action at progress t, where 0 is the start and 1
// the end; eased composites may pass values outside 0..1.
//
// Lifetime: create() returns an autoreleased action. Node::runAction hands it to
// the ActionManager, which retains the action and its target until the action is
// done or stopped; a composite retains its inner actions. An action runs on one
// target at a time: clone() makes a fresh copy to run elsewhere.

#include "engine/core/Ref.hpp"

#include <string>

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    virtual std::string description() const;
    // A fresh, unstarted copy. The base has none: it logs and returns nullptr.
    virtual Action* clone() const;
    // The action that undoes this one. The base has none: it logs and returns nullptr.
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Ends the action; afterwards getTarget() is nullptr. Safe to call twice.
    virtual void stop();
    // One frame: dt seconds of virtual time.
    virtual void step(float dt);
    virtual void update(float t);

    // The node the action acts on while it runs (nullptr before start and after stop).
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on, kept after stop.
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    // The log line of an operation an action kind does not have.
    void logMissing(const char* operation) const;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

}  // namespace engine
