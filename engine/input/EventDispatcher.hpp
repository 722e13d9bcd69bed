#pragma once
// Delivers touch and key events to the registered listeners, in priority order.
//
// Order: fixed-priority listeners below 0 first (lowest first), then the node
// listeners from the node drawn on top to the one drawn at the bottom (the reverse
// of the running scene's draw order: local z-order, then arrival, a node's negative
// children before it and the others after), then fixed priorities above 0. Equal
// fixed priorities keep their registration order.
//
// Who hears: a listener that is registered, enabled and not paused; for a node
// listener, its node must also be in the running scene and not paused. Nothing is delivered while
// the dispatcher is disabled or while a scene transition runs.
//
// Touch rules: a one-by-one listener claims a finger by answering true in
// onTouchBegan; only claimed fingers reach its other handlers, and a swallowing
// listener's claimed fingers reach no listener below it (all-at-once listeners
// included). A cancelled finger reaches a listener's cancel handler, or its ended
// handler when it has none, so no drag stays stuck.
//
// Changes from inside a handler are safe: a listener added during a dispatch first
// hears the next event; a listener removed or disabled during a dispatch hears
// nothing more of it; a node that a handler releases is not freed until its
// listener's handler returns.

#include "engine/input/EventListener.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Event;
class EventKeyboard;
class EventTouch;
class Node;
class Touch;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers `listener` for `node`: it hears while the node is in the running scene
    // and is removed when the node is cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers `listener` with a fixed priority other than 0 (0 is the node listeners' place).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    // The listeners of `node` (and of its descendants when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    // A paused listener stays registered and hears nothing until resumed.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Dispatcher-wide switch; on at start.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Hands the event to the listeners of its type.
    void dispatchEvent(Event* event);

    // Registered listeners (of one type).
    std::size_t getListenerCount() const;
    std::size_t getListenerCount(EventListener::Type type) const;

  private:
    struct Entry {
        RefPtr<EventListener> listener;
        std::uint64_t order;  // registration order
        bool alive;
    };

    void add(EventListener* listener, Node* node, int fixedPriority);
    void unregister(Entry& entry);
    template <class Predicate> void removeWhere(Predicate predicate);
    template <class Function> void forTarget(Node* node, bool recursive, Function function);
    // Listeners of `type` that may hear now, highest priority first.
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type) const;
    // Whether the listener may hear right now.
    static bool canHear(const EventListener& listener);
    void dispatchTouch(EventTouch& event);
    // The one-by-one listeners' part: drops swallowed fingers from `unswallowed`;
    // true when a handler stopped the event.
    bool dispatchOneByOne(EventTouch& event, std::vector<Touch*>& unswallowed);
    void dispatchKeyboard(EventKeyboard& event);
    void releaseClaims(const std::vector<Touch*>& touches);
    // Adds what arrived and drops what left while dispatching.
    void settle();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // registered during a dispatch
    std::uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
};

}  // namespace engine
