/*
 * Tests a point against a node's box, directly in a shared space or by way of world coordinates.
 */
#include "game/toolkit/HitTest.hpp"

#include "engine/scene/Node.hpp"

bool isObjectIntersect(const engine::Vec2& point, const engine::Node* object, const engine::Node* space)
{
    if (!object || !space) return false;
    const engine::Rect box = object->getBoundingBox();
    const engine::Node* parent = object->getParent();
    if (parent == space) return box.containsPoint(point);
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
    const engine::Vec2 c = space->convertToNodeSpace(world);
    const float w = box.size.width, h = box.size.height;
    // A centre of (100, 50) and a size of 40 by 20 accept x 80 to 120 and y 40 to 60.
    return engine::Rect(c.x - w / 2.0f, c.y - h / 2.0f, w, h).containsPoint(point);
}
