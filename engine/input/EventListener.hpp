#pragma once
// The base of every input listener. A listener is registered with the event
// dispatcher either for a node (scene-graph priority: the node drawn on top hears
// first) or with a fixed priority. It hears events only while it is enabled, not
// paused, and (for a node's listener) while its node is in the running scene.
//
// Lifetime: the dispatcher retains a registered listener and releases it when it is
// removed; a node's listeners are removed when the node is cleaned up or destroyed.
// A listener belongs to one dispatcher registration at a time.

#include "engine/core/Ref.hpp"

namespace engine {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };

    Type getType() const { return type_; }

    // A disabled listener stays registered and hears nothing until enabled again.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Paused through EventDispatcher::pauseEventListenersForTarget.
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; nullptr for a fixed-priority one.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // True when the callbacks needed to register are set.
    virtual bool checkAvailable() const = 0;

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

}  // namespace engine
