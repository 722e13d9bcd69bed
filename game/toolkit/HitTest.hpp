#pragma once
// Hit test of a point against a node that may sit in another space.

#include "engine/core/Geometry.hpp"

namespace engine {
class Node;
}

// `point` is in the coordinates of `space`. When `object`'s parent is `space`, its bounding
// box is tested; otherwise its position is carried into `space` and a box of the bounding
// box's size centred there is tested (the anchor taken as the centre). Edges count as inside.
bool isObjectIntersect(const engine::Vec2& point, const engine::Node* object, const engine::Node* space);
