/*
 * Sizes a layer from the window once, in init(); nothing here follows later changes of the
 * window's size.
 */
#include "engine/scene/Layer.hpp"

#include "engine/director/Director.hpp"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// A null node gives false.
bool Layer::isLayer(const Node* node) { return dynamic_cast<const Layer*>(node) != nullptr; }

}  // namespace engine
