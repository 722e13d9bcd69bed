/*
 * Fits a scene to the director's window size as it stands at init(), and works out the name that
 * traces show for it.
 */
#include "engine/scene/Scene.hpp"

#include "engine/director/Director.hpp"
#include "engine/scene/Layer.hpp"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Scene::getTraceName() const
{
    if (!getName().empty()) return getName();
    // In arrival order, whatever the z-orders.
    const Node* first = nullptr;
    for (const Node* child : getChildren()) {
        // The whole list is searched for the lowest arrival number: layers numbered 5 and 3 give
        // the one with 3, wherever they stand.
        if (Layer::isLayer(child) && (!first || child->getOrderOfArrival() < first->getOrderOfArrival())) {
            first = child;
        }
    }
    return first ? first->getClassName() : getClassName();
}

}  // namespace engine
