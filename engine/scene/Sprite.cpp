/*
 * Shows a rectangle of a texture as a single quad. Each successful way of giving the sprite an
 * image, whether from a file, a texture or a frame, goes through adoptTexture(), which holds the
 * texture and picks a default blend, and then setTextureRect(), which also sets the content size.
 * draw() works out texture coordinates from that pixel rectangle on each call, so rectangle and
 * flip changes need no further update.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/SpriteFrame.hpp"

#include <utility>

namespace engine {
namespace {

Rect wholeTexture(const Texture2D* texture)
{
    // The empty rectangle is what makes setTexture(nullptr) shrink the sprite to size zero, which
    // draw() then skips.
    if (!texture) return Rect::ZERO;
    const Size size = texture->getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height);
}

// A new sprite that `initialise` gives its image; empty (never nullptr) when it has none.
template <class Initialise> Sprite* makeSprite(Initialise&& initialise)
{
    Sprite* sprite = Sprite::create();
    // The result is dropped, so callers can recognise a failed load by the sprite's null texture.
    std::forward<Initialise>(initialise)(*sprite);
    return sprite;
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file)
{
    return makeSprite([&](Sprite& s) { s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    return makeSprite([&](Sprite& s) { s.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return makeSprite([&](Sprite& s) { s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return makeSprite([&](Sprite& s) { s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeSprite([&](Sprite& s) { s.initWithSpriteFrame(frame); });
}

// Set here because the initWith methods do not call init().
Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);  // logs a missing file
    // Stopping at a null texture avoids a second log line from initWithTexture().
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

// A null texture passes through wholeTexture() unharmed and is rejected by the overload below.
bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture)); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) {
        log("Sprite: no texture given; the sprite stays empty");
        return false;
    }
    adoptTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: no sprite frame given; the sprite stays empty");
        return false;
    }
    return initWithTexture(frame->getTexture(), frame->getRect());
}

// Leaves rect_ alone, so callers must follow with setTextureRect(); otherwise the old rectangle
// would be applied to the new texture.
void Sprite::adoptTexture(Texture2D* texture)
{
    texture_.reset(texture);
    if (!blendSet_) {
        const bool premultiplied = !texture || texture->hasPremultipliedAlpha();
        blend_ = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void Sprite::setTexture(const std::string& file)
{
    // Calls the virtual overload, so a subclass overriding it also sees textures loaded from
    // files.
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture)
{
    adoptTexture(texture);
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect)
{
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    // A null frame keeps the current image, unlike setTexture(nullptr), which empties the sprite.
    if (!frame) return;
    adoptTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Each call makes a new autoreleased frame: retain it to keep it, and compare frames by
    // texture and rectangle, not by pointer.
    return texture_ ? SpriteFrame::createWithTexture(texture_.get(), rect_) : nullptr;
}

void Sprite::setBlendFunc(const BlendFunc& blend)
{
    blend_ = blend;
    // From now on adoptTexture() keeps this blend, whatever alpha format later textures have.
    blendSet_ = true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const float width = rect_.size.width;
    const float height = rect_.size.height;
    if (width <= 0.0f || height <= 0.0f) return;

    float u0 = 0.0f, u1 = 1.0f, vTop = 0.0f, vBottom = 1.0f;
    if (texture_) {
        const auto pixelsWide = static_cast<float>(texture_->getPixelsWide());
        const auto pixelsHigh = static_cast<float>(texture_->getPixelsHigh());
        if (pixelsWide <= 0.0f || pixelsHigh <= 0.0f) return;
        // A rectangle 32 pixels wide starting at x 32 in a 128 pixel wide texture gives u0 = 0.25
        // and u1 = 0.5.
        u0 = rect_.getMinX() / pixelsWide;
        u1 = rect_.getMaxX() / pixelsWide;
        vTop = rect_.getMinY() / pixelsHigh;  // texture rows run top to bottom
        vBottom = rect_.getMaxY() / pixelsHigh;
    }
    // Only the texture coordinates are swapped; the corners stay put, so a flip does not move the
    // node.
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(vTop, vBottom);

    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    // White at opacity 128 becomes about (128, 128, 128, 128) when premultiplied, and stays (255,
    // 255, 255, 128) otherwise.
    const Color4B color =
        premultiplied ? premultipliedColor(getColor(), getOpacity()) : Color4B(getColor(), getOpacity());
    V2F_C4B_T2F_Quad quad;
    // Node space has y up from the bottom left, so the bottom corners take vBottom, the
    // rectangle's last texture row.
    quad.bl = {nodeToWorld.apply(Vec2(0.0f, 0.0f)), color, {u0, vBottom}};
    quad.br = {nodeToWorld.apply(Vec2(width, 0.0f)), color, {u1, vBottom}};
    quad.tl = {nodeToWorld.apply(Vec2(0.0f, height)), color, {u0, vTop}};
    quad.tr = {nodeToWorld.apply(Vec2(width, height)), color, {u1, vTop}};
    renderer.drawQuads(texture_.get(), blend_, &quad, 1);
}

}  // namespace engine
