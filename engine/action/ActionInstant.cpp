/*
 * Applies its effect through one update(1) per step; isDone is true even beforehand, so callers
 * must step first.
 */
#include "engine/action/ActionInstant.hpp"

namespace engine {

bool ActionInstant::isDone() const { return true; }

void ActionInstant::step(float) { update(1.0f); }

ActionInstant* ActionInstant::clone() const
{
    logMissing("clone");
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const
{
    logMissing("reverse");
    return nullptr;
}

}  // namespace engine
