/*
 * Draws the shown part of a held sprite, as one quad for a bar or one triangle fan for a radial
 * sweep. The setters only store state, clamping numbers to their ranges; draw() reads it on each
 * call together with the sprite's current rectangle, flips, colour and blend. Shapes are worked
 * out in a unit square with y up, and SpriteMapping then turns each point into a world position
 * and a texture coordinate. For a partial sweep, radialFan() joins two boundary points with the
 * corners passed between them.
 */
#include "engine/scene/ProgressTimer.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Sprite.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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
        // Without a texture, or with one of zero size, the coordinates keep their 0 to 1 defaults
        // and nothing is divided by zero.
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
        // Swapping the coordinate ends mirrors the picture but not the geometry, so a flipped
        // sprite is still swept in the same direction.
        if (sprite.isFlippedX()) std::swap(u0, u1);
        if (sprite.isFlippedY()) std::swap(vTop, vBottom);
    }

    // A point of the unit square (y up) as a world-space vertex.
    V2F_C4B_T2F vertex(Vec2 p, const AffineTransform& toWorld, Color4B color) const
    {
        return {toWorld.apply(Vec2(p.x * size.width, p.y * size.height)),
                color,
                {u0 + (u1 - u0) * p.x, vBottom + (vTop - vBottom) * p.y}};
    }
};

// The angle of `d` from straight up, clockwise (counter-clockwise when reversed), in [0, 2 pi).
float sweepAngle(Vec2 d, bool reverse)
{
    // Passing x first measures from the y axis: d = (1, 0) gives pi/2, and d = (-1, 0) gives
    // -pi/2, which the next line lifts to 3 pi/2. Negating x mirrors the direction.
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    if (a < 0.0f) a += kTwoPi;
    return a;
}

// Where the ray from `m` (inside the unit square) at sweep angle `a` leaves the square.
Vec2 boundaryPoint(Vec2 m, float a, bool reverse)
{
    const Vec2 d((reverse ? -1.0f : 1.0f) * std::sin(a), std::cos(a));
    // Distance to the nearest side the ray heads for. The 1e-6 tests skip sides it runs almost
    // parallel to, which would divide by nearly zero; d has unit length, so at least one test
    // passes. From (0.5, 0.5) at pi/4, both candidates are about 0.707 and the exit is (1, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    // The clamp removes rounding overshoot, which would otherwise sample texels outside the
    // sprite's rectangle.
    return Vec2(clamp01(m.x + d.x * t), clamp01(m.y + d.y * t));
}

// The swept polygon as a fan around the midpoint: midpoint, start, corners passed, end.
// At most seven points, so it lives on the stack: a radial timer draws every frame.
struct Fan {
    static constexpr std::size_t kMaxPoints = 7;
    std::array<Vec2, kMaxPoints> points{};
    std::size_t count = 0;
    // There is no bounds check: callers must stay within kMaxPoints.
    void add(Vec2 p) { points[count++] = p; }
};

// Expects a sweep strictly between 0 and 2 pi; draw() handles both ends itself. With a central
// midpoint and a sweep of pi, the corners at pi/4 and 3 pi/4 are passed, giving (0.5, 0.5), (0.5,
// 1), (1, 1), (1, 0), (0.5, 0).
Fan radialFan(Vec2 m, float sweep, bool reverse)
{
    Fan fan;
    fan.add(m);
    fan.add(boundaryPoint(m, 0.0f, reverse));
    struct Corner {
        Vec2 p;
        float angle;
    };
    std::array<Corner, 4> corners{};
    std::size_t cornerCount = 0;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        const Vec2 d = c - m;
        // A midpoint lying on this corner has no direction to it, so the corner is left out.
        if (d.lengthSquared() < 1e-12f) continue;
        const float angle = sweepAngle(d, reverse);
        // Both comparisons are strict because a corner exactly at either end is already added as
        // the start or end point.
        if (!(angle > 0.0f && angle < sweep)) continue;
        // Kept in order of angle as they come: four at most.
        std::size_t at = cornerCount++;
        // The loop above visits corners clockwise from the top right, which need not be sweep
        // order: reversed around the centre, they come at 315, 225, 135 and 45 degrees, so each
        // moves to the front. Unsorted corners would make the fan's triangles overlap.
        for (; at > 0 && corners[at - 1].angle > angle; --at)
            corners[at] = corners[at - 1];
        corners[at] = {c, angle};
    }
    for (std::size_t i = 0; i < cornerCount; ++i)
        fan.add(corners[i].p);
    fan.add(boundaryPoint(m, sweep, reverse));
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
    // A null sprite is accepted: the content size becomes zero and draw() shows nothing. The size
    // is read once here, so call this again after changing the sprite's texture rectangle.
    sprite_.reset(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    // boundaryPoint() relies on the midpoint being inside the unit square; outside it, distances
    // to the sides could turn negative.
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setColor(const Color3B& color)
{
    Node::setColor(color);
    // draw() takes its colour from the sprite, so the node's own copy alone would not change what
    // is shown.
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
    // The same choice as in Sprite::draw(), so a partly shown sprite keeps the colours of the
    // whole one.
    const bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    const Color4B color = premultiplied ? premultipliedColor(sprite_->getColor(), sprite_->getOpacity())
                                        : Color4B(sprite_->getColor(), sprite_->getOpacity());
    const float alpha = percentage_ / 100.0f;

    if (type_ == Type::BAR) {
        // On each changing axis the shown extent is alpha of the whole, grown from the midpoint.
        const Vec2 extent(1.0f - barChangeRate_.x * (1.0f - alpha), 1.0f - barChangeRate_.y * (1.0f - alpha));
        // With midpoint x 0.5, rate 1 and 40 %, the extent is 0.4 and the bar runs from 0.3 to
        // 0.7; with midpoint x 0 it runs from 0 to 0.4. Extents never exceed 1, so both corners
        // stay in the unit square.
        const Vec2 lo(midpoint_.x * (1.0f - extent.x), midpoint_.y * (1.0f - extent.y));
        const Vec2 hi(lo.x + extent.x, lo.y + extent.y);
        const V2F_C4B_T2F_Quad quad = {
            mapping.vertex(lo, nodeToWorld, color), mapping.vertex(Vec2(hi.x, lo.y), nodeToWorld, color),
            mapping.vertex(Vec2(lo.x, hi.y), nodeToWorld, color), mapping.vertex(hi, nodeToWorld, color)};
        renderer.drawQuads(texture, sprite_->getBlendFunc(), &quad, 1);
        return;
    }

    Fan fan;
    // A full sweep would start and end at the same boundary point, so the whole square is listed
    // directly. The first corner is repeated to close the fan, making six points and four
    // triangles.
    if (alpha >= 1.0f) {
        for (Vec2 p : {midpoint_, Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(0, 0)})
            fan.add(p);
    } else {
        fan = radialFan(midpoint_, alpha * kTwoPi, reverse_);
    }
    std::array<V2F_C4B_T2F, Fan::kMaxPoints> vertices{};
    for (std::size_t i = 0; i < fan.count; ++i)
        vertices[i] = mapping.vertex(fan.points[i], nodeToWorld, color);
    std::array<std::uint16_t, 3 * (Fan::kMaxPoints - 2)> indices{};
    std::size_t indexCount = 0;
    // Each triangle joins the midpoint to two neighbouring points: (0, 1, 2), (0, 2, 3) and so on.
    // Seven points give five triangles, the 15 indices the array holds.
    for (std::size_t i = 1; i + 1 < fan.count; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<std::uint16_t>(i);
        indices[indexCount++] = static_cast<std::uint16_t>(i + 1);
    }
    renderer.drawTriangles(texture, sprite_->getBlendFunc(), vertices.data(), fan.count, indices.data(),
                           indexCount);
}

}  // namespace engine
