/*
 * Gives the engine its blend constants, the premultiplied vertex colour and a renderer that works
 * without GL. Its draw calls ignore texture, blend and vertices and just add to the submitted-quad
 * count; the frame, target and clear calls do nothing. readPixels() still returns an image of the
 * requested size, so a caller can follow the same path as with a real framebuffer.
 */
#include "engine/render/Renderer.hpp"

#include "engine/render/Image.hpp"

#include <vector>

namespace engine {

const BlendFunc BlendFunc::DISABLE{ONE, ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{ONE, ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{SRC_ALPHA, ONE};

Color4B premultipliedColor(Color3B color, std::uint8_t opacity)
{
    // Rounds c * opacity / 255 to the nearest integer without dividing: 200 at opacity 128 gives t
    // = 25728, then (25728 + 100) >> 8 = 100. Opacity 255 returns c unchanged.
    auto scale = [opacity](std::uint8_t c) {
        const unsigned t = unsigned{c} * opacity + 128;
        return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
    };
    return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::drawQuads(Texture2D*, const BlendFunc&, const V2F_C4B_T2F_Quad*, std::size_t count)
{
    submittedQuads_ += count;
}

void Renderer::drawTriangles(Texture2D*, const BlendFunc&, const V2F_C4B_T2F*, std::size_t,
                             const std::uint16_t*, std::size_t indexCount)
{
    // Six indices make two triangles, counted as one quad; the division drops a remainder, so 9
    // indices add 1.
    submittedQuads_ += indexCount / 6;
}

void Renderer::flush() {}
void Renderer::beginFrame(const Color4F&) {}
void Renderer::endFrame() {}
void Renderer::pushRenderTarget(const RenderTarget&) {}
void Renderer::popRenderTarget() {}
void Renderer::clear(const Color4F&, bool) {}

RefPtr<Image> Renderer::readPixels(int, int, int width, int height)
{
    // Runs before the size is computed, so a negative side never reaches the unsigned
    // multiplication.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension)
        return nullptr;
    const std::vector<std::uint8_t> transparent(std::size_t(width) * std::size_t(height) * 4, 0);
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(transparent.data(), transparent.size(), width, height, PixelFormat::RGBA8888,
                                true))
        return nullptr;
    return image;
}

}  // namespace engine
