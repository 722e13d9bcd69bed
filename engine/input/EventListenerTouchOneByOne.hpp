#pragma once
// Hears fingers one at a time. onTouchBegan answers whether the listener claims the
// finger; only a claimed finger reaches onTouchMoved, onTouchEnded and
// onTouchCancelled (onTouchEnded when no cancel handler is set). A swallowing
// listener keeps the fingers it claims from every listener below it.

#include "engine/input/EventListener.hpp"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
  public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // Needs onTouchBegan.
    bool checkAvailable() const override;

    // Whether the listener holds a claim on the finger.
    bool hasClaimed(const Touch* touch) const;
    std::size_t getClaimedTouchCount() const { return claimedTouches_.size(); }

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

  private:
    friend class EventDispatcher;

    void claim(Touch* touch);
    void release(const Touch* touch);
    void releaseAll() { claimedTouches_.clear(); }

    // Fingers are compared by address only: the dispatcher's caller keeps them alive
    // from began to ended.
    std::vector<const Touch*> claimedTouches_;
    bool swallowTouches_ = false;
};

}  // namespace engine
