/*
 * Holds the geometry constants and the longer operations on vectors, rectangles and transforms.
 * Degenerate input gets a defined answer: a zero vector normalises to zero and a singular
 * transform inverts to a far-off point.
 */
#include "engine/core/Geometry.hpp"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const AffineTransform AffineTransform::IDENTITY{};

Vec2 Vec2::getNormalized() const
{
    const float len = length();
    return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
}

Rect Rect::unionWithRect(const Rect& r) const
{
    // An empty rectangle still counts as a point: {0,0,0,0} with {10,10,5,5} gives {0,0,15,15}.
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation or a negative scale can make any corner the outermost, so all four are transformed.
    const Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()});
    const Vec2 p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
    const Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()});
    const Vec2 p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

bool AffineTransform::isInvertible() const
{
    const float det = determinant();
    // Rejects NaN, infinite and tiny determinants: a uniform scale of 1e-7 gives about 1e-14 and
    // is refused.
    return std::isfinite(det) && std::fabs(det) > 1e-12f && std::isfinite(1.0f / det);
}

AffineTransform AffineTransform::invert() const
{
    if (!isInvertible()) {
        // Everything lands on one far-off point: containment tests answer false.
        return {0.0f, 0.0f, 0.0f, 0.0f, FAR_COORDINATE, FAR_COORDINATE};
    }
    // Here `det` is the reciprocal. For scale 2 and tx 10 it is 0.25, giving a = 0.5 and tx = -5,
    // so 12 maps back to 1.
    const float det = 1.0f / determinant();
    return {det * d, -det * b, -det * c, det * a, det * (c * ty - d * tx), det * (b * tx - a * ty)};
}

}  // namespace engine
