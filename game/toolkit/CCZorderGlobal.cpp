/*
 * Sets the target's global z-order; whole values stay exact up to 16777216.
 */
#include "game/toolkit/CCZorderGlobal.hpp"

#include "engine/scene/Node.hpp"

void CCZorderGlobal::apply(engine::Node* target, unsigned int value)
{
    target->setGlobalZOrder(static_cast<float>(value));
}
