/*
 * Creates autoreleased listeners for groups of fingers; any one of the four handlers is enough to
 * make one available.
 */
#include "engine/input/EventListenerTouchAllAtOnce.hpp"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

bool EventListenerTouchAllAtOnce::checkAvailable() const
{
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

}  // namespace engine
