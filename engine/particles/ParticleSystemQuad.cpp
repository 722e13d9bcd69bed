/*
 * Turns the living particles of a system into world-space textured quads and submits them in one
 * renderer call. The two factories build a node, initialise it and hand it to the autorelease
 * pool. Each draw rebuilds the vertex list from the emitter's current particles and leaves the
 * simulation untouched.
 */
#include "engine/particles/ParticleSystemQuad.hpp"

#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamping comes first so that an out-of-range channel cannot wrap around in the byte; 0.5 scales
// to 127.5 and rounds to 128.
std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The vertex colour under the engine's alpha rule: premultiplied unless the texture is not.
Color4B vertexColor(const Color4F& c, bool premultiplied)
{
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float k = premultiplied ? a : 1.0f;
    return {toByte(c.r * k), toByte(c.g * k), toByte(c.b * k), toByte(a)};
}

// Takes ownership of the new system: a failed init deletes it and yields null, otherwise the
// caller gets an autoreleased pointer and must retain it to keep it.
template <class T> T* adoptInitialised(T* system, bool ok)
{
    if (!ok) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* system = new ParticleSystemQuad();
    return adoptInitialised(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::createWithDescription(const ParticleDescription& description,
                                                              Texture2D* texture)
{
    auto* system = new ParticleSystemQuad();
    return adoptInitialised(system, system->initWithDescription(description, texture));
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Particle>& particles = emitter_.getParticles();
    // Nothing to draw, or a node scaled to nothing.
    if (particles.empty() || !nodeToWorld.isInvertible()) return;

    // No texture counts as premultiplied. The vertex colours and the blend source both follow this
    // flag and must agree, or alpha would be applied twice or not at all.
    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    BlendFunc blend = blendFunc_;
    // The texture's colours already carry their alpha.
    if (premultiplied && blend.src == BlendFunc::SRC_ALPHA) blend.src = BlendFunc::ONE;
    // Unflipped, the top edge samples v = 0 and the bottom v = 1; a flipped texture swaps them.
    const float vTop = settings().textureFlipped ? 1.0f : 0.0f;
    const float vBottom = 1.0f - vTop;
    const Trail trailing = trail(nodeToWorld);

    // Clearing keeps the capacity, so later frames reuse the storage.
    quads_.clear();
    quads_.reserve(particles.size());
    for (const Particle& p : particles) {
        if (p.size <= 0.0f) continue;
        const Vec2 centre = p.pos + trailing.offsetOf(p.startPos);
        const float half = p.size * 0.5f;
        // Spin is clockwise; the corners turn counter-clockwise by its negative.
        const float angle = -degreesToRadians(p.rotation);
        const float cosA = p.rotation == 0.0f ? 1.0f : std::cos(angle);
        const float sinA = p.rotation == 0.0f ? 0.0f : std::sin(angle);
        // Rotates a corner about the centre in node space, then maps it to world space. With a
        // rotation of 90, cosA is 0 and sinA is -1, so the top left corner (-h, h) lands at (h,
        // h), a clockwise turn.
        const auto corner = [&](float x, float y) {
            return nodeToWorld.apply(Vec2(centre.x + x * cosA - y * sinA, centre.y + x * sinA + y * cosA));
        };
        const Color4B color = vertexColor(p.color, premultiplied);
        V2F_C4B_T2F_Quad quad;
        quad.bl = {corner(-half, -half), color, {0.0f, vBottom}};
        quad.br = {corner(half, -half), color, {1.0f, vBottom}};
        quad.tl = {corner(-half, half), color, {0.0f, vTop}};
        quad.tr = {corner(half, half), color, {1.0f, vTop}};
        quads_.push_back(quad);
    }
    if (!quads_.empty()) renderer.drawQuads(texture_.get(), blend, quads_.data(), quads_.size());
}

}  // namespace engine
