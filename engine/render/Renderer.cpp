#include "engine/render/Renderer.hpp"

namespace engine {

const BlendFunc BlendFunc::DISABLE{1, 0};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::drawQuads(Texture2D*, const BlendFunc&, const V2F_C4B_T2F_Quad*, std::size_t count)
{
    submittedQuads_ += count;
}

void Renderer::drawTriangles(Texture2D*, const BlendFunc&, const V2F_C4B_T2F*, std::size_t, const std::uint16_t*,
                             std::size_t indexCount)
{
    submittedQuads_ += indexCount / 6;
}

void Renderer::flush() {}

}  // namespace engine
