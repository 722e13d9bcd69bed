/*
 * Builds stage nodes from a fixed table of numbered rows and remembers each one under its number.
 * A scene adds rows first and fetches them afterwards; the typed getters go through node() and
 * cast its result. The stored pointers are plain ones, so they must not be used once the layer has
 * released its nodes.
 */
#include "game/ceremony/WeddingStagePieces.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "game/toolkit/DesignScale.hpp"
#include "game/toolkit/NodeFactories.hpp"
#include "game/toolkit/SkeletonHelpers.hpp"

#include <string>

namespace {

engine::Vec2 stagePoint(const WeddingStagePieces::Row& row)
{
    if (row.fullWidth) return {engine::Director::getInstance()->getWinSize().width / 2.0f, row.position.y};
    return {row.position.x * DesignScaleX(), row.position.y * DesignScaleY()};
}

}  // namespace

engine::Node* WeddingStagePieces::add(engine::Node* layer, int number)
{
    if (number < 1 || number > static_cast<int>(kRows.size())) {
        engine::log("WeddingStagePieces: no stage row %d", number);
        return nullptr;
    }
    // Row 1 is slot 0, in the table and in nodes_ alike.
    const auto index = static_cast<std::size_t>(number - 1);
    const Row& row = kRows[index];
    engine::Node* node = nullptr;
    // The atlas decides the kind of node: rows 13 to 15 have one and become skeletons.
    if (row.atlas)
        node = createSkeletonAnimation(layer, row.file, row.atlas, row.scale, stagePoint(row), row.z);
    else
        node = createSprite(layer, row.file, stagePoint(row), row.z);
    // Adding a row twice puts two nodes on the layer, and the slot then points at the newer one.
    nodes_[index] = node;
    return node;
}

void WeddingStagePieces::add(engine::Node* layer, std::initializer_list<int> numbers)
{
    for (int number : numbers)
        add(layer, number);
}

void WeddingStagePieces::playListedAnimation(engine::SkeletonAnimation* skel, std::size_t index, bool loop)
{
    const std::string name = AnimationNameAt(skel, index);
    if (!name.empty()) skel->setAnimation(1, name, loop);
}

engine::Node* WeddingStagePieces::node(int number) const
{
    if (number < 1 || number > static_cast<int>(kRows.size())) return nullptr;
    return nodes_[static_cast<std::size_t>(number - 1)];
}

engine::Sprite* WeddingStagePieces::sprite(int number) const
{
    return dynamic_cast<engine::Sprite*>(node(number));
}

engine::SkeletonAnimation* WeddingStagePieces::skeleton(int number) const
{
    return dynamic_cast<engine::SkeletonAnimation*>(node(number));
}
