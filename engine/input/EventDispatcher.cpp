/*
 * Keeps the registered listeners and hands each touch or key event to those that may hear it, in
 * priority order. New entries go to entries_, or wait in added_ while a dispatch runs; removal
 * only marks an entry dead, and settle merges and erases once the outermost dispatch is over. A
 * dispatch works on an ordered snapshot from listenersInOrder and asks canHear again before each
 * handler, so changes made by earlier handlers count at once. Touches go to the one-by-one
 * listeners first, which may claim and swallow fingers, and the fingers left over go to the
 * all-at-once listeners.
 */
#include "engine/input/EventDispatcher.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/EventKeyboard.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/EventListenerTouchOneByOne.hpp"
#include "engine/input/EventTouch.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

using DrawOrder = std::unordered_map<const Node*, std::size_t>;

// Numbers the nodes of `wanted` in the order the subtree draws: negative children,
// the node, the other children. The children are put in draw order the way the next
// draw would put them, so the walk copies and sorts nothing once they are.
void numberInDrawOrder(Node* node, const std::unordered_set<const Node*>& wanted, DrawOrder& order,
                       std::size_t& next)
{
    // Must come before the loops: they take the negative children to be a run at the front of the
    // list.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], wanted, order, next);
    }
    // Only wanted nodes are recorded, but the counter moves on for each node visited. A node with
    // children at z -1 and 0 gives the first child 0, itself 1 and the second child 2.
    if (wanted.count(node) != 0) order[node] = next;
    ++next;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], wanted, order, next);
}

// Runs one handler with the event's current target set, keeping the listener's node
// alive until the handler returns.
template <class Handler> auto callHandler(const EventListener& listener, Event& event, Handler&& handler)
{
    RefPtr<Node> keep(listener.getAssociatedNode());
    event.setCurrentTarget(listener.getAssociatedNode());
    return handler();
}

// The handler for a claimed finger, copied: a handler may replace itself.
EventListenerTouchOneByOne::TouchCallback oneByOneHandler(const EventListenerTouchOneByOne& listener,
                                                          EventTouch::EventCode code)
{
    switch (code) {
    case EventTouch::EventCode::MOVED:
        return listener.onTouchMoved;
    case EventTouch::EventCode::ENDED:
        return listener.onTouchEnded;
    case EventTouch::EventCode::CANCELLED:
        return listener.onTouchCancelled ? listener.onTouchCancelled : listener.onTouchEnded;
    case EventTouch::EventCode::BEGAN:
        break;
    }
    // Reached for BEGAN, which dispatchOneByOne handles itself because it needs the handler's true
    // or false answer.
    return nullptr;
}

// A cancel without a handler of its own leaves the switch as ENDED does and shares the last
// return. The result may be empty, and dispatchTouch then passes over the listener.
EventListenerTouchAllAtOnce::TouchesCallback allAtOnceHandler(const EventListenerTouchAllAtOnce& listener,
                                                              EventTouch::EventCode code)
{
    switch (code) {
    case EventTouch::EventCode::BEGAN:
        return listener.onTouchesBegan;
    case EventTouch::EventCode::MOVED:
        return listener.onTouchesMoved;
    case EventTouch::EventCode::ENDED:
        break;
    case EventTouch::EventCode::CANCELLED:
        if (listener.onTouchesCancelled) return listener.onTouchesCancelled;
        break;
    }
    return listener.onTouchesEnded;
}

// Either code ends the finger's life, so claims are released on both.
bool endsTouch(EventTouch::EventCode code)
{
    return code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// --- Registration ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("addEventListenerWithSceneGraphPriority: no node given; listener ignored");
        return;
    }
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    // Node listeners are stored with priority 0 and stand between the negative and positive fixed
    // ones. listenersInOrder relies on no fixed listener having 0 when it splits the fixed list.
    if (fixedPriority == 0) {
        log("addEventListenerWithFixedPriority: priority 0 belongs to node listeners; listener ignored");
        return;
    }
    add(listener, nullptr, fixedPriority);
}

void EventDispatcher::add(EventListener* listener, Node* node, int fixedPriority)
{
    if (!listener) {
        log("addEventListener: no listener given; ignored");
        return;
    }
    // Node, priority and paused state live in the listener itself, so it can hold one registration
    // at a time. It may be added again once it is removed.
    if (listener->registered_) {
        log("addEventListener: the listener is registered already; ignored");
        return;
    }
    if (!listener->checkAvailable()) {
        log("addEventListener: the listener has no handler it needs; ignored");
        return;
    }
    listener->registered_ = true;
    listener->paused_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // listenersInOrder does not read added_, so an entry put there during a dispatch is also left
    // out of a dispatch nested in that one.
    Entry entry{RefPtr<EventListener>(listener), nextOrder_++, true};
    (dispatching_ > 0 ? added_ : entries_).push_back(std::move(entry));
}

// Marks the entry dead and resets the listener, but leaves the entry in its list, so callers may
// use this while looping over the list. Clearing registered_ makes canHear refuse the listener for
// the rest of a running dispatch.
void EventDispatcher::unregister(Entry& entry)
{
    EventListener& listener = *entry.listener;
    entry.alive = false;
    listener.registered_ = false;
    listener.paused_ = false;
    listener.node_ = nullptr;
    // Its claimed fingers are let go, so a later registration does not start with old ones.
    if (listener.getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne&>(listener).releaseAll();
    }
    dirty_ = true;
}

template <class Predicate> void EventDispatcher::removeWhere(Predicate predicate)
{
    // Both lists are searched, so a listener added during this dispatch can be removed before it
    // has joined entries_.
    for (auto* list : {&entries_, &added_}) {
        for (Entry& entry : *list) {
            if (entry.alive && predicate(*entry.listener)) unregister(entry);
        }
    }
    settle();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) return;
    removeWhere([listener](const EventListener& candidate) { return &candidate == listener; });
}

// Applies the function to the live entries of a node and, when recursive, of its whole subtree.
// The function must not add or erase entries or change the children, since the loops are still
// walking them. Both lists are scanned once per node visited.
template <class Function> void EventDispatcher::forTarget(Node* node, bool recursive, Function function)
{
    if (!node) return;
    for (auto* list : {&entries_, &added_}) {
        for (Entry& entry : *list) {
            if (entry.alive && entry.listener->node_ == node) function(entry);
        }
    }
    if (!recursive) return;
    for (Node* child : node->getChildren())
        forTarget(child, true, function);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    forTarget(node, recursive, [this](Entry& entry) { unregister(entry); });
    // Left until the whole subtree is done, because settle erases from the list that forTarget
    // walks.
    settle();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    removeWhere([type](const EventListener& listener) { return listener.getType() == type; });
}

void EventDispatcher::removeAllEventListeners()
{
    removeWhere([](const EventListener&) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    // The flag sits on the listeners registered now; one added to the node later starts unpaused.
    forTarget(node, recursive, [](Entry& entry) { entry.listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    // Pauses are not counted, so one resume undoes several. The listener still hears nothing while
    // its node is itself paused, which canHear tests separately.
    forTarget(node, recursive, [](Entry& entry) { entry.listener->paused_ = false; });
}

std::size_t EventDispatcher::getListenerCount() const
{
    std::size_t count = 0;
    for (const auto* list : {&entries_, &added_}) {
        // A listener removed and added again within one dispatch has a dead entry and a live one;
        // counting live entries counts it once.
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Entry& entry) { return entry.alive; }));
    }
    return count;
}

std::size_t EventDispatcher::getListenerCount(EventListener::Type type) const
{
    std::size_t count = 0;
    for (const auto* list : {&entries_, &added_}) {
        count +=
            static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [type](const Entry& entry) {
                return entry.alive && entry.listener->getType() == type;
            }));
    }
    return count;
}

void EventDispatcher::settle()
{
    // During a dispatch this does nothing; dispatchEvent calls it again after the count has
    // dropped.
    if (dispatching_ > 0) return;
    if (dirty_) {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.alive; });
        dirty_ = false;
    }
    // Appending in arrival order keeps entries_ in registration order, which the stable sorts in
    // listenersInOrder build on. Entries that were added and removed within the same dispatch are
    // dropped by the clear.
    for (Entry& entry : added_) {
        if (entry.alive) entries_.push_back(std::move(entry));
    }
    added_.clear();
}

// --- Dispatch ---

bool EventDispatcher::canHear(const EventListener& listener)
{
    // Asked twice per delivery, once when the order is built and again just before the call,
    // because a handler in between may remove, disable or pause a listener or stop its node.
    if (!listener.registered_ || !listener.enabled_ || listener.paused_) return false;
    return !listener.node_ || (listener.node_->isRunning() && !listener.node_->isPaused());
}

// Returns references that keep the listeners alive even if a handler removes them. With fixed
// priorities 5, -1 and -2 and some node listeners, the result is -2, -1, the node listeners, then
// 5.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type) const
{
    std::vector<const Entry*> fixed;
    std::vector<const Entry*> nodes;
    std::unordered_set<const Node*> wanted;
    for (const Entry& entry : entries_) {
        if (!entry.alive || entry.listener->getType() != type || !canHear(*entry.listener)) continue;
        if (entry.listener->node_) {
            nodes.push_back(&entry);
            wanted.insert(entry.listener->node_);
        } else {
            fixed.push_back(&entry);
        }
    }
    std::stable_sort(fixed.begin(), fixed.end(), [](const Entry* a, const Entry* b) {
        return a->listener->fixedPriority_ < b->listener->fixedPriority_;
    });

    // Only the nodes of the running scene take part, numbered in draw order.
    DrawOrder drawOrder;
    // The walk over the scene is skipped when no node listener could hear.
    if (!nodes.empty()) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            std::size_t next = 0;
            numberInDrawOrder(scene, wanted, drawOrder, next);
        }
    }
    // Must come before the sort, whose lookups with at() throw for a node without a number. With
    // no running scene this drops the node listeners altogether.
    std::erase_if(nodes,
                  [&drawOrder](const Entry* entry) { return drawOrder.count(entry->listener->node_) == 0; });
    // The node drawn last hears first; one node's listeners in registration order.
    std::stable_sort(nodes.begin(), nodes.end(), [&drawOrder](const Entry* a, const Entry* b) {
        return drawOrder.at(a->listener->node_) > drawOrder.at(b->listener->node_);
    });

    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(fixed.size() + nodes.size());
    // The list is sorted and holds no 0, so this point parts the negative priorities from the
    // positive ones.
    auto firstAbove = std::find_if(fixed.begin(), fixed.end(),
                                   [](const Entry* entry) { return entry->listener->fixedPriority_ > 0; });
    for (auto it = fixed.begin(); it != firstAbove; ++it)
        ordered.emplace_back((*it)->listener);
    for (const Entry* entry : nodes)
        ordered.emplace_back(entry->listener);
    for (auto it = firstAbove; it != fixed.end(); ++it)
        ordered.emplace_back((*it)->listener);
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event) return;
    const Scene* scene = Director::getInstance()->getRunningScene();
    // The transition is tested apart from the switch, so turning the dispatcher on in
    // mid-transition still delivers nothing.
    if (enabled_ && !(scene && scene->isTransition())) {
        // A count, not a flag: a handler may dispatch another event, and the lists must stay put
        // until the outermost dispatch ends.
        ++dispatching_;
        // The casts trust the event's type: TOUCH must be an EventTouch, and anything else is
        // handled as an EventKeyboard.
        if (event->getType() == Event::Type::TOUCH)
            dispatchTouch(static_cast<EventTouch&>(*event));
        else
            dispatchKeyboard(static_cast<EventKeyboard&>(*event));
        --dispatching_;
    }
    // A finger that ended is no one's any more, also for listeners that did not hear
    // it end (disabled, paused, or nothing delivered at all).
    if (event->getType() == Event::Type::TOUCH) {
        const auto& touchEvent = static_cast<const EventTouch&>(*event);
        if (endsTouch(touchEvent.getEventCode())) releaseClaims(touchEvent.getTouches());
    }
    settle();
}

void EventDispatcher::releaseClaims(const std::vector<Touch*>& touches)
{
    for (auto* list : {&entries_, &added_}) {
        for (Entry& entry : *list) {
            // Dead entries are not skipped here. dispatchOneByOne may have released the finger
            // already, so release must accept a finger the listener does not hold.
            if (entry.listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry.listener);
            for (const Touch* touch : touches)
                listener.release(touch);
        }
    }
}

void EventDispatcher::dispatchTouch(EventTouch& event)
{
    const EventTouch::EventCode code = event.getEventCode();
    // A copy that dispatchOneByOne thins out; the event's own list keeps all its fingers.
    std::vector<Touch*> unswallowed = event.getTouches();
    const bool stopped = dispatchOneByOne(event, unswallowed);
    // When every finger was swallowed, the all-at-once listeners are not called with an empty
    // list.
    if (stopped || unswallowed.empty()) return;

    // The order is worked out after the one-by-one handlers have run, so what they changed in the
    // scene or the listeners already counts.
    for (const RefPtr<EventListener>& entry : listenersInOrder(EventListener::Type::TOUCH_ALL_AT_ONCE)) {
        const auto& listener = static_cast<const EventListenerTouchAllAtOnce&>(*entry);
        if (!canHear(listener)) continue;
        // A copy: the handler may replace itself.
        if (auto handler = allAtOnceHandler(listener, code)) {
            // The handler is given the fingers left over, while event.getTouches() still names the
            // swallowed ones too.
            callHandler(listener, event, [&] { handler(unswallowed, &event); });
        }
        if (event.isStopped()) return;
    }
}

bool EventDispatcher::dispatchOneByOne(EventTouch& event, std::vector<Touch*>& unswallowed)
{
    const EventTouch::EventCode code = event.getEventCode();
    const std::vector<RefPtr<EventListener>> listeners =
        listenersInOrder(EventListener::Type::TOUCH_ONE_BY_ONE);
    if (listeners.empty()) return false;
    // Each finger goes down the listeners by itself. If the top listener claims and swallows
    // finger A but refuses B, A stops there, B goes on to the next listener, and only B is left in
    // `unswallowed`. The loop reads the event's list, so erasing from the other one does not
    // disturb it.
    for (Touch* touch : event.getTouches()) {
        bool swallowed = false;
        for (const RefPtr<EventListener>& entry : listeners) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry);
            if (!canHear(listener)) continue;
            if (code == EventTouch::EventCode::BEGAN) {
                // Copied, since the handler may replace itself while it runs.
                auto began = listener.onTouchBegan;
                const bool claimed = callHandler(listener, event, [&] { return began(touch, &event); });
                // The handler may have removed its own listener, whose claims were then released;
                // claiming now would leave one behind on an unregistered listener.
                if (claimed && listener.isRegistered()) {
                    listener.claim(touch);
                    swallowed = listener.isSwallowTouches();
                }
            } else if (listener.hasClaimed(touch)) {
                // A missing handler changes nothing else: the claim still ends with the finger,
                // and a swallowing listener still keeps the finger from those below.
                if (auto handler = oneByOneHandler(listener, code)) {
                    callHandler(listener, event, [&] { handler(touch, &event); });
                }
                if (endsTouch(code)) listener.release(touch);
                swallowed = listener.isSwallowTouches();
            }
            // Stopping ends the event for the remaining fingers too, and true tells dispatchTouch
            // to leave out the all-at-once listeners.
            if (event.isStopped()) return true;
            // Without swallowing, the finger goes on, so several listeners may claim the same one.
            if (swallowed) break;
        }
        if (swallowed) std::erase(unswallowed, touch);
    }
    return false;
}

void EventDispatcher::dispatchKeyboard(EventKeyboard& event)
{
    for (const RefPtr<EventListener>& entry : listenersInOrder(EventListener::Type::KEYBOARD)) {
        const auto& listener = static_cast<const EventListenerKeyboard&>(*entry);
        if (!canHear(listener)) continue;
        // Keys have no claims: a release goes to listeners whether or not they heard the press. A
        // listener without the matching handler is passed over, and the event goes on until a
        // handler stops it.
        auto handler = event.isPressed() ? listener.onKeyPressed : listener.onKeyReleased;
        if (handler) callHandler(listener, event, [&] { handler(event.getKeyCode(), &event); });
        if (event.isStopped()) return;
    }
}

}  // namespace engine
