/*
 * Pairs a texture with a rectangle of it, either the whole of a file loaded through the texture
 * cache or a part the caller names.
 */
#include "engine/scene/SpriteFrame.hpp"

#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createAutoreleased<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect)
{
    // An initialised frame therefore has a texture. The rectangle is stored as given, so keeping
    // it within the texture is up to the caller.
    if (!texture) return false;
    texture_.reset(texture);
    rect_ = rect;
    return true;
}

}  // namespace engine
