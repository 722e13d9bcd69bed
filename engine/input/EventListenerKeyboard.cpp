/*
 * Creates autoreleased keyboard listeners and counts one as available once either key handler is
 * set.
 */
#include "engine/input/EventListenerKeyboard.hpp"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

bool EventListenerKeyboard::checkAvailable() const { return onKeyPressed || onKeyReleased; }

}  // namespace engine
