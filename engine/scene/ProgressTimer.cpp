#include "engine/scene/ProgressTimer.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Where the sprite's unit square maps to: content size and texture coordinates.
struct SpriteMapping {
    Size size;
    float u0 = 0.0f, u1 = 1.0f, vTop = 0.0f, vBottom = 1.0f;

    explicit SpriteMapping(const Sprite& sprite)
    {
        const Rect& rect = sprite.getTextureRect();
        size = rect.size;
        if (const Texture2D* texture = sprite.getTexture()) {
            const auto w = static_cast<float>(texture->getPixelsWide());
            const auto h = static_cast<float>(texture->getPixelsHigh());
            if (w > 0.0f && h > 0.0f) {
                u0 = rect.getMinX() / w;
                u1 = rect.getMaxX() / w;
                vTop = rect.getMinY() / h;  // texture rows run top to bottom
                vBottom = rect.getMaxY() / h;
            }
        }
        if (sprite.isFlippedX()) std::swap(u0, u1);
        if (sprite.isFlippedY()) std::swap(vTop, vBottom);
    }

    // A point of the unit square (y up) as a world-space vertex.
    V2F_C4B_T2F vertex(Vec2 p, const AffineTransform& toWorld, Color4B color) const
    {
        return {toWorld.apply(Vec2(p.x * size.width, p.y * size.height)), color,
                {u0 + (u1 - u0) * p.x, vBottom + (vTop - vBottom) * p.y}};
    }
};

// The angle of `d` from straight up, clockwise (counter-clockwise when reversed), in [0, 2 pi).
float sweepAngle(Vec2 d, bool reverse)
{
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    if (a < 0.0f) a += kTwoPi;
    return a;
}

// Where the ray from `m` (inside the unit square) at sweep angle `a` leaves the square.
Vec2 boundaryPoint(Vec2 m, float a, bool reverse)
{
    const Vec2 d((reverse ? -1.0f : 1.0f) * std::sin(a), std::cos(a));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    return Vec2(clamp01(m.x + d.x * t), clamp01(m.y + d.y * t));
}

// The swept polygon as a fan around the midpoint: midpoint, start, corners passed, end.
std::vector<Vec2> radialFan(Vec2 m, float sweep, bool reverse)
{
    std::vector<Vec2> fan = {m, boundaryPoint(m, 0.0f, reverse)};
    struct Corner {
        Vec2 p;
        float angle;
    };
    std::vector<Corner> corners;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        const Vec2 d = c - m;
        if (d.lengthSquared() < 1e-12f) continue;
        const float angle = sweepAngle(d, reverse);
        if (angle > 0.0f && angle < sweep) corners.push_back({c, angle});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& c : corners) fan.push_back(c.p);
    fan.push_back(boundaryPoint(m, sweep, reverse));
    return fan;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    sprite_.reset(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setColor(const Color3B& color)
{
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!sprite_ || percentage_ <= 0.0f) return;
    const SpriteMapping mapping(*sprite_);
    if (mapping.size.width <= 0.0f || mapping.size.height <= 0.0f) return;
    Texture2D* texture = sprite_->getTexture();
    const bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    const Color4B color = premultiplied ? premultipliedColor(sprite_->getColor(), sprite_->getOpacity())
                                        : Color4B(sprite_->getColor(), sprite_->getOpacity());
    const float alpha = percentage_ / 100.0f;

    if (type_ == Type::BAR) {
        // On each changing axis the shown extent is alpha of the whole, grown from the midpoint.
        const Vec2 extent(1.0f - barChangeRate_.x * (1.0f - alpha), 1.0f - barChangeRate_.y * (1.0f - alpha));
        const Vec2 lo(midpoint_.x * (1.0f - extent.x), midpoint_.y * (1.0f - extent.y));
        const Vec2 hi(lo.x + extent.x, lo.y + extent.y);
        const V2F_C4B_T2F_Quad quad = {mapping.vertex(lo, nodeToWorld, color),
                                       mapping.vertex(Vec2(hi.x, lo.y), nodeToWorld, color),
                                       mapping.vertex(Vec2(lo.x, hi.y), nodeToWorld, color),
                                       mapping.vertex(hi, nodeToWorld, color)};
        renderer.drawQuads(texture, sprite_->getBlendFunc(), &quad, 1);
        return;
    }

    std::vector<Vec2> fan;
    if (alpha >= 1.0f) fan = {midpoint_, Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(0, 0)};
    else fan = radialFan(midpoint_, alpha * kTwoPi, reverse_);
    std::vector<V2F_C4B_T2F> vertices;
    vertices.reserve(fan.size());
    for (Vec2 p : fan) vertices.push_back(mapping.vertex(p, nodeToWorld, color));
    std::vector<std::uint16_t> indices;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<std::uint16_t>(i));
        indices.push_back(static_cast<std::uint16_t>(i + 1));
    }
    renderer.drawTriangles(texture, sprite_->getBlendFunc(), vertices.data(), vertices.size(), indices.data(),
                           indices.size());
}

}  // namespace engine
