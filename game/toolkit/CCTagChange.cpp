/*
 * Sets the target's tag, a signed int, from the action's unsigned value.
 */
#include "game/toolkit/CCTagChange.hpp"

#include "engine/scene/Node.hpp"

void CCTagChange::apply(engine::Node* target, unsigned int value) { target->setTag(static_cast<int>(value)); }
