/*
 * Orders the sprites under one holder by tag, with no list of its own: each query reads the
 * holder's children again. Tags from firstTag_ up to, but not including, nextTag_ count as
 * stickers, so other children are passed over.
 */
#include "game/toolkit/StickerStack.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

#include <algorithm>

StickerStack::StickerStack(engine::Node* holder, int firstTag)
    : holder_(holder), firstTag_(firstTag), nextTag_(firstTag)
{
}

int StickerStack::tagOnTop(engine::Sprite* sticker)
{
    if (!sticker) {
        engine::logf(engine::LogLevel::Warning, "stickers", "no sticker to tag; the counter stays");
        // This is the last tag given out. Before the first sticker it is firstTag - 1, for example
        // 99 for a first tag of 100, which withTag answers with nullptr.
        return nextTag_ - 1;
    }
    sticker->setTag(nextTag_);
    return nextTag_++;
}

engine::Sprite* StickerStack::withTag(int tag) const
{
    if (!holder_ || !isStickerTag(tag)) return nullptr;
    return dynamic_cast<engine::Sprite*>(holder_->getChildByTag(tag));
}

std::vector<engine::Sprite*> StickerStack::topFirst() const
{
    std::vector<engine::Sprite*> stickers;
    if (!holder_) return stickers;
    for (engine::Node* child : holder_->getChildren())
        if (isStickerTag(child->getTag()))
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) stickers.push_back(sprite);
    // Sorting by falling tag lets topmostAt return its first hit; the stable sort keeps child
    // order for equal tags.
    std::stable_sort(stickers.begin(), stickers.end(), [](const engine::Sprite* a, const engine::Sprite* b) {
        return a->getTag() > b->getTag();
    });
    return stickers;
}

engine::Sprite* StickerStack::topmostAt(const engine::Vec2& point) const
{
    for (engine::Sprite* sticker : topFirst())
        if (sticker->getBoundingBox().containsPoint(point)) return sticker;
    return nullptr;
}

bool StickerStack::empty() const
{
    if (!holder_) return true;
    const auto& children = holder_->getChildren();
    return std::none_of(children.begin(), children.end(), [this](const engine::Node* child) {
        return isStickerTag(child->getTag()) && dynamic_cast<const engine::Sprite*>(child);
    });
}
