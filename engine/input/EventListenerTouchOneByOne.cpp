/*
 * Keeps the list of fingers that a one-by-one listener has claimed, so that claiming a finger
 * twice still stores one entry.
 */
#include "engine/input/EventListenerTouchOneByOne.hpp"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const
{
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch)
{
    if (!hasClaimed(touch)) claimedTouches_.push_back(touch);
}

// Releasing a finger that was not claimed changes nothing.
void EventListenerTouchOneByOne::release(const Touch* touch) { std::erase(claimedTouches_, touch); }

}  // namespace engine
