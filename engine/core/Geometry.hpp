#pragma once
// 2D value types: points, sizes, rectangles and affine transforms.
// Coordinates follow the GL convention: origin at the bottom left, y up.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::hypot(x, y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 getNormalized() const;
    // Angle from the positive x axis, radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    bool equals(Vec2 o, float epsilon = 1e-5f) const
    {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    bool equals(Size o, float epsilon = 1e-5f) const
    {
        return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
    }

    static const Size ZERO;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Inclusive of every edge: a point on the border is inside.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle that holds both.
    Rect unionWithRect(const Rect& r) const;

    static const Rect ZERO;
};

// Row-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned box that holds the transformed rectangle.
    Rect apply(const Rect& r) const;
    // First this, then `then`.
    constexpr AffineTransform concat(const AffineTransform& then) const
    {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // False when the transform cannot be inverted (a zero scale).
    bool isInvertible() const;
    // The inverse; a singular transform maps everything to a far-off point
    // (FAR_POINT) that no on-screen box contains, never NaN or infinity.
    AffineTransform invert() const;
    constexpr bool operator==(const AffineTransform&) const = default;

    static constexpr float FAR_COORDINATE = 1.0e9f;
    static const AffineTransform IDENTITY;
};

constexpr float degreesToRadians(float degrees) { return degrees * 0.01745329251994329577f; }
constexpr float radiansToDegrees(float radians) { return radians * 57.29577951308232f; }

}  // namespace engine
