/*
 * Holds colours as bytes or floats and converts from bytes to floats by dividing by 255, so 255
 * becomes 1 and 127 about 0.498. A default-made colour is white, and opaque where it has an alpha.
 */
#pragma once
// Colours: bytes (Color3B, Color4B) and floats in 0..1 (Color4F).

#include <cstdint>

namespace engine {

// An aggregate without constructors, so it is built with braces: Color3B{255, 0, 0}.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa)
    {
    }
    constexpr Color4B(Color3B c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Explicit, so a byte colour does not turn into floats unnoticed.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f)
    {
    }
    // Only the colour bytes are scaled; `pa` is already a float and is stored unclamped.
    constexpr Color4F(Color3B c, float pa) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(pa) {}
    // Compares exactly, so values that differ by rounding are unequal.
    constexpr bool operator==(const Color4F&) const = default;
    static const Color4F WHITE, BLACK, TRANSPARENT;
};

}  // namespace engine
