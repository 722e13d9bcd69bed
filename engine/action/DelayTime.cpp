/*
 * Only the duration matters here: update() leaves the target alone, so reverse() builds the same
 * wait as clone().
 */
#include "engine/action/DelayTime.hpp"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace engine
