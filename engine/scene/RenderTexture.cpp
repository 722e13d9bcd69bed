/*
 * Redirects drawing into a framebuffer's texture and shows that texture through a privately held
 * sprite. begin() pushes the framebuffer as the renderer's target and end() pops it, so the pairs
 * of different render textures must nest. drawing_ records whether a pair is open: clear() and
 * newImage() open a short one of their own when needed, while drawNode() requires the caller's.
 */
#include "engine/scene/RenderTexture.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Sprite.hpp"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, bool depthStencil)
{
    return createAutoreleased<RenderTexture>(width, height, format, depthStencil);
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture()
{
    // Closes an open pair while frameBuffer_ still exists, so its target is not left pushed on the
    // renderer.
    if (drawing_) end();
}

bool RenderTexture::init(int width, int height, PixelFormat format, bool depthStencil)
{
    if (!Node::init() || !frameBuffer_.init(width, height, format, depthStencil)) return false;  // logged
    sprite_.reset(Sprite::createWithTexture(frameBuffer_.getTexture()));
    if (!sprite_) return false;
    // Framebuffer rows run bottom-up, the sprite's texture rows top-down.
    sprite_->setFlippedY(true);
    const Size size(static_cast<float>(width), static_cast<float>(height));
    sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Half the size puts the sprite's bottom left at the node's origin: a 100 x 50 texture places
    // it at (50, 25).
    sprite_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(size);
    return true;
}

Renderer* RenderTexture::renderer() { return Director::getInstance()->getRenderer(); }

void RenderTexture::begin()
{
    // Begins are not counted, so one end() closes the pair however often begin() was called.
    if (drawing_) {
        logf(LogLevel::Warning, "render", "render texture begun twice; the second begin is ignored");
        return;
    }
    drawing_ = true;
    renderer()->pushRenderTarget(frameBuffer_.getTarget());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // If a pair is already open, begin() only warns and the clear still wipes what was drawn so
    // far.
    begin();
    renderer()->clear(Color4F(r, g, b, a), true);
}

void RenderTexture::end()
{
    if (!drawing_) {
        logf(LogLevel::Warning, "render", "render texture ended without a begin");
        return;
    }
    drawing_ = false;
    renderer()->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    // Remembered so that a pair the caller opened stays open afterwards.
    const bool wasDrawing = drawing_;
    if (!wasDrawing) begin();
    renderer()->clear(Color4F(r, g, b, a), true);
    if (!wasDrawing) end();
}

void RenderTexture::drawNode(Node* node)
{
    if (!node) return;
    if (!drawing_) {
        logf(LogLevel::Warning, "render", "node drawn into a render texture outside begin/end; not drawn");
        return;
    }
    node->visitWithOwnTransform(*renderer());
}

RefPtr<Image> RenderTexture::newImage()
{
    const bool wasDrawing = drawing_;
    // The read takes no target argument, so this framebuffer has to be the current one first.
    if (!wasDrawing) begin();
    RefPtr<Image> image =
        renderer()->readPixels(0, 0, frameBuffer_.getPixelsWide(), frameBuffer_.getPixelsHigh());
    if (!wasDrawing) end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha)
{
    RefPtr<Image> image = newImage();
    if (!image) return false;
    return image->saveToFile(fileName, withAlpha);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (drawing_) return;  // a texture cannot be drawn into itself
    sprite_->visit(renderer, nodeToWorld, true);
}

}  // namespace engine
