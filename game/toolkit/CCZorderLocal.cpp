/*
 * Sets the target's local z-order, which is a signed int.
 */
#include "game/toolkit/CCZorderLocal.hpp"

#include "engine/scene/Node.hpp"

void CCZorderLocal::apply(engine::Node* target, unsigned int value)
{
    target->setLocalZOrder(static_cast<int>(value));
}
